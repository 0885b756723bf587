#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/BannerAds/ConfAdModel.h"
#include "analytics/BaseConfigRequest.h"

inline constexpr std::string_view kAdSwitchNotificationKey = "kAdSwitchNotificationKey";

// The ad switches and pacing numbers for this device and user, picked from the configuration group
// "ads_configure": the master switch, the hourly maximum of interstitials, the two cool-downs and one
// switch per placement. The first applied reply is kept in the user defaults and governs every later
// launch; the group is not asked for again. The loyal-user rules may overwrite the numbers and
// switches afterwards.
//
// One shared instance per environment (the process, in the app). Main thread.
class ConfigAdHelper : public BaseConfigRequest {
public:
    static ConfigAdHelper& shared();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    // Applies the queue's combined reply: picks one item, stores it and posts
    // "kAdSwitchNotificationKey". A missing reply or group changes and posts nothing.
    void handleConfigReply(const std::optional<nlohmann::json>& reply);
    // Brazil never, the settings' remove-ads switch never, else the master switch.
    [[nodiscard]] bool isAdAllowed() const;

    bool isSwitch = true;
    std::int64_t maxnum = 3;
    std::int64_t cooltimer = 15;
    std::int64_t kpCooltimer = 60;
    const std::string enter = "281";
    bool ab_retention = true;
    nlohmann::json insideSwitchs = nlohmann::json::object();
    std::optional<ConfAdModel> adConfigModel;
    bool isRequestServiceSuccess = false;

    // The draw's uniform random number and the targeting facts; tests replace them.
    std::function<std::uint32_t()> randomNumber;
    std::function<AdAudience()> audience;

private:
    ConfigAdHelper();
};
