#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"

// The help-centre switch ("manage_configure"): the help centre lists six questions when it is on and
// four when it is off. On until a configuration says otherwise.
//
// Asked for until a reply holding the group as an array has been applied ("cl_FAQ_request_success");
// the switch persists in "cl_FAQ_status". The first item that fits the build, the country, its
// filter and the user's channel decides: its "switcher" when that is a Boolean, else on.
//
// Owned by the configuration holder. Main thread.
class ConfigHelpCenterHelper : public BaseConfigRequest {
public:
    static constexpr const char* kGroupName = "manage_configure";

    ConfigHelpCenterHelper();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void applyConfig(const std::optional<nlohmann::json>& reply);

    bool isOpen = true;
    bool isRequestServiceSuccess = false;

private:
    void evaluate(const nlohmann::json& items);
};
