// The pending-report countdowns on the manual clock, in a fresh home folder per case.

#include "Classes/Facial/Camera/CountDownHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "analytics/ReportConfigHelper.h"
#include "analytics/StatisticsAttribution.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Runs the countdown model and helper against records in the test's home folder, with the clock
// moved by hand so that remaining times come out exact. Tests either build a model and ask it for
// its text, or put a record on disk and ask the shared helper whether a countdown runs.
// Throughout, true means the palm report and false the baby report.
class CountDownHelperTest : public testsupport::AppTest {
protected:
    // The provider is process-wide, so a test that sets it has to reset it as well. The lambda
    // captures the type by value because it is called after this function has returned.
    static void userType(std::int64_t type) {
        StatisticsAttribution::Provider provider;
        provider.userType = [type] { return type; };
        StatisticsAttribution::setProvider(provider);
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        ASSERT_TRUE(foundation::FileManager::writeAtomically(path, std::string_view(text)));
    }
};

TEST_F(CountDownHelperTest, TheFirstCallAfterAResetDecidesTheFormat) {
    struct Case {
        const char* name;
        // Seconds left at each call; the counter is reset before the first.
        std::vector<double> left;
        // Expected text for the entry of left at the same index, so both lists need the same
        // length.
        std::vector<std::string> texts;
    };
    // The first call picks the format and later calls keep it. After 5400 s the long format is
    // fixed, so 3599 s reads 00:59:59; after 3599 s the short one is fixed, so 5400 s loses its
    // hour and reads 30:00. 90061 s is a day, an hour, a minute and a second, and the day is
    // dropped. Exactly 3600 s still counts as short, which leaves 00:00.
    const Case cases[] = {
        {"long stays long", {5400, 3599}, {"01:30:00", "00:59:59"}},
        {"short stays short", {3599, 5400}, {"59:59", "30:00"}},
        {"days are dropped", {90061}, {"01:01:01"}},
        {"exactly an hour is short", {3600}, {"00:00"}},
    };
    for (const bool kind : {true, false}) {
        for (const auto& c : cases) {
            // Each kind keeps its counter under its own key. Without this reset, the format chosen
            // by the case before would carry over.
            foundation::UserDefaults::standard().set(kind ? "timeTypeHand" : "timeTypeBaby", std::int64_t{0});
            CountDownModel model;
            for (std::size_t i = 0; i < c.left.size(); ++i) {
                // The clock stands still between this line and the next, so the model sees exactly
                // left[i] seconds.
                model.deadLine = foundation::nowSeconds() + c.left[i];
                EXPECT_EQ(model.remainingTime(kind), c.texts[i]) << c.name << " call " << i;
            }
        }
    }
    // The palm's counter does not decide the baby's format.
    foundation::UserDefaults::standard().set("timeTypeHand", std::int64_t{0});
    // With both counters at zero, the palm's call settles on the long format first. If the two
    // shared a counter, the baby's 3000 s would read 00:50:00 instead of 50:00.
    foundation::UserDefaults::standard().set("timeTypeBaby", std::int64_t{0});
    CountDownModel palm;
    palm.deadLine = foundation::nowSeconds() + 5400;
    EXPECT_EQ(palm.remainingTime(true), "01:30:00");
    CountDownModel baby;
    baby.deadLine = foundation::nowSeconds() + 3000;
    EXPECT_EQ(baby.remainingTime(false), "50:00");
}

