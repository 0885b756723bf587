#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/BannerAds/ConfAdModel.h"
#include "analytics/BaseConfigRequest.h"

// The rewarded-video settings from the configuration group "ads_unlock": the master switch, the
// daily caps and the two optional entrances, stored for the rewarded-ad policy. The group is asked
// for until one reply has been applied; from then on the stored values govern.
//
// One shared instance per environment. Main thread.
class ConfigRewardedAdHelper : public BaseConfigRequest {
public:
    static ConfigRewardedAdHelper& shared();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void handleConfigResponse(const std::optional<nlohmann::json>& reply);

    bool isOpen = true;
    bool isRequestServiceSuccess = false;

    std::function<std::uint32_t()> randomNumber;
    std::function<AdAudience()> audience;

private:
    ConfigRewardedAdHelper();
    void applyRewardedGroups(const nlohmann::json& groups);
};
