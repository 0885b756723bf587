#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/services/FaceDetect.h"
#include "tools/services/MadePictures.h"

namespace services {

// The stand-in's answer to "/api/public/v1/graphics/face_aging": the photo's one face aged to
// "target_age" with plain image operations, deterministic in its inputs.
//
// "image_url" is fetched only from the loopback addresses of the local object stores (`stores`), and
// its faces are found with the face check's cascade: none answers {"error_code": 4007}, several
// {"error_code": 4008}. The aged JPEG is kept in `pictures` under the digest of the photo and the age
// and answered as {"data": {"result_url": baseURL + "/results/<digest>.jpg"}}. A body without an
// address or a readable age gets 4001, a photo that cannot be fetched or decoded 4002. Thread-safe.
[[nodiscard]] nlohmann::json faceAgingReply(const FaceStores& stores,
                                            const nlohmann::json& body,
                                            const std::string& baseURL,
                                            MadePictures& pictures);

// The encoded photo with the region about `face` (with the hair above it) aged to `targetAge`: below
// 25 softer and brighter, from 40 on less saturated, greyer above the face, a fixed wrinkle texture
// blended by age and more contrast; from 25 to 39 as it was. JPEG bytes; none when the photo does not
// decode.
[[nodiscard]] std::optional<std::string> makeAgedPicture(const std::string& photoBytes,
                                                         const FoundFace& face,
                                                         int targetAge);

// The age a body asks for ("target_age" as text or integer, 1 to 120); none otherwise.
[[nodiscard]] std::optional<int> requestedAge(const nlohmann::json& body);

inline constexpr std::int64_t kAgingParameterError = 4001;
inline constexpr std::int64_t kAgingPhotoUnavailable = 4002;
inline constexpr std::int64_t kAgingNoFace = 4007;
inline constexpr std::int64_t kAgingSeveralFaces = 4008;

}  // namespace services
