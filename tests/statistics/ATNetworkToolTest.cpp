/*
 * Sends batches of records through the upload tool to a local statistics server and checks the
 * request, the verdict on the reply, the retries and the failure notification. The fixture listens
 * for failures before a test sends anything, and send() turns the asynchronous completion into a
 * value the test can compare. A refusing reply is final at once, while a transport error is
 * retried before the batch fails. The last test goes one layer down, to the function that sends a
 * ready request with a given retry count, and uses a server of its own.
 */
#include "statistics/ATNetworkTool.h"

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/AT104Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATNetInterface.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using stattest::waitFor;
using testsupport::StatisticsAnswer;

// A line of 64 Base64 characters carries 48 bytes, so the 40-character mk with the JSON around it
// takes even one record past the first line break.
std::shared_ptr<ATModelProtocol> record104(const std::string& op) {
    return AT104Model::modelWithJsonStr(nlohmann::json{{"op", op}, {"mk", std::string(40, 'm')}}.dump());
}

// What one kUploadFailedNotificationKey delivery carried.
struct HeardFailure {
    nlohmann::json userInfo;
    ATModelList models;
    bool onMainThread = true;
};

class ATNetworkToolTest : public stattest::StatisticsServiceTest {
protected:
    void SetUp() override {
        StatisticsServiceTest::SetUp();
        failureObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kUploadFailedNotificationKey, [this](const foundation::Notification& notification) {
                HeardFailure heard{notification.userInfo, {}, foundation::RunLoop::isMainThread()};
                // If the notification gives no ATUploadFailure, models stays empty and the later
                // comparison with the batch fails.
                if (const auto* failure = ATUploadFailure::fromNotification(notification)) {
                    heard.models = failure->models;
                }
                // The notification is delivered off the main thread while the test reads the list
                // from its own, so both sides take the mutex.
                std::lock_guard lock(mutex_);
                failures_.push_back(std::move(heard));
            });
    }

    // Sends the batch and waits for the answer; none when no completion came.
    std::optional<bool> send(const ATModelList& models, double seconds = 15.0) {
        // Holds -1 until the completion runs, then 0 for refused or 1 for accepted. It is shared
        // because send() may give up and return first; a late completion must still have something
        // alive to write to.
        auto answer = std::make_shared<std::atomic<int>>(-1);
        auto onMain = std::make_shared<std::atomic<bool>>(true);
        ATNetworkTool::shareTool().postWithArray(models, [answer, onMain](bool accepted) {
            // Stored before the answer, because the waiting side goes on as soon as the answer is
            // no longer -1. In the other order it could still read the initial true and report the
            // wrong thread.
            onMain->store(foundation::RunLoop::isMainThread());
            answer->store(accepted ? 1 : 0);
        });
        if (!waitFor([&] { return answer->load() >= 0; }, seconds)) {
            return std::nullopt;
        }
        EXPECT_FALSE(onMain->load()) << "the answer comes on the session's queue";
        return answer->load() == 1;
    }

    // Hands out a copy, so callers can look through it without holding the lock.
    std::vector<HeardFailure> failures() {
        std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    std::mutex mutex_;
    std::vector<HeardFailure> failures_;
    foundation::ObserverToken failureObserver_;
};

TEST_F(ATNetworkToolTest, ABatchIsOnePostToTheStatisticsUrl) {
    const ATModelList batch{record104("one"), record104("two")};
    EXPECT_EQ(send(batch), true);

    ASSERT_EQ(server.batchCount(), 1u);
    EXPECT_TRUE(server.rejections().empty());
    const auto sent = server.batches().front();
    // The path ends in the whole second of sending. The clock is read again here, so the match
    // needs the fixture's time to stand still in between.
    EXPECT_EQ(sent.path, "/e/zentrova-ios/0123456789abcdef0123456789abcdef/" +
                             std::to_string(static_cast<long long>(foundation::nowSeconds())));
    EXPECT_EQ(stattest::opsOf(sent.records), (std::vector<std::string>{"one", "two"}));
    // The body is longer than one line of Base64: lines of exactly 64 characters joined by CR LF.
    const auto firstBreak = sent.body.find("\r\n");
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_EQ(firstBreak, 64u);
    // What was sent is each record's dictionary at the moment of sending.
    EXPECT_EQ(sent.records.at(0).value("ui", ""), stattest::kDeviceId);
    EXPECT_TRUE(failures().empty());
}