TEST_F(CountDownHelperTest, ARecordFileThatDoesNotHoldARecordStartsAsNone) {
    const double now = foundation::nowSeconds();
    // The deadline goes into the file as decimal text with six places, which is why it is compared
    // within 1e-3 further down.
    const std::string future = std::to_string(now + 600);
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool finish;
        double startTime;
        double deadLine;
    };
    // Text that is not a JSON object gives the defaults: finished, with both times 0. Inside an
    // object each field falls back by itself: "finish as text" keeps its start time and deadline
    // but counts as finished, while "wrong types" keeps finish false and loses both times.
    const Case cases[] = {
        {"missing", std::nullopt, true, 0, 0},
        {"malformed", "{\"finish\": false,", true, 0, 0},
        {"an array", "[false]", true, 0, 0},
        {"finish as text", "{\"finish\": \"false\", \"startTime\": 5, \"deadLine\": " + future + "}", true, 5,
         now + 600},
        {"wrong types", "{\"finish\": false, \"startTime\": \"5\", \"deadLine\": true}", false, 0, 0},
        {"running", "{\"finish\": false, \"startTime\": 5, \"deadLine\": " + future + "}", false, 5,
         now + 600},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        // Every case is pinned to the same moment, so the deadline built once above stays 600 s
        // ahead.
        testsupport::ManualClockScope time(now);
        // The file has to be in place before the helper is first asked, since that is when it
        // reads the record.
        if (c.file) {
            writeFile(pendingHandReportPath(), *c.file);
        }
        const auto& model = CountDownHelper::shared().handCountDown;
        EXPECT_EQ(model.finish, c.finish) << c.name;
        EXPECT_DOUBLE_EQ(model.startTime, c.startTime) << c.name;
        EXPECT_NEAR(model.deadLine, c.deadLine, 1e-3) << c.name;
        // Counting down takes both an unfinished record and a deadline ahead. "finish as text" has
        // just the deadline and "wrong types" just the unfinished flag, so neither counts.
        EXPECT_EQ(CountDownHelper::shared().isCountingDown(true), std::string(c.name) == "running") << c.name;
        EXPECT_FALSE(CountDownHelper::shared().isCountingDown(false)) << c.name;
    }
}

TEST_F(CountDownHelperTest, StartsOnlyForBoughtUsersWithTheSwitchOn) {
    struct Case {
        const char* name;
        std::int64_t userType;
        bool reportSwitch;
        std::int64_t minutes;
        bool stored;
        bool counting;
    };
    // User type 2 and the switch are both needed before anything is stored. With 0 minutes a
    // record is still written, but its deadline equals its start, so nothing is counting; hence
    // the separate stored and counting columns.
    const Case cases[] = {
        {"bought, on", 2, true, 30, true, true}, {"promoted", 1, true, 30, false, false},
        {"unknown", -1, true, 30, false, false}, {"switch off", 2, false, 30, false, false},
        {"no minutes", 2, true, 0, true, false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        testsupport::ManualClockScope time(1767225600);
        userType(c.userType);
        ReportConfigHelper::shared().reportSwitch = c.reportSwitch;
        ReportConfigHelper::shared().countdown = c.minutes;
        CountDownHelper::shared().startCountDown(false);
        EXPECT_EQ(CountDownHelper::shared().isCountingDown(false), c.counting) << c.name;
        EXPECT_FALSE(CountDownHelper::shared().isCountingDown(true)) << c.name;
        const auto stored = CountDownModel::readFile(pendingBabyReportPath());
        ASSERT_EQ(stored.has_value(), c.stored) << c.name;
        if (stored) {
            // The whole object is compared, so an extra or missing key fails too. For 30 minutes
            // the deadline is 1767225600 + 1800 = 1767227400.
            EXPECT_EQ(*stored, (nlohmann::json{{"startTime", 1767225600.0},
                                               {"deadLine", 1767225600.0 + c.minutes * 60.0},
                                               {"finish", false}}))
                << c.name;
        }
        StatisticsAttribution::resetProvider();
    }
}

TEST_F(CountDownHelperTest, ARunningPalmCountdownSurvivesARestartUntilItsDeadline) {
    {
        // The previous run: a 10-minute palm countdown saved to its file.
        CountDownModel running;
        // A record marked finished would not count as running, even with its deadline ahead.
        running.finish = false;
        running.startTime = foundation::nowSeconds();
        running.deadLine = foundation::nowSeconds() + 600;
        running.save(pendingHandReportPath());
    }
    // This run's helper reads it back on first use.
    EXPECT_TRUE(CountDownHelper::shared().isCountingDown(true));
    // One of the 600 seconds is left here. The next step lands exactly on the deadline, which
    // already counts as over.
    time.advance(599);
    EXPECT_TRUE(CountDownHelper::shared().isCountingDown(true));
    time.advance(1);
    EXPECT_FALSE(CountDownHelper::shared().isCountingDown(true));
}

}  // namespace
