/*
 * Checks version ordering, the system version window and the text form of doubles. The
 * three-argument window function takes the version directly; the two-argument one reads it from
 * DeviceInfo.
 */
#include "core/VersionCompare.h"

#include <gtest/gtest.h>

#include "core/NumberFormatting.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(VersionCompare, NewerVersion) {
    struct Case {
        const char* oldVersion;
        const char* newVersion;
        bool newer;
    };
    // Parts compare as numbers, so 1.10 is newer than 1.9. A missing part counts as 0, yet texts
    // that are numerically equal but written differently, such as 1.0 and 1, give true; only
    // identical texts give false on a tie. A part like " 1" is not read as 1, since 0 counts as
    // newer.
    const Case cases[] = {
        {"1.2", "1.2", false},  {"1.2", "1.2.0", true}, {"1.2", "1.10", true}, {"1.10", "1.9", false},
        {"1.0", "1", true},     {"2.a", "2", true},     {"2", "2.1", true},    {"2.1", "2", false},
        {"1.9.9", "2.0", true}, {" 1", "0", true},      {"1a", "1", true},     {"3.0", "2.99", false},
        {"", "0.1", true},      {"10", "9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersion(c.oldVersion, c.newVersion), c.newer)
            << c.oldVersion << " -> " << c.newVersion;
    }
}

TEST(VersionCompare, SystemWindowIsInclusiveBelowAndExclusiveAbove) {
    struct Case {
        const char* system;
        bool inside;
    };
    const Case cases[] = {
        {"12.0", true},  {"12", true},      {"15.7.1", true}, {"11.4", false},
        {"16.0", false}, {"16.0.1", false}, {"16", false},
    };
    for (const auto& c : cases) {
        // Both spellings of the bounds must agree, so here 12 equals 12.0 and 16 equals 16.0.
        EXPECT_EQ(compareSystemVersion(c.system, "12.0", "16.0"), c.inside) << c.system;
        EXPECT_EQ(compareSystemVersion(c.system, "12", "16"), c.inside) << c.system;
    }
}

TEST(VersionCompare, CurrentDeviceSystem) {
    testsupport::TempHome home;
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.systemVersion = "15.7.1"; });
    EXPECT_TRUE(compareSystemVersion("12.0", "16.0"));
    // 15.7.1 lies below 15.8 because 7 is less than 8 in the second part.
    EXPECT_FALSE(compareSystemVersion("15.8", "16.0"));
}

TEST(NumberFormatting, DoubleDescription) {
    EXPECT_EQ(doubleDescription(12), "12.0");
    EXPECT_EQ(doubleDescription(12.1), "12.1");
    EXPECT_EQ(doubleDescription(1500.25), "1500.25");
    EXPECT_EQ(doubleDescription(0), "0.0");
    EXPECT_EQ(doubleDescription(-3), "-3.0");
    // Whole numbers keep a ".0", but at this size the exponent form takes over and has none.
    EXPECT_EQ(doubleDescription(1e16), "1e+16");
}

}  // namespace