TEST_F(ATNetworkToolTest, EveryReplyDecidesAtOnceWithoutARetry) {
    struct Case {
        StatisticsAnswer answer;
        bool accepted;
        // The userInfo expected in the announced error, null where no reply JSON is attached. The
        // accepted case never compares it.
        nlohmann::json errorInfo;
    };
    const Case cases[] = {
        {StatisticsAnswer::Success, true, nullptr},
        {StatisticsAnswer::Fail, false, {{"sc", "FAIL"}}},
        {StatisticsAnswer::ServerError, false, nullptr},
        {StatisticsAnswer::NotJson, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The server and the failure list live through all the cases, so each case is judged by
        // the difference it makes and not by the totals.
        const std::size_t requestsBefore = server.requestCount();
        const std::size_t failuresBefore = failures().size();
        const ATModelList batch{record104("x")};
        server.script({c.answer});
        EXPECT_EQ(send(batch), c.accepted);
        EXPECT_EQ(server.requestCount(), requestsBefore + 1);
        // Read without waiting again: the test relies on the failure being announced before the
        // completion answers send().
        const auto heard = failures();
        if (c.accepted) {
            EXPECT_EQ(heard.size(), failuresBefore);
            continue;
        }
        ASSERT_EQ(heard.size(), failuresBefore + 1);
        const auto& failure = heard.back();
        EXPECT_FALSE(failure.onMainThread);
        // Equality of shared pointers compares addresses, so this asks for the very record objects
        // that were sent, not for equal copies.
        EXPECT_EQ(failure.models, batch);
        ASSERT_EQ(failure.userInfo.at("models").size(), 1u);
        EXPECT_EQ(failure.userInfo.at("models").at(0).value("op", ""), "x");
        const auto error = ATError::fromJson(failure.userInfo.at("error"));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->domain, "com.corvane.StatisticSdk.ErrorDomain");
        EXPECT_EQ(error->code, 101);
        EXPECT_EQ(error->userInfo, c.errorInfo);
    }
}

// Shapes of body that the local service never sends: only the text "SUCCESS" under "sc" of an
// object accepts, and whatever JSON came is kept for the failure's error.
TEST(ATNetworkToolReply, OnlyAnObjectWithScSuccessIsAccepted) {
    struct Case {
        std::optional<std::string> body;
        bool accepted;
        std::optional<nlohmann::json> reply;
    };
    // {"sc":"success"} parses and is kept as the reply, but fails the case-sensitive match. The
    // cut text {"sc": does not parse, so it leaves no reply, just like an empty or an absent body.
    const Case cases[] = {
        {R"({"sc":"SUCCESS","n":1})", true, nlohmann::json{{"sc", "SUCCESS"}, {"n", 1}}},
        {R"({"sc":"success"})", false, nlohmann::json{{"sc", "success"}}},
        {R"({"sc":1})", false, nlohmann::json{{"sc", 1}}},
        {R"(["SUCCESS"])", false, nlohmann::json::array({"SUCCESS"})},
        {R"("SUCCESS")", false, nlohmann::json("SUCCESS")},
        {"{\"sc\":", false, std::nullopt},
        {"", false, std::nullopt},
        {std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.value_or("(no body)"));
        const auto judged = ATNetworkTool::judgeReply(
            c.body ? std::optional<Bytes>(Bytes(c.body->begin(), c.body->end())) : std::nullopt);
        EXPECT_EQ(judged.accepted, c.accepted);
        EXPECT_EQ(judged.reply, c.reply);
    }
}

