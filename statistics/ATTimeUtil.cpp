/*
 * Reads the process clock and turns moments into texts, either a rounded count or a date in a
 * fixed zone. The counts round while the date drops the fraction, so at 10.6 seconds the timestamp
 * is "11" but the date shows second 10.
 */
#include "statistics/ATTimeUtil.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Clock.h"

namespace {

std::string roundedWhole(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.f", value);
    return buffer;
}

}  // namespace

std::string ATTimeUtil::getNowTimeTimestamp() {
    return roundedWhole(foundation::nowSeconds());
}

std::string ATTimeUtil::getNowTimeYimestampMS() {
    return roundedWhole(foundation::nowSeconds() * 1000.0);
}

std::string ATTimeUtil::getNowTimeWithFormat() {
    return formatTime(foundation::nowSeconds());
}

// The zone is applied by shifting the moment and then reading it as if it were UTC: 0 gives
// "1970-01-01 08:00:00". Flooring matters before 1970, where -0.5 becomes -1 and shows 07:59:59.
std::string ATTimeUtil::formatTime(double secondsSince1970) {
    using namespace std::chrono;
    // A date formatter shows the second the moment falls in, so the fraction is dropped downwards.
    const auto local = sys_seconds(
        seconds(static_cast<std::int64_t>(std::floor(secondsSince1970)) + kFormatZoneSecondsEastOfUTC));
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss time(local - day);
    const int y = static_cast<int>(date.year());
    // The template has room for four year digits and no sign; other years take the snprintf path
    // below.
    if (y >= 0 && y <= 9999) {
        // Every event's header carries this text: digits by hand, as printf would write them.
        std::string text = "0000-00-00 00:00:00";
        // Fills digits from the right, so 7 in width 2 becomes "07".
        const auto put = [&text](std::size_t at, int value, int width) {
            for (int k = width - 1; k >= 0; --k, value /= 10) {
                text[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
            }
        };
        put(0, y, 4);
        put(5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
        put(8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
        put(11, static_cast<int>(time.hours().count()), 2);
        put(14, static_cast<int>(time.minutes().count()), 2);
        put(17, static_cast<int>(time.seconds().count()), 2);
        return text;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

// Exactly 28800 seconds already counts, and a moment in the future gives false.
bool ATTimeUtil::isCurrentTimeLargeThan8Hour(double secondsSince1970) {
    return foundation::nowSeconds() - secondsSince1970 >= 28800.0;
}
