#pragma once

#include <string>

// Time texts of the statistics library, all read from the process clock (foundation::currentClock),
// so a test's manual clock pins them. Stateless; callable from any thread.
class ATTimeUtil {
public:
    ATTimeUtil() = delete;

    // The zone every formatted time is written in, whatever the device's own zone: UTC+8.
    static constexpr int kFormatZoneSecondsEastOfUTC = 28800;

    // Seconds since 1970, rounded to a whole number ("%0.f").
    [[nodiscard]] static std::string getNowTimeTimestamp();
    // Milliseconds since 1970, rounded to a whole number ("%0.f").
    [[nodiscard]] static std::string getNowTimeYimestampMS();
    // "yyyy-MM-dd HH:mm:ss" (Gregorian calendar, en_US digits) in UTC+8, seconds truncated.
    [[nodiscard]] static std::string getNowTimeWithFormat();
    // `secondsSince1970` formatted the same way.
    [[nodiscard]] static std::string formatTime(double secondsSince1970);
    // Whether at least 28800 seconds (8 hours) have passed since `secondsSince1970`.
    [[nodiscard]] static bool isCurrentTimeLargeThan8Hour(double secondsSince1970);
};
