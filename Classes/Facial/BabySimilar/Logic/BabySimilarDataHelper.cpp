/*
 * Sends one similarity request and reduces its reply to a picture address or an error text.
 * request() builds the body with the baby generation's own makeBody() and hands the reply to
 * handleReply(), which is static and can also be called without a helper.
 */
#include "Classes/Facial/BabySimilar/Logic/BabySimilarDataHelper.h"

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"
#include "core/AppSettings.h"

BabySimilarDataHelper::BabySimilarDataHelper() : netWorkHelper(std::make_unique<AIBabyRequestHelper>()) {}

void BabySimilarDataHelper::request(const std::optional<nlohmann::json>& extraParam,
                                    const FaceInfoModel& motherModel,
                                    const FaceInfoModel& fatherModel,
                                    Completion completion) {
    nlohmann::json body =
        AIBabyDataHelper::makeBody(extraParam, motherModel.imageURL(), fatherModel.imageURL());
    // Logged before the send, because the body is moved into it.
    printLog("请求体  " + body.dump());
    netWorkHelper->sendRequest(
        std::move(body), AIBabyUrl,
        [completion = std::move(completion)](const nlohmann::json& dictionary,
                                             const std::optional<RequestError>& error) {
            handleReply(dictionary, error, completion);
        });
}

void BabySimilarDataHelper::handleReply(const nlohmann::json& dictionary,
                                        const std::optional<RequestError>& error,
                                        const Completion& completion) {
    if (!completion) {
        return;
    }
    if (dictionary.is_object()) {
        // Data of the wrong shape does not end the search; it falls through to the error code and
        // then to the transport error.
        if (const auto data = dictionary.find("data"); data != dictionary.end() && data->is_object()) {
            if (const auto url = data->find("result_url"); url != data->end() && url->is_string()) {
                printLog("请求成功 " + url->get<std::string>());
                completion(url->get<std::string>(), std::nullopt);
                return;
            }
        }
        if (const auto code = dictionary.find("error_code");
            code != dictionary.end() && code->is_number_integer()) {
            // Unsigned values are read as such, because one above the signed 64-bit maximum would
            // not survive a signed read; -300 takes the other branch and becomes "-300". A code of
            // 0 without an address is still reported as the error "0".
            const std::string text = code->is_number_unsigned() ? std::to_string(code->get<std::uint64_t>())
                                                                : std::to_string(code->get<std::int64_t>());
            printLog("请求失败 error_code:" + text);
            completion(std::nullopt, text);
            return;
        }
    }
    const std::string text = AIBabyDataHelper::errorDebugText(error);
    printLog("请求失败 " + text);
    completion(std::nullopt, text);
}
