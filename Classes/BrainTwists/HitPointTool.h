#pragma once

#include <cstdint>

// The player's energy points and their recharge countdown in the user defaults. Reading supplies
// the defaults (2 points; 3 hours while the store is not full) and writes them the first time;
// nothing here spends or earns points. Whatever changes them later posts
// "PowerValueHandleNotification" with both values so an open pop-up follows. Main thread only.
class HitPointTool {
public:
    static constexpr const char* kPowerValueKey = "PowerValue";
    static constexpr const char* kRemainTimeKey = "RemainTime";
    static constexpr const char* kChangedNotification = "PowerValueHandleNotification";
    static constexpr std::int64_t kDefaultPower = 2;
    static constexpr std::int64_t kDefaultRemainTime = 10800;
    // Above this the store is full and the countdown stops.
    static constexpr std::int64_t kFullAbove = 4;

    HitPointTool() = delete;

    // The stored points; a missing or non-integer value stores and returns 2.
    [[nodiscard]] static std::int64_t powerValue();
    // 0 when full (the stored countdown is then not read); otherwise the stored seconds, a missing
    // or non-integer value storing and returning 10800.
    [[nodiscard]] static std::int64_t remainTime();
};
