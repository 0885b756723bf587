#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"

// The first-start switch ("ent_config"): whether the first-launch experience is switched on, which
// decides when the splash and the app delegate clear the first-launch flag.
//
// Asked for until a reply holding the group as an array has been applied
// ("firstStart_config_request_success"); the switch itself persists in "firstStart_config_status".
// The first item that fits the build, the country and its filter decides: the switch is on when the
// item's "percent" is at least a number drawn from 0 to 99 (so 100 is always on, and 0 is on for one
// draw in a hundred), and unless the item's "ab_retention" is false an "ab_retention" event reports
// the outcome.
//
// Owned by the configuration holder. Main thread.
class ConfigFirstStartHelper : public BaseConfigRequest {
public:
    static constexpr const char* kGroupName = "ent_config";

    ConfigFirstStartHelper();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void applyConfig(const std::optional<nlohmann::json>& reply);

    bool isOpen = false;
    bool isRequestServiceSuccess = false;
    // Draws a whole number from 0 to 99; tests fix it.
    std::function<int()> drawPercent;
};
