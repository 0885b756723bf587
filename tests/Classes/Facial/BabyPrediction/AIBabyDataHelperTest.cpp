// The baby generation request: the body it builds and how each reply becomes a report or an error
// text, over the real transport for the failures a connection can have.

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"

#include <gtest/gtest.h>

#include "platform/net/LinkMonitor.h"
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

// A null key leaves imageInfoModel as the empty JSON object made it, which stands for a parent
// without an uploaded picture. The etag is filler that the tests here do not check.
std::shared_ptr<FaceInfoModel> parentWithKey(const char* key) {
    auto model = std::make_shared<FaceInfoModel>(json::object());
    if (key) {
        model->imageInfoModel =
            std::make_shared<S3ImageInfoModel>(S3ImageInfoModel::initWithDict({{"key", key}, {"etag", "e"}}));
    }
    return model;
}

class AIBabyDataHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    // Sends a request and blocks until its callback has run, so the caller can read the result at
    // once. The parents are passed by reference and need to live only for this call, which is why
    // temporaries will do.
    babytest::ReportRecorder& request(AIBabyDataHelper& helper,
                                      const std::optional<json>& extra,
                                      const FaceInfoModel& mother,
                                      const FaceInfoModel& father) {
        // The fixture owns the recorder, so the returned reference and the pointer in the callback
        // stay valid until the test ends, even if a reply comes after the wait was given up.
        // Holding it by unique_ptr keeps its address fixed when the vector grows.
        recorders.push_back(std::make_unique<babytest::ReportRecorder>());
        auto* recorder = recorders.back().get();
        helper.request(
            extra, mother, father,
            [recorder](const std::optional<BabyReportModel>& report,
                       const std::optional<std::string>& error) { recorder->record(report, error); });
        waitFor([&] { return recorder->done(); });
        return *recorder;
    }

    std::vector<std::unique_ptr<babytest::ReportRecorder>> recorders;
};

// Calls the static reply handler directly, with no server or waiting involved.
TEST(AIBabyDataHelperReplyTest, ReplyRules) {
    // A row with url expects a report, and a row with text expects exactly that error text. A row
    // with neither expects a transport error, whose text is searched for its parts instead.
    struct Case {
        const char* name;
        json reply;
        std::optional<RequestError> error;
        std::optional<std::string> url;
        std::optional<std::string> text;
    };
    const net::Error offline(net::ErrorCode::notConnectedToInternet);
    // An address wins over an error code, and even an empty one counts as a report. Types are
    // strict: the number 1003 becomes the text "1003", while the string "1003" is not accepted as
    // a code and gives "nil", as does a reply with neither key.
    const Case cases[] = {
        {"result address", {{"data", {{"result_url", "http://r/1.jpg"}}}}, {}, "http://r/1.jpg", {}},
        {"empty result address is still a report", {{"data", {{"result_url", ""}}}}, {}, "", {}},
        {"both keys: the address wins",
         {{"data", {{"result_url", "http://r/2.jpg"}}}, {"error_code", 1003}},
         {},
         "http://r/2.jpg",
         {}},
        {"error code", {{"error_code", 1003}}, {}, {}, "1003"},
        {"error code 0", {{"error_code", 0}}, {}, {}, "0"},
        {"error code as text", {{"error_code", "1003"}}, {}, {}, "nil"},
        {"address that is no text", {{"data", {{"result_url", 7}}}}, {}, {}, "nil"},
        {"neither key", json::object(), {}, {}, "nil"},
        {"executor's own error",
         json::object(),
         RequestError(NetworkError{0}),
         {},
         "Optional(NetworkError(errno: 0))"},
        {"transport error", json::object(), RequestError(offline), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        babytest::ReportRecorder recorder;
        AIBabyDataHelper::handleReply(c.reply, c.error,
                                      [&](const std::optional<BabyReportModel>& r,
                                          const std::optional<std::string>& e) { recorder.record(r, e); });
        ASSERT_EQ(recorder.calls(), 1) << c.name;
        const auto [report, text] = recorder.got();
        EXPECT_EQ(report.has_value(), c.url.has_value()) << c.name;
        // Exactly one of report and text may be present: this fails both when the two are set and
        // when the two are missing.
        EXPECT_NE(report.has_value(), text.has_value()) << c.name;
        if (c.url && report) {
            EXPECT_EQ(report->babyImageUrl, *c.url) << c.name;
        }
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.name;
        } else if (!c.url) {
            // Only the transport error gets here. Its domain and the code -1009, not connected to
            // the internet, must appear somewhere in the text; the rest of the wording is left
            // open.
            ASSERT_TRUE(text) << c.name;
            EXPECT_NE(text->find("NSURLErrorDomain"), std::string::npos) << *text;
            EXPECT_NE(text->find("-1009"), std::string::npos) << *text;
        }
    }
}

