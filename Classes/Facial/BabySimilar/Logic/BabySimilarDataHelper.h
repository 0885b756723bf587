#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyRequestHelper.h"
#include "Classes/Facial/Common/FaceInfoModel.h"

// One baby-similarity request on the face service: the body of the baby generation (both parents'
// uploaded photos with the template's parameters merged over them; the result screen puts the
// bucket's "apperance_slider" among those), and the reply as the generated picture's address or an
// error text.
//
// Reply rules, first match wins: a text "data"."result_url" is the address (the empty text too); an
// integer "error_code" is its decimal text; anything else is the transport error's debug text, "nil"
// without one.
//
// One sender per helper: the result screen sends its three buckets through one helper from its own
// queue, and the sender sets and signs each body in one locked step. The completion runs once with
// exactly one of address and text, on the URL session's queue.
class BabySimilarDataHelper {
public:
    using Completion = std::function<void(const std::optional<std::string>& resultURL,
                                          const std::optional<std::string>& error)>;

    BabySimilarDataHelper();

    void request(const std::optional<nlohmann::json>& extraParam,
                 const FaceInfoModel& motherModel,
                 const FaceInfoModel& fatherModel,
                 Completion completion);

    static void handleReply(const nlohmann::json& dictionary,
                            const std::optional<RequestError>& error,
                            const Completion& completion);

    const std::string AIBabyUrl = "/api/public/v1/graphics/portrait_zeroshot_baby";
    const std::unique_ptr<AIBabyRequestHelper> netWorkHelper;
};
