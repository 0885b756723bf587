#pragma once

#include <optional>
#include <string>
#include <string_view>

// Formats, parses and compares dates, the way the app's date texts are written.
//
// Dates are seconds since 1970 (the platform's date values). Formats are date-format patterns of
// Unicode TR35 ("yyyy-MM-dd HH:mm zzz"), applied with the Gregorian calendar in the device's time
// zone and locale (foundation::DeviceInfo), except the Beijing-time texts, whose zone is fixed at
// UTC+8 whatever the device's. The texts use the calendar year ("yyyy"): the week-numbering year
// ("YYYY") would write the wrong year in the last days of December and the first of January, and
// two dates of one minute at New Year would then compare as a year apart. Formatters are made anew
// on every call. Stateless; callable from any thread.
class TimerUtils {
public:
    TimerUtils() = delete;

    static constexpr std::string_view kMiddleLineFormat = "yyyy-MM-dd HH:mm zzz";
    static constexpr std::string_view kMinuteFormat = "yyyy-MM-dd HH:mm";
    static constexpr int kBeijingSecondsFromGMT = 28800;

    [[nodiscard]] static std::string dateToBeijing(double date);
    [[nodiscard]] static std::string timerstampToBeijing(double secondsSince1970);

    [[nodiscard]] static std::optional<double> stringToDateWithMiddleLine(std::string_view text);
    // None when the whole text does not match the format.
    [[nodiscard]] static std::optional<double> stringToDate(std::string_view text, std::string_view format);
    [[nodiscard]] static std::string dateToStringWithMiddleLine(double date);
    [[nodiscard]] static std::string dateToString(double date, std::string_view format);

    // 1 when `one` falls in a later minute than `another` (device time zone), -1 when earlier, 0 in
    // the same minute.
    [[nodiscard]] static int compareOneDay(double one, double another);
    // Whether `date` lies between `start` and `end` to the minute, both ends included.
    [[nodiscard]] static bool isTimer(double date, double start, double end);
};
