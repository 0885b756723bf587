/*
 * Decides the first-start switch once from a configuration reply and keeps the result across
 * launches. The constructor restores the stored state, configKey asks for the group until the
 * success flag is set, and applyConfig evaluates the reply and then sets that flag. From then on
 * later replies no longer change the switch.
 */
#include "analytics/ConfigFirstStartHelper.h"

#include <random>

#include "analytics/ConfUniversalChannelModel.h"
#include "analytics/ConfigItemRules.h"
#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kRequestSuccessKey = "firstStart_config_request_success";
constexpr const char* kStatusKey = "firstStart_config_status";

int uniformPercent() {
    // The engine is seeded once per thread and then reused; both ends of the range, 0 and 99, can
    // be drawn.
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 99)(engine);
}

}  // namespace

ConfigFirstStartHelper::ConfigFirstStartHelper() : drawPercent(uniformPercent) {
    auto& defaults = foundation::UserDefaults::standard();
    isRequestServiceSuccess = defaults.boolForKey(kRequestSuccessKey);
    isOpen = isRequestServiceSuccess ? defaults.boolForKey(kStatusKey) : false;
}

std::optional<std::string> ConfigFirstStartHelper::configKey() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return isRequestServiceSuccess ? std::nullopt : std::optional<std::string>(kGroupName);
}

void ConfigFirstStartHelper::applyConfig(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& defaults = foundation::UserDefaults::standard();
    const auto items =
        !isRequestServiceSuccess ? ConfigurationkHelper::parseJSONArray(reply, kGroupName) : std::nullopt;
    // Reached both when a reply was applied earlier and when this one holds no usable array. The
    // success flag is left as it is, so in the second case the group is asked for again.
    if (!items) {
        defaults.set(kStatusKey, isOpen);
        return;
    }
    const std::int64_t build = appBuildNumber();
    const std::string country = configrules::localeCountryCode();
    for (const auto& item : *items) {
        if (!item.is_object() || !configrules::versionWindowHolds(item, build) ||
            !configrules::countryPasses(item, country)) {
            continue;
        }
        const std::int64_t threshold = confjson::integer(item, "percent").value_or(0);
        // Equality counts as on: with a percent of 30, a draw of 30 opens the switch and 31 leaves
        // it off. A missing percent counts as 0.
        isOpen = threshold >= drawPercent();
        const auto retention = item.find("ab_retention");
        if (!(retention != item.end() && retention->is_boolean() && !retention->get<bool>())) {
            StatisticEditor editor;
            editor.userAction.operateCode("ab_retention")
                .enter("275")
                .tab(isOpen ? "o_ent" : "c_ent")
                .upload104();
        }
        break;
    }
    // The switch is stored before the flag that stops the group being asked for again, so an end of
    // the process in between loses nothing.
    defaults.set(kStatusKey, isOpen);
    // Set even when no item fitted; the switch then keeps its earlier value and the group is not
    // asked for again.
    isRequestServiceSuccess = true;
    defaults.set(kRequestSuccessKey, true);
}
