#include "core/ConfigurationkHelper.h"

#include "core/ConfigurationRequest.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

std::optional<nlohmann::json> parseGroup(const std::optional<nlohmann::json>& reply, std::string_view name) {
    if (!reply || !reply->is_object()) {
        return std::nullopt;
    }
    const auto it = reply->find(name);
    if (it == reply->end() || !it->is_string()) {
        return std::nullopt;
    }
    const auto& text = it->get_ref<const std::string&>();
    return SignedRequest::parseJSON(foundation::bytesFromString(text));
}

}  // namespace

void ConfigurationkHelper::requestConfigs(const std::vector<std::string>& names,
                                          std::weak_ptr<ConfigResponseReceiver> queue,
                                          double startMillis) const {
    ConfigurationRequest::send(
        names, [queue = std::move(queue), startMillis](int status, std::optional<nlohmann::json> reply) {
            if (auto receiver = queue.lock()) {
                receiver->onConfigResponse(status, std::move(reply), startMillis);
                // The receiver lives on the main thread: should its owner have let go meanwhile,
                // this reference is the last, and it is dropped there, not on the session's queue.
                foundation::dispatchToMain([receiver = std::move(receiver)] {});
            }
        });
}

std::string ConfigurationkHelper::deviceParameter() {
    return ConfigurationRequest::deviceParameter();
}

std::string ConfigurationkHelper::signature(std::string_view text) {
    return SignedRequest::hmacSignature(text, ServiceSettings::keys().configurationSigningKey);
}

std::optional<nlohmann::json> ConfigurationkHelper::parseJSONArray(const std::optional<nlohmann::json>& reply,
                                                                   std::string_view name) {
    auto value = parseGroup(reply, name);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::json> ConfigurationkHelper::parseJSONObject(
    const std::optional<nlohmann::json>& reply,
    std::string_view name) {
    auto value = parseGroup(reply, name);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}
