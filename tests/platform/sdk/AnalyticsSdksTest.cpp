#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/FileManager.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/CrashReportingSdk.h"
#include "platform/sdk/UmengSdk.h"
#include "tests/support/TestEnvironment.h"

namespace {

// One JSON value per line. A missing file gives an empty list, while a malformed or blank line
// makes parse() throw and fails the test.
std::vector<nlohmann::json> fileLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class AnalyticsSdksTest : public testsupport::AppTest {};

TEST_F(AnalyticsSdksTest, UmengRecordsEveryCallAndWritesItForAPersonToRead) {
    auto& umeng = sdk::UmengSdk::shared();
    EXPECT_FALSE(umeng.isStarted());
    umeng.setLogEnabled(true);
    umeng.initWithAppkey("0123456789abcdef01234567", "App Store");
    umeng.setScenarioType(0);
    umeng.event("share", "facebook");
    umeng.event("P45", nlohmann::json{{"info", "{}"}, {"type", 8}});
    umeng.beginEvent("palm", "scan");
    umeng.endEvent("palm", "scan");

    EXPECT_TRUE(umeng.isStarted());
    EXPECT_TRUE(umeng.isLogEnabled());
    EXPECT_EQ(umeng.appKey(), "0123456789abcdef01234567");
    EXPECT_EQ(umeng.channel(), "App Store");
    EXPECT_EQ(umeng.scenarioType(), 0);

    const auto calls = umeng.recorder().calls();
    // Configuration calls are recorded as well as events. In order: log switch 0, app key 1,
    // scenario 2, the two events 3 and 4, begin 5, end 6; the indexes used below, in memory and in
    // the file, follow from this.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].call, "initWithAppkey");
    EXPECT_EQ(calls[1].arguments.at("appKey"), "<redacted>");
    const auto events = umeng.recorder().calls("event");
    ASSERT_EQ(events.size(), 2u);
    // An event's second argument is kept by its kind: a string as "label", a JSON object as
    // "attributes".
    EXPECT_EQ(events[0].arguments, nlohmann::json({{"eventId", "share"}, {"label", "facebook"}}));
    EXPECT_EQ(events[1].arguments.at("attributes").at("type"), 8);
    EXPECT_EQ(calls[6].call, "endEvent");
    EXPECT_EQ(calls[0].time, time.clock().now());

    const auto path = foundation::FileManager::cachesDirectory() / "umeng.jsonl";
    EXPECT_EQ(umeng.recorder().logFile(), path);
    const auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3].at("call"), "event");
    EXPECT_EQ(lines[3].at("sdk"), "umeng");
    EXPECT_EQ(lines[3].at("arguments").at("label"), "facebook");
    // The app key never reaches the file.
    std::ifstream raw(path);
    // Searches the raw text rather than one parsed field, so the key would be found wherever in
    // the file it turned up.
    const std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("0123456789abcdef01234567"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The file keeps its lines when the in-memory list is cleared; new calls append.
    umeng.recorder().clear();
    umeng.event("again", "");
    EXPECT_EQ(umeng.recorder().calls().size(), 1u);
    // The 7 earlier lines plus the new one, while the list in memory holds just the call made
    // after clear().
    EXPECT_EQ(fileLines(path).size(), 8u);
}

// Holds in whatever order the tests run, also after one that started an SDK in the same process.
TEST_F(AnalyticsSdksTest, SdksStartFreshInEveryTest) {
    EXPECT_FALSE(sdk::UmengSdk::shared().isStarted());
    EXPECT_TRUE(sdk::UmengSdk::shared().recorder().calls().empty());
    EXPECT_FALSE(sdk::CrashReportingSdk::shared().isStarted());
}

TEST_F(AnalyticsSdksTest, CrashReportingKeepsItsIdOutOfTheFile) {
    auto& crash = sdk::CrashReportingSdk::shared();
    crash.startWithAppId("a1b2c3d4e5");
    EXPECT_TRUE(crash.isStarted());
    EXPECT_EQ(crash.appId(), "a1b2c3d4e5");
    const auto lines = fileLines(foundation::FileManager::cachesDirectory() / "crash-reporting.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("call"), "startWithAppId");
    EXPECT_EQ(lines[0].at("arguments").at("appId"), "<redacted>");
}

}  // namespace
