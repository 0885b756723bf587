// The baby request state: when a generation starts, the frozen parents while it runs, and the two
// usage events it leaves in the statistics store, timed on the manual clock.

#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"

#include <gtest/gtest.h>

#include "core/NumberFormatting.h"
#include "statistics/ATFMDBTool.h"
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

// Two calls give distinct objects with equal content, which lets the tests tell parents apart by
// pointer.
std::shared_ptr<FaceInfoModel> parent() {
    return std::make_shared<FaceInfoModel>(json::object());
}

class BPDataHelperTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override { startStandIn(); }

    // Operate code, position, associate and tab of the stored events of one code, absent read as "".
    static std::vector<std::vector<std::string>> events(const std::string& operateCode) {
        // Event writes may still be pending when a callback has run; the store is read after they
        // settle.
        testsupport::runUntilIdle();
        std::vector<std::vector<std::string>> out;
        for (const auto& record : storedEvents(operateCode)) {
            auto f = analyticstest::fieldsOf(record);
            // Goes through pointers so that clear() changes the fields of f itself.
            for (auto* field : {&f.enter, &f.position, &f.associate, &f.tab}) {
                if (*field == "<absent>") {
                    field->clear();
                }
            }
            out.push_back({f.operateCode, f.enter, f.position, f.associate, f.tab});
        }
        return out;
    }

    // Scripts the next reply and holds it at the service until the test lets it go.
    std::shared_ptr<babytest::Gate> holdReply(json reply) {
        auto gate = std::make_shared<babytest::Gate>();
        services::ScriptedReply scripted;
        scripted.json = std::move(reply);
        // Good for one request: a following request finds the script used up and is answered
        // without being held.
        scripted.times = 1;
        scripted.whileHeld = [gate] { gate->wait(); };
        standIn->script(kPath, scripted);
        gates.push_back(gate);
        return gate;
    }

    void TearDown() override {
        // Gates the test already opened are opened a second time here, so open() has to tolerate
        // that.
        for (const auto& gate : gates) {
            gate->open();
        }
    }

    std::vector<std::shared_ptr<babytest::Gate>> gates;
};

TEST_F(BPDataHelperTest, RequestWithOneParentDoesNothing) {
    auto state = std::make_shared<BPDataHelper>();
    state->updateFatherModel(parent());
    bool called = false;
    state->request(json{{"baby_template_code", "t"}}, [&](const auto&, const auto&) { called = true; });
    // That nothing happened can be judged once no work is pending.
    testsupport::runUntilIdle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(state->requesting);
    EXPECT_EQ(standIn->exchangeCount(), 0u);
    EXPECT_TRUE(events("a000_effect_request").empty());
}

TEST_F(BPDataHelperTest, EventsCarryTheTemplateAndTheElapsedSeconds) {
    struct Case {
        const char* name;
        json reply;
        std::optional<json> extra;
        double seconds;
        std::string associate;
        std::string tab;
        // No value means no report at all, while "" means a report whose address is empty; the
        // second row depends on the difference.
        std::optional<std::string> url;
        std::optional<std::string> error;
    };
    // Row one traced: the clock moves 12.5 seconds while the reply is held, so the result event
    // carries the text of 12.5, then "suc" and the template code. A numeric code such as 7 is no
    // text and leaves the tab empty, as do missing parameters.
    const Case cases[] = {
        {"success",
         {{"data", {{"result_url", "http://r/1.jpg"}}}},
         json{{"baby_template_code", "white_girl_classic"}},
         12.5,
         "suc",
         "white_girl_classic",
         "http://r/1.jpg",
         std::nullopt},
        {"empty address: a fail event, yet a report",
         {{"data", {{"result_url", ""}}}},
         json{{"baby_template_code", "x"}},
         3,
         "fail",
         "x",
         "",
         std::nullopt},
        {"service error, numeric template code",
         {{"error_code", 1003}},
         json{{"baby_template_code", 7}},
         40.25,
         "fail",
         "",
         std::nullopt,
         "1003"},
        {"no parameters", {{"error_code", 2}}, std::nullopt, 0.5, "fail", "", std::nullopt, "2"},
    };
    for (const auto& c : cases) {
        (void)ATFMDBTool::shareManager().deleteWithType("AT104Model");
        auto gate = holdReply(c.reply);
        auto state = std::make_shared<BPDataHelper>();
        state->updateFatherModel(parent());
        state->updateMotherModel(parent());
        babytest::ReportRecorder recorder;
        state->request(c.extra,
                       [&](const auto& report, const auto& error) { recorder.record(report, error); });
        // The flag is up as soon as request() returns, while the reply is still held.
        EXPECT_TRUE(state->requesting) << c.name;
        // The request is at the service now, so its start has been taken and the whole advance
        // counts as elapsed time.
        waitFor([&] { return gate->reached(); });
        time.clock().advanceBy(c.seconds);
        gate->open();
        waitFor([&] { return recorder.done(); });
        EXPECT_FALSE(state->requesting) << c.name;
        const auto [report, error] = recorder.got();
        // Turns a missing report into no value, so that it does not compare equal to an empty
        // address.
        EXPECT_EQ(report ? std::optional<std::string>(report->babyImageUrl) : std::nullopt, c.url) << c.name;
        EXPECT_EQ(error, c.error) << c.name;

        EXPECT_EQ(events("a000_effect_request"),
                  (std::vector<std::vector<std::string>>{{"a000_effect_request", "1", "", "", c.tab}}))
            << c.name;
        // Order of the fields: code, enter, position holding the seconds, associate holding the
        // outcome, tab. The exact list also proves a single event, as the store was emptied at the
        // top of the row.
        EXPECT_EQ(events("a000_effect_result"),
                  (std::vector<std::vector<std::string>>{
                      {"a000_effect_result", "1", doubleDescription(c.seconds), c.associate, c.tab}}))
            << c.name;
    }
}