// The body starts from async 0 and the two picture addresses, and the template's parameters are
// laid over it. In the second row async therefore becomes 1 and the template code is added.
TEST_F(AIBabyDataHelperTest, BodyNamesBothParentsUnderTheTemplatesParameters) {
    struct Case {
        const char* name;
        std::optional<json> extra;
        const char* fatherKey;
        json expected;
    };
    // A picture address is this base followed by the parent's key. Without an upload the field is
    // still sent, as an empty string and not as the bare base.
    const std::string cdn = faceCDNBase(false);
    const Case cases[] = {
        {"no parameters",
         std::nullopt,
         "f.jpg",
         {{"async", 0}, {"father_img_url", cdn + "f.jpg"}, {"mother_img_url", cdn + "m.jpg"}}},
        {"async overridden",
         json{{"async", 1}, {"baby_template_code", "white_girl_classic"}},
         "f.jpg",
         {{"async", 1},
          {"father_img_url", cdn + "f.jpg"},
          {"mother_img_url", cdn + "m.jpg"},
          {"baby_template_code", "white_girl_classic"}}},
        {"father without an upload",
         std::nullopt,
         nullptr,
         {{"async", 0}, {"father_img_url", ""}, {"mother_img_url", cdn + "m.jpg"}}},
    };
    for (const auto& c : cases) {
        // Clears what earlier rows sent, so that the count of 1 below belongs to this row alone.
        standIn->clearExchanges();
        AIBabyDataHelper helper;
        request(helper, c.extra, *parentWithKey("m.jpg"), *parentWithKey(c.fatherKey));
        const auto exchanges = standIn->exchanges();
        ASSERT_EQ(exchanges.size(), 1u) << c.name;
        // Compares the whole body, so an extra field fails the test just as a missing or wrong one
        // does.
        EXPECT_EQ(exchanges[0].verdict.bodyJSON, c.expected) << c.name;
    }
}

TEST_F(AIBabyDataHelperTest, ConnectionFailuresCarryTheirCodeInTheText) {
    // Runs for the whole test, as the second row takes its address from it. That row meets a live
    // server that drops the connection, whereas the first has no reachable network.
    babytest::DroppingServer dropping;
    struct Case {
        const char* name;
        std::string url;
        bool offline;
        const char* code;
    };
    const Case cases[] = {
        {"offline, the service unreachable", "http://baby-face.invalid", true, "Code=-1009"},
        {"dropped connection", dropping.baseURL(), false, "Code=-1005"},
    };
    for (const auto& c : cases) {
        // Only the offline row forces the link down, so the dropped connection is met with the
        // link state left alone.
        if (c.offline) {
            net::LinkState down;
            down.reachable = false;
            net::LinkMonitor::shared().setOverrideForTesting(down);
        }
        AIBabyDataHelper helper;
        helper.netWorkHelper->url = c.url;
        const auto [report, text] =
            request(helper, std::nullopt, *parentWithKey("m"), *parentWithKey("f")).got();
        // The link is put back up before the checks. A failing ASSERT leaves the test at once, and
        // the shared monitor would then stay down for later tests.
        net::LinkState up;
        up.reachable = true;
        net::LinkMonitor::shared().setOverrideForTesting(up);
        EXPECT_FALSE(report) << c.name;
        ASSERT_TRUE(text) << c.name;
        EXPECT_NE(text->find(c.code), std::string::npos) << c.name << ": " << *text;
    }
}

}  // namespace
