#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"

#include "core/AppSettings.h"
#include "core/SignedRequest.h"

AIBabyDataHelper::AIBabyDataHelper() : netWorkHelper(std::make_unique<AIBabyRequestHelper>()) {}

nlohmann::json AIBabyDataHelper::makeBody(const std::optional<nlohmann::json>& extraParam,
                                          const std::string& motherURL,
                                          const std::string& fatherURL) {
    nlohmann::json body = {{"async", 0}, {"father_img_url", fatherURL}, {"mother_img_url", motherURL}};
    if (extraParam && extraParam->is_object()) {
        for (const auto& [key, value] : extraParam->items()) {
            body[key] = value;
        }
    }
    return body;
}

void AIBabyDataHelper::request(const std::optional<nlohmann::json>& extraParam,
                               const FaceInfoModel& motherModel,
                               const FaceInfoModel& fatherModel,
                               Completion completion) {
    nlohmann::json body = makeBody(extraParam, motherModel.imageURL(), fatherModel.imageURL());
    printLog("请求体  " + body.dump());
    netWorkHelper->sendRequest(
        std::move(body), AIBabyUrl,
        [completion = std::move(completion)](const nlohmann::json& dictionary,
                                             const std::optional<RequestError>& error) {
            handleReply(dictionary, error, completion);
        });
}

std::string AIBabyDataHelper::errorDebugText(const std::optional<RequestError>& error) {
    if (!error) {
        return "nil";
    }
    if (const auto* transport = std::get_if<net::Error>(&*error)) {
        return "Optional(Error Domain=" + std::string(transport->domain()) +
               " Code=" + std::to_string(transport->numericCode()) + " \"" + transport->message() + "\")";
    }
    return "Optional(NetworkError(errno: " + std::to_string(std::get<NetworkError>(*error).errno_) + "))";
}

void AIBabyDataHelper::handleReply(const nlohmann::json& dictionary,
                                   const std::optional<RequestError>& error,
                                   const Completion& completion) {
    if (!completion) {
        return;
    }
    if (dictionary.is_object()) {
        if (const auto data = dictionary.find("data"); data != dictionary.end() && data->is_object()) {
            if (const auto url = data->find("result_url"); url != data->end() && url->is_string()) {
                printLog("请求成功 " + url->get<std::string>());
                completion(BabyReportModel::initWithDict({{"baby_image_url", *url}}), std::nullopt);
                return;
            }
        }
        if (const auto code = dictionary.find("error_code");
            code != dictionary.end() && code->is_number_integer()) {
            const std::string text = code->is_number_unsigned() ? std::to_string(code->get<std::uint64_t>())
                                                                : std::to_string(code->get<std::int64_t>());
            printLog("请求失败 error_code:" + text);
            completion(std::nullopt, text);
            return;
        }
    }
    const std::string text = errorDebugText(error);
    printLog("请求失败 " + text);
    completion(std::nullopt, text);
}
