#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"

// The loyal-user ad rules of "loyal_adsconfig": for users who installed long enough ago they replace
// the pacing numbers of the ad configuration and turn every stored placement switch on. Until a
// reply has been applied once, six hours after install the same values apply by themselves (3 per
// hour, 15 s, 60 s). The group is asked for at every launch, and a reply is applied at every launch
// after the ad configuration's, so its values win.
//
// One shared instance per environment. Main thread; "now" and the install time come from the clock
// and the statistics library's install record.
class ConfigAdsLoyalHelper : public BaseConfigRequest {
public:
    static constexpr std::string_view USE_DEFAULT_LOYAL_USE_SUCCESS = "USE_DEFAULT_LOYAL_USE_SUCCESS";

    static ConfigAdsLoyalHelper& shared();

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void applyDefaultAfterInstallHours();
    void applyLoyalAdsConfig(const std::optional<nlohmann::json>& reply);

    // A reply was applied in an earlier run (read once, at start-up).
    bool isUseConfig = false;

    // The whole hours since install, cut toward zero; none when no install time is known.
    [[nodiscard]] static std::optional<std::int64_t> hoursSinceInstall();
    // Sets every stored switch on, stores the numbers and hands them to the ad configuration.
    static void applyLoyalValues(std::int64_t maxnum, std::int64_t cooltimer, std::int64_t kpCooltimer);

private:
    ConfigAdsLoyalHelper();
};