// An event text that is not well-formed UTF-8 (a feature cut a name in the middle of a character)
// goes out with the replacement character; when its batch fails, the failure is announced like any
// other instead of ending the process on the transport's thread.
TEST_F(ATNetworkToolTest, AFailedBatchWithIllFormedTextIsAnnouncedLikeAnyOther) {
    ATUserActionCreator builder({});
    builder.clearData();
    // E2 opens a three-byte character and only 82 follows, so the text ends inside that character.
    builder.operateCode("cut").remark("name \xE2\x82");
    const ATModelList batch{AT104Model::createModel(builder)->mutableCopy()};
    server.script({StatisticsAnswer::Fail});
    EXPECT_EQ(send(batch), false);
    ASSERT_EQ(server.batchCount(), 1u);
    // EF BF BD is U+FFFD in UTF-8; a single one stands for both leftover bytes.
    EXPECT_EQ(server.batches().front().records.at(0).value("mk", ""), "name \xEF\xBF\xBD");
    const auto heard = failures();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].models, batch);
    ASSERT_EQ(heard[0].userInfo.at("models").size(), 1u);
    EXPECT_EQ(heard[0].userInfo.at("models").at(0).value("op", ""), "cut");
    EXPECT_EQ(heard[0].userInfo.at("models").at(0).value("mk", ""), "name \xEF\xBF\xBD");
}

