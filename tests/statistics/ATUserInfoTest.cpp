#include "statistics/ATUserInfo.h"

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace {

class ATUserInfoTest : public stattest::StatisticsTest {};

TEST_F(ATUserInfoTest, UpdateUserInfoRecordsTheFirstInstallOnce) {
    EXPECT_EQ(ATUserInfo::installVersion(), std::nullopt);
    EXPECT_EQ(ATUserInfo::installTimestamp(), 0.0);

    time.clock().setNow(1767225600.4);
    ATUserInfo::updateUserInfo();
    EXPECT_EQ(ATUserInfo::installVersion(), "100");
    EXPECT_EQ(ATUserInfo::installTimestamp(), 1767225600.0);
    EXPECT_EQ(foundation::UserDefaults::standard().optionalInteger("kSPInstallTimestamp"), 1767225600);

    // A later start of a newer build changes neither.
    writeInfo(R"({"CFBundleVersion": "200", "CFBundleShortVersionString": "2.0.0"})");
    time.advance(3600);
    ATUserInfo::updateUserInfo();
    EXPECT_EQ(ATUserInfo::installVersion(), "100");
    EXPECT_EQ(ATUserInfo::installTimestamp(), 1767225600.0);
}

TEST_F(ATUserInfoTest, IsFirstOpenPerShortVersion) {
    EXPECT_TRUE(ATUserInfo::isFirstOpen());
    EXPECT_TRUE(ATUserInfo::isFirstOpen());
    ATUserInfo::enterBackground();
    EXPECT_FALSE(ATUserInfo::isFirstOpen());
    EXPECT_EQ(foundation::UserDefaults::standard().optionalBool("isFirst_1.0.0"), false);

    // Only the short version counts: a new build of the same version is not a first open.
    writeInfo(R"({"CFBundleVersion": "101", "CFBundleShortVersionString": "1.0.0"})");
    EXPECT_FALSE(ATUserInfo::isFirstOpen());
    writeInfo(R"({"CFBundleVersion": "200", "CFBundleShortVersionString": "1.1.0"})");
    EXPECT_TRUE(ATUserInfo::isFirstOpen());
    ATUserInfo::enterBackground();
    EXPECT_FALSE(ATUserInfo::isFirstOpen());
}

TEST_F(ATUserInfoTest, IsUpgradeOrdersBuildTextsAsText) {
    struct Case {
        std::optional<std::string> installed;
        std::string current;
        bool upgrade;
    };
    const Case cases[] = {
        {std::nullopt, "100", false}, {"100", "100", false},
        {"200", "100", true},                             // the current build orders before the installed one
        {"100", "200", false},        {"9", "10", true},  // text order, not number order
        {"B1", "a1", true},                               // without regard to case
        {"a1", "B1", false},
    };
    for (const auto& c : cases) {
        auto& defaults = foundation::UserDefaults::standard();
        if (c.installed) {
            defaults.set("kSPInstallVersion", *c.installed);
        } else {
            defaults.removeObjectForKey("kSPInstallVersion");
        }
        writeInfo(R"({"CFBundleVersion": ")" + c.current + R"("})");
        EXPECT_EQ(ATUserInfo::isUpgrade(), c.upgrade) << c.installed.value_or("none") << " " << c.current;
    }
}

TEST_F(ATUserInfoTest, LogsOnlyWithTheLogSwitchOn) {
    (void)ATUserInfo::isFirstOpen();
    EXPECT_TRUE(logLines.empty());
    captureLog();
    (void)ATUserInfo::isFirstOpen();
    (void)ATUserInfo::isUpgrade();
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "[🍎Statistic🍎] - 是否是新安装或者升级后的第一次打开:1",
                            "[🍎Statistic🍎] - installVersion:(null)",
                            "[🍎Statistic🍎] - not isUpgradeUser",
                        }));
}

}  // namespace
