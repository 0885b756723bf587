#pragma once

#include <nlohmann/json.hpp>

#include "tools/services/FaceDetect.h"

namespace services {

// The reply of "/api/v1/hand/identity" for a verified body {"device", "image": the upload record
// with "key" and "clound_tag"}: the uploaded palm is fetched from its store and read from a fixed
// reading whose three scores (heart, head, life) and the head line's figure come from an MD5 digest
// of the picture, so one palm always reads the same and different palms read differently.
// "SUCCESS" carries "hand_info", one record per line: "hand_line", "score" and "contents" (the
// first content string "points;points*title", the second "figure*text", the life line a fourth).
// "IMAGE_NOT_FOUND" when the object cannot be fetched, "PARAM_ERROR" for a body without the record.
[[nodiscard]] nlohmann::json palmReadingReply(const FaceStores& stores, const nlohmann::json& body);

}  // namespace services
