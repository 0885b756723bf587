#include "core/PalmAnalyseRequestHelper.h"

#include <memory>

#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"
#include "platform/foundation/DispatchQueue.h"

PalmAnalyseRequestHelper::PalmAnalyseRequestHelper() : QuestionNetworkHelper(palmDevice()) {}

nlohmann::json PalmAnalyseRequestHelper::palmDevice() {
    nlohmann::json device = quizDevice();
    device.erase("zone_id");
    device["zone"] = "UTC+08:00";
    return device;
}

std::string PalmAnalyseRequestHelper::host() const {
    return ServiceHosts::palmHost();
}

std::string PalmAnalyseRequestHelper::signingKey() const {
    return ServiceSettings::keys().palmSigningKey;
}

std::string PalmAnalyseRequestHelper::cipherKey() const {
    return ServiceSettings::keys().palmBodyKey;
}

void PalmAnalyseRequestHelper::post(std::string_view url,
                                    std::string_view path,
                                    MessageCompletion completion) {
    auto shared = std::make_shared<MessageCompletion>(std::move(completion));
    QuestionNetworkHelper::post(
        url, path, [shared](std::optional<nlohmann::json> dictionary, std::string message) {
            foundation::dispatchToMain([shared, dictionary = std::move(dictionary),
                                        message = std::move(message)] { (*shared)(dictionary, message); });
        });
}
