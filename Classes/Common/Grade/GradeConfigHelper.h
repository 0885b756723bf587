#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"

// The rating group "buy_rate" of the remote configuration: two switches that start the rating alert
// from a timer (on the home screen, and on the palm-analysis screen). Asked for only for users who
// did not come organically and until one fetch succeeded. The reply's item that the targeting rules
// match stores its "switcher" and "hand_switcher"; the switches are read when the helper is created,
// so a fetched answer acts from the next launch.
//
// One shared instance per environment, created on first use. Main thread only.
class GradeConfigHelper : public BaseConfigRequest {
public:
    static constexpr const char* kGroupName = "buy_rate";
    static constexpr const char* kHomeSwitchKey = "ud_grade_config_switch";
    static constexpr const char* kHandSwitchKey = "ud_grade_config_hand_switch";
    static constexpr const char* kRequestedKey = "ud_grade_config_request";

    static GradeConfigHelper& shared();
    // Fills the configuration holder's rating slot with this helper's key and reply handling.
    static void install();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void applyConfig(const std::optional<nlohmann::json>& reply);

    bool gradeHomeSwitch = false;
    bool gradeHandSwitch = false;
    bool requestedGradeConfig = false;

    GradeConfigHelper();
};
