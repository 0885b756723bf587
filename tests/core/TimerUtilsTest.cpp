/*
 * Checks date formatting, parsing and minute-wise comparison of times given as seconds since 1970.
 * Formatting and parsing depend on the zone in the shared DeviceInfo, so the fixture sets Los
 * Angeles before each test and a test may switch zones midway. The Beijing functions must ignore
 * that setting.
 */
#include "core/TimerUtils.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

class TimerUtilsTest : public testsupport::AppTest {
protected:
    // -28800 seconds is eight hours behind UTC, so noon UTC reads as 04:00 in the tests below.
    void SetUp() override { setZone("America/Los_Angeles", -28800); }

    static void setZone(const char* name, int offset) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.timeZoneName = name;
            facts.timeZoneOffsetSeconds = offset;
            facts.preferredLanguages = {"en-US"};
            facts.regionCode = "US";
        });
    }
};

// 2025-12-29 12:00 UTC: a Monday, the first day of ISO week 1 of 2026.
constexpr double kEndOfDecember = 1767009600.0;

TEST_F(TimerUtilsTest, BeijingTimeWhateverTheDevicesZone) {
    EXPECT_EQ(TimerUtils::timerstampToBeijing(0), "1970-01-01 08:00 GMT+8");
    setZone("Asia/Tokyo", 32400);
    EXPECT_EQ(TimerUtils::dateToBeijing(0), "1970-01-01 08:00 GMT+8");
}

TEST_F(TimerUtilsTest, CalendarYearAroundNewYear) {
    // The week-numbering year would write 2026 here.
    EXPECT_EQ(TimerUtils::timerstampToBeijing(kEndOfDecember), "2025-12-29 20:00 GMT+8");
    EXPECT_EQ(TimerUtils::dateToString(kEndOfDecember, TimerUtils::kMinuteFormat), "2025-12-29 04:00");
}

TEST_F(TimerUtilsTest, FormatsAndParsesInTheDevicesZone) {
    const std::string text = TimerUtils::dateToStringWithMiddleLine(kEndOfDecember);
    EXPECT_EQ(text, "2025-12-29 04:00 PST");
    EXPECT_EQ(TimerUtils::stringToDateWithMiddleLine(text), kEndOfDecember);
    // A zone written in the text wins over the device's: 20:00 at GMT+8 is 12:00 UTC.
    EXPECT_EQ(TimerUtils::stringToDateWithMiddleLine("2025-12-29 20:00 GMT+8"), kEndOfDecember);
    // A date without a time means local midnight, 08:00 UTC here, four hours before
    // kEndOfDecember.
    EXPECT_EQ(TimerUtils::stringToDate("2025-12-29", "yyyy-MM-dd"), 1766995200.0);
}

// The whole text has to match, so trailing words fail, and a month of 13 or an hour of 99 is
// refused, not carried over into the next unit.
TEST_F(TimerUtilsTest, TextThatDoesNotMatchTheFormatGivesNone) {
    EXPECT_EQ(TimerUtils::stringToDate("29/12/2025", "yyyy-MM-dd"), std::nullopt);
    EXPECT_EQ(TimerUtils::stringToDate("2025-12-29 trailing", "yyyy-MM-dd"), std::nullopt);
    EXPECT_EQ(TimerUtils::stringToDate("", "yyyy-MM-dd"), std::nullopt);
    EXPECT_EQ(TimerUtils::stringToDateWithMiddleLine("2025-13-45 99:99 PST"), std::nullopt);
}

// Despite its name, compareOneDay compares whole minutes: seconds 10 and 40 of one minute are
// equal, while 60 and 59 differ though only a second apart.
TEST_F(TimerUtilsTest, MinuteComparison) {
    struct Case {
        double one;
        double another;
        int expected;
    };
    const double minute = 1767225600.0;  // 2026-01-01 00:00:00 UTC
    const Case cases[] = {
        {minute + 10, minute + 40, 0},
        {minute + 59, minute, 0},
        {minute + 60, minute + 59, 1},
        {minute - 1, minute, -1},
        // One minute on either side of New Year in the device's zone.
        {1767254399.0, 1767254400.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerUtils::compareOneDay(c.one, c.another), c.expected) << c.one << " " << c.another;
    }
}

TEST_F(TimerUtilsTest, RangeIsClosedAtBothEndsToTheMinute) {
    const double start = 1767225600.0;
    const double end = start + 3600;
    EXPECT_TRUE(TimerUtils::isTimer(start + 30, start, end));
    // 59 seconds past the end is still the end's own minute and so inside; at 60 the next minute
    // begins. One second before the start already belongs to the minute before.
    EXPECT_TRUE(TimerUtils::isTimer(end + 59, start, end));
    EXPECT_TRUE(TimerUtils::isTimer(start + 1800, start, end));
    EXPECT_FALSE(TimerUtils::isTimer(start - 1, start, end));
    EXPECT_FALSE(TimerUtils::isTimer(end + 60, start, end));
}

}  // namespace
