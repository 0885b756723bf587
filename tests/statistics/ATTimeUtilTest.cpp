/*
 * Drives the time helpers from the fixture's settable clock, so each expected text or comparison
 * is exact. Formatted time is fixed to UTC+8 and drops fractions, whereas the timestamp texts are
 * rounded.
 */
#include "statistics/ATTimeUtil.h"

#include <gtest/gtest.h>

#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATTimeUtilTest : public stattest::StatisticsTest {};

TEST_F(ATTimeUtilTest, FormattedTimeIsInUTCPlus8WhateverTheDevicesZone) {
    struct Case {
        double secondsSince1970;
        const char* text;
    };
    const Case cases[] = {
        {1767227400.0, "2026-01-01 08:30:00"},    // 00:30 UTC
        {1767225599.999, "2026-01-01 07:59:59"},  // fractions are dropped, not rounded
        {1767196800.0, "2026-01-01 00:00:00"},    // 16:00 UTC the day before
        {1709164800.0, "2024-02-29 08:00:00"},    // leap day
        {0.0, "1970-01-01 08:00:00"},
        {-30610252801.0, "0999-12-31 23:59:59"},   // years before 1000 keep four digits
        {253402300800.0, "10000-01-01 08:00:00"},  // and later ones all of theirs
    };
    for (const auto& c : cases) {
        time.clock().setNow(c.secondsSince1970);
        EXPECT_EQ(ATTimeUtil::getNowTimeWithFormat(), c.text) << c.secondsSince1970;
    }
    // At UTC-5 the same instant would read 2025-12-31 19:30:00, so an unchanged text shows that
    // the device's zone is not used.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& f) {
        f.timeZoneName = "America/New_York";
        f.timeZoneOffsetSeconds = -18000;
    });
    time.clock().setNow(1767227400.0);
    EXPECT_EQ(ATTimeUtil::getNowTimeWithFormat(), "2026-01-01 08:30:00");
}

TEST_F(ATTimeUtilTest, TimestampsAreRoundedWholeNumbers) {
    time.clock().setNow(1767225600.4);
    EXPECT_EQ(ATTimeUtil::getNowTimeTimestamp(), "1767225600");
    EXPECT_EQ(ATTimeUtil::getNowTimeYimestampMS(), "1767225600400");
    // Rounding carries .6 up to the next second, where the formatted time would still show the
    // current one.
    time.clock().setNow(1767225600.6);
    EXPECT_EQ(ATTimeUtil::getNowTimeTimestamp(), "1767225601");
}

TEST_F(ATTimeUtilTest, EightHoursMeansAtLeast28800Seconds) {
    const double now = time.clock().now();
    EXPECT_TRUE(ATTimeUtil::isCurrentTimeLargeThan8Hour(now - 28800));
    EXPECT_TRUE(ATTimeUtil::isCurrentTimeLargeThan8Hour(now - 40000));
    // Half a second short must fail: rounding the difference first would give 28800 and wrongly
    // pass.
    EXPECT_FALSE(ATTimeUtil::isCurrentTimeLargeThan8Hour(now - 28799.5));
    EXPECT_FALSE(ATTimeUtil::isCurrentTimeLargeThan8Hour(now));
    // The clock moves while the saved start stays put, so the difference is exactly 28800.
    time.advance(28800);
    EXPECT_TRUE(ATTimeUtil::isCurrentTimeLargeThan8Hour(now));
}

}  // namespace
