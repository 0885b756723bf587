#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/ATAFUserManager.h"

// kATAFUserTypeChangeNotificationKey (statistics/ATAFUserManager.h): the statistics library posts it
// when the user's acquisition type changes, and the classification when the data service has
// answered; no object.

// What the app reads of the statistics library's install attribution, and the two things it tells
// it: the decided acquisition type (the library's ATAFUserManager) and the attribution manager's
// white-list flag and first-launch start (its ATAppFlyerManager).
//
// The library answers through its own managers unless a provider is installed (tests install one);
// a fact the provider leaves unset is asked of the library.
//
// Values are read anew on every call, on the main thread: the library's managers keep their
// decisions there. The provider itself may be installed and read from any thread.
class StatisticsAttribution {
public:
    struct Provider {
        // 0 organic, 1 referred, 2 bought traffic, -1 not known yet.
        std::function<std::int64_t()> userType;
        // The channel user type code; -1 for an unknown channel, -2 before attribution has answered.
        std::function<std::int64_t()> channelUserType;
        std::function<std::optional<std::string>()> campaign;
        std::function<void(bool isIpWhite)> setIsIpWhite;
        std::function<void()> startFirstAppLaunch;
    };

    StatisticsAttribution() = delete;

    [[nodiscard]] static std::int64_t userType();
    [[nodiscard]] static std::int64_t channelUserType();
    [[nodiscard]] static std::optional<std::string> campaign();
    static void setIsIpWhite(bool isIpWhite);
    static void startFirstAppLaunch();

    // The channel user type code of a channel level, as the library maps it: -2 → -2, -1 → -1,
    // 0 → 0, 1 → 7, 2 → 1, 3 → 6, 4 → 4, 5 → 3, 6 → 2; any other level → -2.
    [[nodiscard]] static std::int64_t channelUserTypeWithLevel(std::int64_t level);

    static void setProvider(Provider provider);
    // Back to the defaults; a new environment starts with them.
    static void resetProvider();
    // The white-list flag as last told, for the default provider and tests.
    [[nodiscard]] static bool storedIsIpWhite();
};
