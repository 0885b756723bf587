/*
 * Decides which service addresses from the settings may be used: https to a named host, or plain
 * http to a loopback host. refusal() holds the rule; checked() turns a refused address into an
 * empty one, and refusalsInMainBundle() applies the rule to a fixed list of settings and collects
 * the messages.
 */
#include "core/EndpointSetting.h"

#include <nlohmann/json.hpp>

#include "core/ServiceSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/URL.h"

namespace {

// The text at a dotted path of object keys; empty when anything is missing or not a text.
std::string textAt(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    std::size_t start = 0;
    // For "a.b" the keys are "a" (0 to 1) and "b" (2 to 3); start then becomes 4, past the size of
    // 3, and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('.', start), path.size());
        const std::string key(path.substr(start, end - start));
        if (!node->is_object()) {
            return {};
        }
        const auto it = node->find(key);
        if (it == node->end()) {
            return {};
        }
        node = &*it;
        start = end + 1;
    }
    return node->is_string() ? node->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> EndpointSetting::refusal(std::string_view setting, std::string_view value) {
    // Empty means not set, which is no error. textAt() also gives empty for a missing setting, so
    // that is not reported either.
    if (value.empty()) {
        return std::nullopt;
    }
    const auto url = net::URL::parse(value);
    if (!url || !url->isHTTPFamily() || url->host().empty()) {
        return "The setting " + std::string(setting) + " is not an http or https URL.";
    }
    if (url->scheme() == "http" && !net::isLoopbackHost(url->host())) {
        return "The setting " + std::string(setting) +
               " names plain http for a host outside this machine; only https is allowed there.";
    }
    return std::nullopt;
}

std::string EndpointSetting::checked(std::string_view setting, std::string value) {
    return refusal(setting, value) ? std::string() : std::move(value);
}

std::vector<std::string> EndpointSetting::settingPaths() {
    std::vector<std::string> paths;
    // Two sets of six roles give 12 paths, and the five below make 17. A new role has to be added
    // here by hand, or refusalsInMainBundle() does not look at its host.
    for (const auto set : {ServiceHostSet::Domestic, ServiceHostSet::Overseas}) {
        for (const auto role :
             {ServiceHostRole::StoreModule, ServiceHostRole::Configuration, ServiceHostRole::Statistics,
              ServiceHostRole::Quiz, ServiceHostRole::FaceService, ServiceHostRole::DataService}) {
            paths.push_back(ServiceSettings::hostSettingPath(set, role));
        }
    }
    paths.insert(paths.end(), {"services.hosts.palm", "objectStore.s3.endpoint", "objectStore.oss.endpoint",
                               "statistics.domestic.url", "statistics.attribution.installDataHost"});
    return paths;
}

std::vector<std::string> EndpointSetting::refusalsInMainBundle() {
    const auto bundle = foundation::Bundle::main();
    std::vector<std::string> refusals;
    for (const auto& path : settingPaths()) {
        if (auto refused = refusal(path, textAt(bundle->settings(), path))) {
            refusals.push_back(std::move(*refused));
        }
    }
    return refusals;
}