TEST_F(ATNetworkToolTest, TransportErrorsAreRetriedThreeTimes) {
    // Three drops use up the first send and two retries; the third retry is the fourth request and
    // gets the server's default answer.
    server.script({StatisticsAnswer::Drop, StatisticsAnswer::Drop, StatisticsAnswer::Drop});
    EXPECT_EQ(send({record104("after three")}), true);
    EXPECT_EQ(server.requestCount(), 4u);
    EXPECT_TRUE(failures().empty());

    // With four drops the third retry fails too. The count goes from 4 to 8, and the error now
    // names the transport's domain and code instead of the library's own.
    server.script(std::vector<StatisticsAnswer>(4, StatisticsAnswer::Drop));
    EXPECT_EQ(send({record104("after four")}), false);
    EXPECT_EQ(server.requestCount(), 8u);
    const auto heard = failures();
    ASSERT_EQ(heard.size(), 1u);
    const auto error = ATError::fromJson(heard[0].userInfo.at("error"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "NSURLErrorDomain");
    EXPECT_EQ(error->code, static_cast<int>(net::ErrorCode::networkConnectionLost));
}

TEST_F(ATNetworkToolTest, ATimeOutIsATransportError) {
    // Keeps the test short: four timeouts of 0.2 seconds take about 0.8 seconds, well inside the
    // 15 seconds that send() waits.
    ATNetInterface::setTimeoutIntervalForTesting(0.2);
    server.script(std::vector<StatisticsAnswer>(4, StatisticsAnswer::Stall));
    EXPECT_EQ(send({record104("slow")}), false);
    EXPECT_EQ(server.requestCount(), 4u);
    server.releaseStalled();
    const auto error = ATError::fromJson(failures().at(0).userInfo.at("error"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, static_cast<int>(net::ErrorCode::timedOut));
}

TEST_F(ATNetworkToolTest, AnEmptyBatchSendsNothingAndNeverAnswers) {
    // Here none is the expected result: no completion came within 0.3 seconds. Code that waits for
    // an answer must therefore not post an empty batch.
    EXPECT_EQ(send({}, 0.3), std::nullopt);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(failures().empty());
}

// Without its key the body cannot be enciphered; sending it empty could have the service answer
// SUCCESS for records it never got, so the batch fails without a request.
TEST_F(ATNetworkToolTest, ABodyThatCannotBeEncipheredFailsTheBatchUnsent) {
    writeSettings("{}");
    EXPECT_EQ(send({record104("kept")}), false);
    EXPECT_EQ(server.requestCount(), 0u);
    const auto heard = failures();
    ASSERT_EQ(heard.size(), 1u);
    const auto error = ATError::fromJson(heard[0].userInfo.at("error"));
    ASSERT_TRUE(error.has_value());
    // A refusing reply also gives code 101, so the msg is what tells the two failures apart.
    EXPECT_EQ(error->code, 101);
    EXPECT_EQ(error->userInfo, (nlohmann::json{{"msg", "body not enciphered"}}));
}

TEST_F(ATNetworkToolTest, TheLogShowsTheRequestWithoutTheProductKey) {
    captureLog();
    EXPECT_EQ(send({record104("logged")}), true);
    const std::string seconds = std::to_string(static_cast<long long>(foundation::nowSeconds()));
    EXPECT_EQ(countLog("请求类型：type = AT104Model"), 1u);
    EXPECT_EQ(countLog("请求url：urlStr = " + server.baseURL() + "/zentrova-ios/********/" + seconds), 1u);
    EXPECT_EQ(countLog("请求参数：bodyStr = [{"), 1u);
    EXPECT_EQ(countLog(R"(请求结果：data = {"sc":"SUCCESS"})"), 1u);
    // Searches the whole captured log, so the key may not slip out through any other line than the
    // masked URL either.
    EXPECT_EQ(countLog(server.options().productKey), 0u);
}

TEST_F(ATNetworkToolTest, AReadyRequestIsRetriedAndThenReportsRetryFail) {
    testsupport::LocalHttpServer peer;
    std::atomic<int> drops{0};
    peer.on("POST", "/ISO1818002", [&](const testsupport::RecordedRequest&, httplib::Response& response) {
        // fetch_sub returns the value from before the subtraction. With drops at 2, the first two
        // requests see 2 and 1 and are dropped, and the third sees 0 and is answered; going below
        // zero later does no harm.
        if (drops.fetch_sub(1) > 0) {
            // Promises 16 bytes and then refuses to provide them, so the connection breaks inside
            // the reply and the client sees a transport error, not an HTTP status.
            response.set_content_provider(16, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.set_content("answered", "text/plain");
    });
    struct Case {
        int dropsFirst;
        int retryCount;
        std::size_t sends;
        std::optional<std::string> data;
    };
    // In {2, 1, 2} both the first send and the only retry are dropped, so no data comes. In {2, 2,
    // 3} the second retry is answered. A count of -1 sends nothing at all and still completes,
    // with the same error.
    const Case cases[] = {
        // A count of n sends at most n + 1 times.
        {1, 0, 1, std::nullopt}, {2, 1, 2, std::nullopt}, {5, -1, 0, std::nullopt},
        {2, 2, 3, "answered"},   {0, 0, 1, "answered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retryCount);
        peer.clearRequests();
        drops = c.dropsFirst;
        net::URLRequest request(*net::URL::parse(peer.url("/ISO1818002")));
        request.setHTTPMethod("POST");
        request.setHTTPBody(Bytes{'{', '}'});
        std::atomic<bool> done{false};
        std::optional<Bytes> data;
        std::optional<ATError> error;
        ATNetInterface::requestWithRequest(request, c.retryCount,
                                           [&](std::optional<Bytes> d, std::optional<ATError> e) {
                                               data = std::move(d);
                                               error = std::move(e);
                                               // Set last, since the waiting thread reads data and
                                               // error without a lock once it sees this flag.
                                               done = true;
                                           });
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
        EXPECT_EQ(peer.requestCount(), c.sends);
        if (c.data) {
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(std::string(data->begin(), data->end()), *c.data);
            EXPECT_FALSE(error.has_value());
        } else {
            EXPECT_FALSE(data.has_value());
            ASSERT_TRUE(error.has_value());
            // At this layer the transport's own error is not passed on; the caller learns only
            // that the retries are used up.
            EXPECT_EQ(error->domain, "com.corvane.StatisticSdk.ErrorDomain");
            EXPECT_EQ(error->code, 101);
            EXPECT_EQ(error->userInfo.value("NSLocalizedDescription", ""), "retry fail");
        }
    }
}

}  // namespace
