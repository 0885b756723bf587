#include "Classes/Common/Grade/GradeConfigHelper.h"

#include "analytics/ConfigHolder.h"
#include "analytics/ConfigItemRules.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

bool flag(const nlohmann::json& item, const char* name) {
    const auto value = item.find(name);
    return value != item.end() && value->is_boolean() && value->get<bool>();
}

}  // namespace

GradeConfigHelper& GradeConfigHelper::shared() {
    return foundation::Environment::current().shared<GradeConfigHelper>(
        +[] { return std::make_unique<GradeConfigHelper>(); });
}

GradeConfigHelper::GradeConfigHelper() {
    auto& defaults = foundation::UserDefaults::standard();
    gradeHomeSwitch = defaults.boolForKey(kHomeSwitchKey);
    gradeHandSwitch = defaults.boolForKey(kHandSwitchKey);
    requestedGradeConfig = defaults.boolForKey(kRequestedKey);
}

void GradeConfigHelper::install() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& slot = ConfigHolder::shared().gradeConfigHelper;
    slot->setStillNeeded([] { return shared().configKey().has_value(); });
    slot->setApply([](const std::optional<nlohmann::json>& reply) { shared().applyConfig(reply); });
}

std::optional<std::string> GradeConfigHelper::configKey() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (StatisticsManager::userType() == 0 || requestedGradeConfig) {
        return std::nullopt;
    }
    return std::string(kGroupName);
}

void GradeConfigHelper::applyConfig(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!configKey()) {
        return;
    }
    const auto items = ConfigurationkHelper::parseJSONArray(reply, kGroupName);
    if (!items) {
        return;
    }
    auto& defaults = foundation::UserDefaults::standard();
    const std::int64_t build = appBuildNumber();
    const std::string country = configrules::localeCountryCode();
    for (const auto& item : *items) {
        if (!item.is_object() || !configrules::versionWindowHolds(item, build) ||
            !configrules::countryPasses(item, country)) {
            continue;
        }
        // Stored for the next launch: the switches of this one were read at creation.
        defaults.set(kHomeSwitchKey, flag(item, "switcher"));
        defaults.set(kHandSwitchKey, flag(item, "hand_switcher"));
        break;
    }
    defaults.set(kRequestedKey, true);
    defaults.synchronize();
}