TEST_F(BPDataHelperTest, ParentsAreFrozenWhileARequestRuns) {
    auto gate = holdReply({{"error_code", 1}});
    auto state = std::make_shared<BPDataHelper>();
    const auto father = parent();
    const auto mother = parent();
    state->updateFatherModel(father);
    state->updateMotherModel(mother);
    babytest::ReportRecorder recorder;
    state->request(std::nullopt,
                   [&](const auto& report, const auto& error) { recorder.record(report, error); });

    // No wait for the gate is needed first, because request() raises the flag before it returns.
    const auto other = parent();
    state->updateMotherModel(other);
    state->updateFatherModel(other);
    EXPECT_EQ(state->motherModel, mother);
    EXPECT_EQ(state->fatherModel, father);

    gate->open();
    waitFor([&] { return recorder.done(); });
    // The reply has ended the freeze, so the same call that was ignored above now takes effect.
    state->updateMotherModel(other);
    EXPECT_EQ(state->motherModel, other);
}

TEST_F(BPDataHelperTest, SecondRequestBeforeTheFirstReplyIsSentToo) {
    auto first = holdReply({{"error_code", 1}});
    auto state = std::make_shared<BPDataHelper>();
    state->updateFatherModel(parent());
    state->updateMotherModel(parent());
    babytest::ReportRecorder one;
    babytest::ReportRecorder two;
    state->request(std::nullopt, [&](const auto& r, const auto& e) { one.record(r, e); });
    // The first request must have taken the held reply before the second leaves, or the second
    // could be the one that is held.
    waitFor([&] { return first->reached(); });
    time.clock().advanceBy(5);
    state->request(std::nullopt, [&](const auto& r, const auto& e) { two.record(r, e); });
    // There is one start time per helper: the second request, five seconds later, replaces the
    // first one's.
    EXPECT_EQ(state->startTime.load(), testsupport::kPinnedNow + 5);
    waitFor([&] { return two.done(); });
    // The flag is no counter. The second reply lowers it although the first is still held.
    EXPECT_FALSE(state->requesting);
    first->open();
    waitFor([&] { return one.done(); });
    EXPECT_FALSE(state->requesting);
    EXPECT_EQ(standIn->exchangeCount(kPath), 2u);
}

TEST(BabyReportModelTest, ValuesOfAnotherTypeKeepTheirDefaults) {
    // The text "2" is not read as the number 2 and the number 1 is not read as text: ethnicity
    // stays 0 and gender stays "". The absent mother address is "" too.
    const auto model = BabyReportModel::initWithDict(
        {{"baby_image_url", "http://r/1.jpg"}, {"ethnicity", "2"}, {"gender", 1}, {"father_image_url", "f"}});
    EXPECT_EQ(model.babyImageUrl, "http://r/1.jpg");
    EXPECT_EQ(model.ethnicity, 0);
    EXPECT_EQ(model.gender, "");
    EXPECT_EQ(model.fatherImageUrl, "f");
    EXPECT_EQ(model.motherImageUrl, "");
}

}  // namespace
