#include "analytics/AnalyticsSettings.h"

#include <nlohmann/json.hpp>

#include "core/EndpointSetting.h"
#include "core/ServiceSettings.h"
#include "platform/foundation/Bundle.h"

namespace {

std::string text(const nlohmann::json& section, const char* group, const char* key) {
    if (!section.is_object()) {
        return {};
    }
    const auto g = section.find(group);
    if (g == section.end() || !g->is_object()) {
        return {};
    }
    const auto value = g->find(key);
    return value != g->end() && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

AnalyticsSettings AnalyticsSettings::fromMainBundle() {
    const auto bundle = foundation::Bundle::main();
    const auto& settings = bundle->settings();
    const auto sectionNamed = [&](const char* name) {
        const auto it = settings.find(name);
        return it != settings.end() ? *it : nlohmann::json::object();
    };
    const nlohmann::json section = sectionNamed("analytics");
    // The statistics library's own section holds what its attribution and domestic requests send;
    // the app hands those same values to the library at start-up.
    const nlohmann::json statistics = sectionNamed("statistics");
    AnalyticsSettings values;
    values.productPublicKey = text(section, "statistics", "productPublicKey");
    values.afDevKey = text(statistics, "attribution", "devKey");
    values.chineseUrl =
        EndpointSetting::checked("statistics.domestic.url", text(statistics, "domestic", "url"));
    values.desKey = text(statistics, "domestic", "desKey");
    values.prodKey = text(statistics, "domestic", "prodKey");
    // The domestic attribution request is signed with the data service's key: one setting for both.
    values.accesskey = ServiceSettings::keys().dataSigningKey;
    values.umengAppKey = text(section, "umeng", "appKey");
    return values;
}
