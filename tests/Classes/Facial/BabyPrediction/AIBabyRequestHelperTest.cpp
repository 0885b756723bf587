// The baby features' face-service sender against the services' stand-in: what is sent and signed
// for a body, and what the caller gets for each kind of reply.

#include "Classes/Facial/BabyPrediction/Logic/AIBabyRequestHelper.h"

#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "platform/net/URLSession.h"
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

class AIBabyRequestHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    // Returns after the callback has recorded, so a caller may read got() or the exchanges at
    // once. The recorder stays owned by the fixture; callers must not delete it.
    babytest::DictionaryRecorder* send(AIBabyRequestHelper& helper, json body) {
        // A fresh recorder per call keeps an earlier send's done() from ending this wait too soon.
        recorders.push_back(std::make_unique<babytest::DictionaryRecorder>());
        // The raw pointer survives growth of the vector, because reallocation moves the
        // unique_ptrs and not the recorders behind them.
        auto* recorder = recorders.back().get();
        helper.sendRequest(std::move(body), kPath,
                           [recorder](const json& dictionary, const std::optional<RequestError>& error) {
                               recorder->record(dictionary, error);
                           });
        waitFor([&] { return recorder->done(); });
        return recorder;
    }

    std::vector<std::unique_ptr<babytest::DictionaryRecorder>> recorders;
};

TEST_F(AIBabyRequestHelperTest, BodyIsSentAsItIsSigned) {
    struct Case {
        const char* name;
        json body;
        std::string sentBody;
    };
    // Expected bodies are compact JSON with sorted keys, compared as text. Plain dump() would
    // write the NaN as null; that row expects no bytes at all, with a signature that matches them.
    const Case cases[] = {
        {"empty body", json::object(), "{}"},
        {"parents", {{"async", 0}, {"father_img_url", "f"}}, R"({"async":0,"father_img_url":"f"})"},
        {"a value JSON cannot carry", {{"ratio", std::numeric_limits<double>::quiet_NaN()}}, ""},
    };
    for (const auto& c : cases) {
        // Without this, at(0) below would still read the first row's exchange in later rows.
        standIn->clearExchanges();
        AIBabyRequestHelper helper;
        send(helper, c.body);
        const auto exchange = standIn->exchanges().at(0);
        // The stand-in recomputes the signature over what arrived: a 200 means sent = signed.
        EXPECT_NE(exchange.status, 401) << c.name << ": " << exchange.verdict.reason;
        EXPECT_EQ(exchange.request.body, c.sentBody) << c.name;
        EXPECT_EQ(exchange.request.rawParameter("timestamp"), "1767225600") << c.name;
        EXPECT_EQ(exchange.request.header("X-Crypto"), "des") << c.name;
    }
}

TEST_F(AIBabyRequestHelperTest, RepliesThatAreNoObjectReadAsEmptyWithoutError) {
    struct Case {
        const char* name;
        int status;
        std::string raw;
        json expected;
    };
    // In the first five rows the bytes parse to a non-object, break off, or are empty, and all
    // five come out as {} with no error.
    const Case cases[] = {
        {"array", 200, "[1,2]", json::object()},
        {"bare number", 200, "3", json::object()},
        {"bare text", 200, "\"ok\"", json::object()},
        {"malformed", 200, "{\"data\":", json::object()},
        {"no bytes", 200, "", json::object()},
        // The status is not looked at: an error page's object reaches the caller.
        {"HTTP 500 with an object", 500, R"({"error_code":5000})", json{{"error_code", 5000}}},
    };
    for (const auto& c : cases) {
        services::ScriptedReply reply;
        reply.status = c.status;
        reply.rawBody = c.raw;
        standIn->script(kPath, reply);
        AIBabyRequestHelper helper;
        const auto [dictionary, error] = send(helper, json::object())->got();
        EXPECT_EQ(dictionary, c.expected) << c.name;
        EXPECT_FALSE(error.has_value()) << c.name;
    }
}

