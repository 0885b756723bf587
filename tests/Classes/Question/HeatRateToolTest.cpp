// The home items' popularity figures on the manual clock with a fixed draw: the base at the first
// reading, whole half hours only, the 3000 cap, restarts on unreadable entries, separate ids, and a
// clock that went back.

#include "Classes/Question/HeatRateTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

class HeatRateToolTest : public testsupport::AppTest {
protected:
    void SetUp() override { draw(0); }
    void TearDown() override {
        HeatRateTool::randomSource() = nullptr;
        AppTest::TearDown();
    }
    // Every reading draws `value` (0 to 2, so m = 2 + value).
    static void draw(std::uint32_t value) {
        HeatRateTool::randomSource() = [value](std::uint32_t) { return value; };
    }
    void minutes(double count) { time.clock().setNow(time.clock().now() + count * 60); }
    static json stored() {
        return foundation::UserDefaults::standard()
            .dictionaryForKey(HeatRateTool::kDictionaryKey)
            .value_or(json());
    }
};

TEST_F(HeatRateToolTest, GrowsByTheDrawForEveryWholeHalfHourSinceTheLastReading) {
    struct Step {
        double minutesLater;
        std::uint32_t draw;
        std::int64_t expected;
    };
    // m is 2 + the draw; the stored time moves at every reading, so what does not fill half an hour
    // is lost.
    const Step steps[] = {
        {0, 0, 500},   // the first reading gives the base
        {29, 2, 500},  // under half an hour: unchanged
        {29, 2, 500},  // again: the 29 minutes before count for nothing
        {95, 0, 506},  // three half hours at 2
        {95, 1, 515},  // at 3
        {95, 2, 527},  // at 4
        {60, 0, 531},
    };
    for (const auto& step : steps) {
        minutes(step.minutesLater);
        draw(step.draw);
        EXPECT_EQ(HeatRateTool::heatRate(7, 500), step.expected) << step.minutesLater;
        // Every reading is stamped with the time it was made.
        EXPECT_EQ(foundation::untagDate(stored()["lastLaun_7"]), time.clock().now());
        EXPECT_EQ(stored()["lastHeat_7"], step.expected);
    }
}

TEST_F(HeatRateToolTest, NeverMoreThanThreeThousandAboveTheBase) {
    EXPECT_EQ(HeatRateTool::heatRate(1, 100), 100);
    minutes(30 * 2000);
    EXPECT_EQ(HeatRateTool::heatRate(1, 100), 3100);
    // A figure stored above the cap comes back capped at once.
    auto dictionary = stored();
    dictionary["lastHeat_1"] = 9000;
    foundation::UserDefaults::standard().set(HeatRateTool::kDictionaryKey, dictionary);
    minutes(1);
    EXPECT_EQ(HeatRateTool::heatRate(1, 100), 3100);
}

TEST_F(HeatRateToolTest, UnreadableEntriesStartTheItemAgainAtItsBase) {
    auto& defaults = foundation::UserDefaults::standard();
    const double earlier = time.clock().now() - 3 * 3600;
    struct Case {
        const char* name;
        json value;
        json keptOther;
    };
    const Case cases[] = {
        {"a figure that is not an integer",
         json{{"lastLaun_3", foundation::taggedDate(earlier)}, {"lastHeat_3", 412.5}, {"other", 1}}, 1},
        {"a figure as text",
         json{{"lastLaun_3", foundation::taggedDate(earlier)}, {"lastHeat_3", "412"}, {"other", 1}}, 1},
        {"no time", json{{"lastHeat_3", 412}, {"other", 1}}, 1},
        {"a time that is not a date", json{{"lastLaun_3", earlier}, {"lastHeat_3", 412}, {"other", 1}}, 1},
    };
    for (const auto& c : cases) {
        defaults.set(HeatRateTool::kDictionaryKey, c.value);
        EXPECT_EQ(HeatRateTool::heatRate(3, 40), 40) << c.name;
        EXPECT_EQ(stored()["lastHeat_3"], 40) << c.name;
        // The other items' entries stay.
        EXPECT_EQ(stored()["other"], c.keptOther) << c.name;
    }

    // A value that is not a dictionary is replaced by one holding the item read.
    defaults.set(HeatRateTool::kDictionaryKey, json::array({1, 2}));
    EXPECT_EQ(HeatRateTool::heatRate(3, 40), 40);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()["lastHeat_3"], 40);
}

TEST_F(HeatRateToolTest, TwoIdsKeepTheirOwnFigures) {
    EXPECT_EQ(HeatRateTool::heatRate(11, 1000), 1000);
    minutes(60);
    EXPECT_EQ(HeatRateTool::heatRate(12, 50), 50);
    EXPECT_EQ(HeatRateTool::heatRate(11, 1000), 1004);
    minutes(30);
    EXPECT_EQ(HeatRateTool::heatRate(12, 50), 52);
    EXPECT_EQ(HeatRateTool::heatRate(11, 1000), 1006);
}

TEST_F(HeatRateToolTest, AClockMovedBackLowersTheFigure) {
    EXPECT_EQ(HeatRateTool::heatRate(5, 200), 200);
    minutes(-95);
    // Three half hours back, cut toward zero, at m = 2; there is no lower bound.
    EXPECT_EQ(HeatRateTool::heatRate(5, 200), 194);
    minutes(-30 * 200);
    EXPECT_EQ(HeatRateTool::heatRate(5, 200), -206);
}

TEST_F(HeatRateToolTest, TheDefaultDrawStaysBetweenTwoAndFour) {
    HeatRateTool::randomSource() = nullptr;
    std::int64_t last = HeatRateTool::heatRate(9, 0);
    for (int reading = 0; reading < 50; ++reading) {
        minutes(30);
        const std::int64_t now = HeatRateTool::heatRate(9, 0);
        EXPECT_GE(now - last, 2);
        EXPECT_LE(now - last, 4);
        last = now;
    }
}

}  // namespace
