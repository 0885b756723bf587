/*
 * Loads the pending-report values from the user-defaults store when the instance is made, then
 * uses the request flag and the user's acquisition type to decide whether the group is asked for.
 */
#include "analytics/ReportConfigHelper.h"

#include <memory>

#include "analytics/StatisticsManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

ReportConfigHelper& ReportConfigHelper::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<ReportConfigHelper>(
        +[] { return std::unique_ptr<ReportConfigHelper>(new ReportConfigHelper()); });
}

// The store is read only here, so a later write to it stays unseen until the instance is made
// again.
ReportConfigHelper::ReportConfigHelper() {
    auto& defaults = foundation::UserDefaults::standard();
    reportSwitch = defaults.boolForKey("ud_report_config_switch");
    countdown = defaults.integerForKey("ud_report_config_countdown");
    requestedGradeConfig = defaults.boolForKey("ud_report_config_request");
}

std::optional<std::string> ReportConfigHelper::configKey() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Any type but 0 passes, so a user whose type is still unknown (-1) gets the key as well.
    if (StatisticsManager::userType() != 0 && !requestedGradeConfig) {
        return std::string(kGroupName);
    }
    return std::nullopt;
}
