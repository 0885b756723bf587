#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyRequestHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyReportModel.h"
#include "Classes/Facial/Common/FaceInfoModel.h"

// One baby generation on the face service: the body names both parents' uploaded photos ("async" 0,
// "father_img_url", "mother_img_url") with the chosen template's parameters merged over them (a
// template may override any of the three), and the reply becomes a report or an error text.
//
// Reply rules, first match wins: a text "data"."result_url" is a report (also the empty text); an
// integer "error_code" is its decimal text; anything else is the transport error's debug text, "nil"
// without one (with one it carries the error's domain and numeric code, e.g. -1009 offline), so a
// failure always has a non-empty text.
//
// The completion runs once with exactly one of report and text, on the URL session's queue (at once
// on the calling thread for an address that does not parse).
class AIBabyDataHelper {
public:
    using Completion = std::function<void(const std::optional<BabyReportModel>& report,
                                          const std::optional<std::string>& error)>;

    static constexpr const char* kAIBabyUrl = "/api/public/v1/graphics/portrait_zeroshot_baby";

    AIBabyDataHelper();

    void request(const std::optional<nlohmann::json>& extraParam,
                 const FaceInfoModel& motherModel,
                 const FaceInfoModel& fatherModel,
                 Completion completion);

    // The request body for two parents' image addresses and a template's parameters.
    [[nodiscard]] static nlohmann::json makeBody(const std::optional<nlohmann::json>& extraParam,
                                                 const std::string& motherURL,
                                                 const std::string& fatherURL);
    static void handleReply(const nlohmann::json& dictionary,
                            const std::optional<RequestError>& error,
                            const Completion& completion);
    // The debug text of an optional transport error: "nil", or the error with its domain and code.
    [[nodiscard]] static std::string errorDebugText(const std::optional<RequestError>& error);

    const std::string AIBabyUrl = kAIBabyUrl;
    const std::unique_ptr<AIBabyRequestHelper> netWorkHelper;
};
