#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/BaseConfigRequest.h"

// The pending-report switch and countdown ("further_rep"). Not registered with the start-up queue
// and written by nothing in the app: its values are only what the user-defaults store holds
// ("ud_report_config_switch", "ud_report_config_countdown" in minutes, "ud_report_config_request").
//
// One shared instance, created on first use. Main thread.
class ReportConfigHelper : public BaseConfigRequest {
public:
    static constexpr const char* kGroupName = "further_rep";

    static ReportConfigHelper& shared();

    // "further_rep" while the user is not organic and the group was never applied.
    [[nodiscard]] std::optional<std::string> configKey() const override;

    bool reportSwitch = false;
    std::int64_t countdown = 0;
    bool requestedGradeConfig = false;

private:
    ReportConfigHelper();
};