TEST_F(AIBabyRequestHelperTest, UnparsableBaseAddressCompletesAtOnceOnTheCallingThread) {
    AIBabyRequestHelper helper;
    helper.url = "::not an address";
    babytest::DictionaryRecorder recorder;
    helper.sendRequest(json::object(), kPath,
                       [&](const json& dictionary, const std::optional<RequestError>& error) {
                           recorder.record(dictionary, error);
                       });
    // There is no waitFor before this check: that is what proves the completion happened inside
    // sendRequest.
    ASSERT_TRUE(recorder.done());
    // A quick worker thread could also have finished by now; comparing thread ids rules that out.
    EXPECT_EQ(recorder.thread(), std::this_thread::get_id());
    const auto [dictionary, error] = recorder.got();
    EXPECT_EQ(dictionary, json::object());
    // Stops the test before std::get below, which would throw on an error of another kind.
    ASSERT_TRUE(error && std::holds_alternative<NetworkError>(*error));
    EXPECT_EQ(std::get<NetworkError>(*error).errno_, 0);
    EXPECT_EQ(standIn->exchangeCount(), 0u);
}

TEST_F(AIBabyRequestHelperTest, RequestLeavesWithTheFortySecondTimeOut) {
    std::vector<double> timeouts;
    // Guards timeouts, since the observer may be called on a thread other than the test's.
    std::mutex mutex;
    net::URLSession::shared().setSendObserverForTesting([&](const net::URLRequest&, double timeout) {
        std::lock_guard lock(mutex);
        timeouts.push_back(timeout);
    });
    AIBabyRequestHelper helper;
    send(helper, json::object());
    // The session is shared by the whole process and the observer refers to locals, so it must
    // come off before they go out of scope.
    net::URLSession::shared().setSendObserverForTesting(nullptr);
    std::lock_guard lock(mutex);
    // Comparing the whole vector also checks that exactly one request left.
    EXPECT_EQ(timeouts, std::vector<double>{40.0});
}

TEST_F(AIBabyRequestHelperTest, BodyScriptAnswersOnlyTheMatchingRequests) {
    services::ScriptedReply failing;
    failing.json = json{{"error_code", 1003}};
    standIn->scriptForBody(kPath, "apperance_slider", "0.5", failing);
    services::ScriptedReply plain;
    plain.json = json{{"data", {{"result_url", "http://r.test/ok.jpg"}}}};
    standIn->script(kPath, plain);

    struct Case {
        json body;
        json expected;
    };
    // The match is on text: "0.5" gets the error reply, while "0.3", the number 0.5 and a missing
    // field fall through to the plain one.
    const Case cases[] = {
        {{{"apperance_slider", "0.5"}}, {{"error_code", 1003}}},
        {{{"apperance_slider", "0.3"}}, {{"data", {{"result_url", "http://r.test/ok.jpg"}}}}},
        {{{"apperance_slider", 0.5}}, {{"data", {{"result_url", "http://r.test/ok.jpg"}}}}},
        {json::object(), {{"data", {{"result_url", "http://r.test/ok.jpg"}}}}},
    };
    for (const auto& c : cases) {
        AIBabyRequestHelper helper;
        EXPECT_EQ(std::get<0>(send(helper, c.body)->got()), c.expected) << c.body.dump();
    }
}

TEST_F(AIBabyRequestHelperTest, ConcurrentSendersNeverMixOneBodyIntoAnothersSignature) {
    // One helper serves all six threads, so any signing state kept in it would be open to a
    // neighbour's body.
    AIBabyRequestHelper helper;
    std::vector<std::unique_ptr<babytest::DictionaryRecorder>> got(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
        got[i] = std::make_unique<babytest::DictionaryRecorder>();
        // The index is captured by value, as the loop changes i while the threads run.
        threads.emplace_back([&, i] {
            helper.sendRequest(
                {{"apperance_slider", std::to_string(i)}}, kPath,
                [recorder = got[i].get()](const json& d, const std::optional<RequestError>& e) {
                    recorder->record(d, e);
                });
        });
    }
    // Joining covers the calls to sendRequest; the replies may still be under way, hence the wait
    // below.
    for (auto& thread : threads) {
        thread.join();
    }
    waitFor([&] { return std::all_of(got.begin(), got.end(), [](const auto& r) { return r->done(); }); });
    for (const auto& exchange : standIn->exchanges()) {
        EXPECT_NE(exchange.status, 401) << exchange.request.body;
    }
    // The loop above would pass with a request lost, so the count is checked as well.
    EXPECT_EQ(standIn->exchangeCount(kPath), got.size());
}

}  // namespace
