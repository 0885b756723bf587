// The similarity request: how a reply becomes the picture's address or an error text, and two
// requests through one helper, five seconds apart, each signed over its own body.

#include "Classes/Facial/BabySimilar/Logic/BabySimilarDataHelper.h"

#include <mutex>

#include <gtest/gtest.h>

#include "tests/support/core/SignedServicesTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

struct Got {
    std::optional<std::string> url;
    std::optional<std::string> error;
    int calls = 0;
};

// Filled on the URL session's queue, read on the test's thread.
class Recorder {
public:
    BabySimilarDataHelper::Completion completion() {
        // The closure keeps a plain pointer to this Recorder, which therefore has to outlive the
        // request it is passed to.
        return [this](const std::optional<std::string>& url, const std::optional<std::string>& error) {
            std::lock_guard lock(mutex_);
            got_.url = url;
            got_.error = error;
            ++got_.calls;
        };
    }
    [[nodiscard]] Got got() const {
        // Copies under the lock, so that url, error and calls all belong to the same completion.
        std::lock_guard lock(mutex_);
        return got_;
    }

private:
    mutable std::mutex mutex_;
    Got got_;
};

TEST(BabySimilarReplyTest, ReplyRules) {
    struct Case {
        const char* name;
        json reply;
        std::optional<RequestError> error;
        std::optional<std::string> url;
        std::optional<std::string> text;
    };
    // In these rows {} is an absent value and "" a present, empty one. An error code turns into
    // its decimal text, 1003 into "1003". A result_url of 7 counts as no address, which leaves the
    // text "nil", while an error from the executor is reported by its own description.
    const Case cases[] = {
        {"result address", {{"data", {{"result_url", "http://r/1.jpg"}}}}, {}, "http://r/1.jpg", {}},
        {"empty result address is still an address", {{"data", {{"result_url", ""}}}}, {}, "", {}},
        {"error code", {{"error_code", 1003}}, {}, {}, "1003"},
        {"address that is no text, and no error", {{"data", {{"result_url", 7}}}}, {}, {}, "nil"},
        {"neither key", json::object(), {}, {}, "nil"},
        {"executor's own error",
         json::object(),
         RequestError(NetworkError{0}),
         {},
         "Optional(NetworkError(errno: 0))"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        BabySimilarDataHelper::handleReply(c.reply, c.error, recorder.completion());
        // Read without waiting: handleReply() has to call the completion before it returns.
        const Got got = recorder.got();
        EXPECT_EQ(got.calls, 1) << c.name;
        EXPECT_EQ(got.url, c.url) << c.name;
        EXPECT_EQ(got.error, c.text) << c.name;
    }
}

class BabySimilarDataHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }
};

// A parent with nothing but an uploaded picture's key and etag; the key is what the address in the
// request body ends with.
std::shared_ptr<FaceInfoModel> parentWithKey(const char* key) {
    auto model = std::make_shared<FaceInfoModel>(json::object());
    model->imageInfoModel =
        std::make_shared<S3ImageInfoModel>(S3ImageInfoModel::initWithDict({{"key", key}, {"etag", "e"}}));
    return model;
}

TEST_F(BabySimilarDataHelperTest, RequestsFiveSecondsApartCarryTheirOwnBodyAndSignature) {
    services::ScriptedReply reply;
    reply.json = json{{"data", {{"result_url", "http://r/x.jpg"}}}};
    // The one scripted reply has to serve both requests.
    reply.times = -1;
    standIn->script(kPath, reply);
    BabySimilarDataHelper helper;
    const auto father = parentWithKey("f.jpg");
    const auto mother = parentWithKey("m.jpg");
    Recorder first;
    Recorder second;
    // The mother goes before the father. Both are FaceInfoModel, so swapped arguments would still
    // compile; the father_img_url check below would catch them.
    helper.request(json{{"apperance_slider", "0.3"}, {"baby_template_code", "similar_white_girl"}}, *mother,
                   *father, first.completion());
    // The clock may move only after the first request is through, or that request could be built
    // with the later time.
    waitFor([&] { return first.got().calls == 1; });
    time.advance(5);
    helper.request(json{{"apperance_slider", "0.5"}, {"baby_template_code", "similar_white_girl"}}, *mother,
                   *father, second.completion());
    waitFor([&] { return second.got().calls == 1; });
    EXPECT_EQ(first.got().url, "http://r/x.jpg");
    EXPECT_EQ(second.got().url, "http://r/x.jpg");

    const auto exchanges = standIn->exchanges();
    ASSERT_EQ(exchanges.size(), 2u);
    const char* sliders[] = {"0.3", "0.5"};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& verdict = exchanges[i].verdict;
        EXPECT_EQ(verdict.status, 200) << verdict.reason;
        ASSERT_TRUE(verdict.bodyJSON);
        EXPECT_EQ((*verdict.bodyJSON)["apperance_slider"], sliders[i]);
        // Not among the parameters passed in above: the helper adds it to the body itself.
        EXPECT_EQ((*verdict.bodyJSON)["async"], 0);
        EXPECT_TRUE((*verdict.bodyJSON)["father_img_url"].get<std::string>().ends_with("f.jpg"));
    }
    // The bodies differ in the slider and the times by five seconds, so a helper that reused its
    // first request's query or signature would fail here.
    EXPECT_NE(exchanges[0].request.header("X-Signature"), exchanges[1].request.header("X-Signature"));
    EXPECT_NE(exchanges[0].request.rawQuery(), exchanges[1].request.rawQuery());
}

}  // namespace
