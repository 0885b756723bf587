/*
 * Reads service identifiers, keys and hosts from the "services" section of the main bundle's
 * settings. Lookups go through servicesText(), which walks nested objects and turns any gap into
 * an empty text. Hosts also pass through EndpointSetting::checked() together with their dotted
 * setting path. Nothing is cached here, so each call walks the settings again.
 */
#include "core/ServiceSettings.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "core/EndpointSetting.h"
#include "platform/foundation/Bundle.h"

namespace {

// The text at the end of a path of object keys below "services"; empty when anything is missing.
std::string servicesText(std::initializer_list<std::string_view> path) {
    // Held for the whole walk, because `node` points into this bundle's settings.
    const auto bundle = foundation::Bundle::main();
    const nlohmann::json* node = &bundle->settings();
    // Moves `node` one level down, or leaves it in place and reports false. For {"hosts",
    // "domestic", "quiz"} the walk goes through "services", "hosts" and "domestic" to the value of
    // "quiz".
    auto step = [&node](std::string_view key) {
        if (!node->is_object()) {
            return false;
        }
        auto it = node->find(key);
        if (it == node->end()) {
            return false;
        }
        node = &*it;
        return true;
    };
    if (!step("services")) {
        return {};
    }
    for (const auto key : path) {
        if (!step(key)) {
            return {};
        }
    }
    // An object or a number at the end of the path counts as missing.
    return node->is_string() ? node->get<std::string>() : std::string();
}

}  // namespace

std::string ServiceSettings::storeIdentifier() {
    return servicesText({"storeIdentifier"});
}

ServiceKeys ServiceSettings::keys() {
    // The fields are looked up independently, so a missing entry leaves its own field empty and
    // the others intact.
    ServiceKeys keys;
    keys.quizSigningKey = servicesText({"keys", "quiz", "signingKey"});
    keys.quizBodyKey = servicesText({"keys", "quiz", "bodyKey"});
    keys.palmSigningKey = servicesText({"keys", "palm", "signingKey"});
    keys.palmBodyKey = servicesText({"keys", "palm", "bodyKey"});
    keys.faceApiKey = servicesText({"keys", "faceService", "apiKey"});
    keys.faceApiSecret = servicesText({"keys", "faceService", "apiSecret"});
    keys.faceSecretKey = servicesText({"keys", "faceService", "secretKey"});
    keys.dataBodyKey = servicesText({"keys", "dataService", "bodyKey"});
    keys.dataSigningKey = servicesText({"keys", "dataService", "signingKey"});
    keys.configurationAppKey = servicesText({"keys", "configuration", "appKey"});
    keys.configurationSigningKey = servicesText({"keys", "configuration", "signingKey"});
    keys.configurationReplyKey = servicesText({"keys", "configuration", "replyKey"});
    return keys;
}

std::string ServiceSettings::host(ServiceHostSet set, ServiceHostRole role) {
    // The set name and roleName() must lead to the same entry that hostSettingPath() spells out;
    // otherwise the check would be given a path that does not belong to the value.
    const char* setName = set == ServiceHostSet::Domestic ? "domestic" : "overseas";
    return EndpointSetting::checked(hostSettingPath(set, role),
                                    servicesText({"hosts", setName, roleName(role)}));
}

std::string ServiceSettings::palmHost() {
    return EndpointSetting::checked("services.hosts.palm", servicesText({"hosts", "palm"}));
}

std::string ServiceSettings::publicIPHost() {
    return EndpointSetting::checked("services.hosts.publicIP", servicesText({"hosts", "publicIP"}));
}

// For Domestic and Quiz this gives "services.hosts.domestic.quiz".
std::string ServiceSettings::hostSettingPath(ServiceHostSet set, ServiceHostRole role) {
    return std::string("services.hosts.") + (set == ServiceHostSet::Domestic ? "domestic." : "overseas.") +
           std::string(roleName(role));
}

// These names are the keys in the settings, so changing one needs the same change there. They are
// string literals, so the returned view stays valid.
std::string_view ServiceSettings::roleName(ServiceHostRole role) {
    switch (role) {
        case ServiceHostRole::StoreModule:
            return "storeModule";
        case ServiceHostRole::Configuration:
            return "configuration";
        case ServiceHostRole::Statistics:
            return "statistics";
        case ServiceHostRole::Quiz:
            return "quiz";
        case ServiceHostRole::FaceService:
            return "faceService";
        case ServiceHostRole::DataService:
            return "dataService";
    }
    // Reached only by a value outside the enumerators; the empty name then serves as the last key
    // of the lookup.
    return {};
}
