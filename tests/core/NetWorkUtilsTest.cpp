/*
 * Drives NetWorkUtils against a local HTTP server and checks what is sent, how often, and what the
 * completions receive. The server records requests that arrive, while an observer on the shared
 * session records each send, so attempts that reach no server are counted too. Completions may run
 * off the main thread, so results cross over under a mutex or in atomics while the test runs the
 * main loop and waits for them.
 */
#include "core/NetWorkUtils.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LocalHttpServer.h"

using foundation::RunLoop;
using testsupport::LocalHttpServer;
using testsupport::RecordedRequest;

namespace {

// One raw completion's arguments and where it ran.
struct RawOutcome {
    // Guards the fields the completion writes. Once finished() has returned true under this lock,
    // a test may read them directly, because the completion set them all in the same locked
    // section.
    std::mutex mutex;
    bool done = false;
    int calls = 0;
    int status = 0;
    std::optional<std::string> httpVersion;
    std::size_t headerCount = 0;
    std::optional<std::string> url;
    std::optional<Bytes> data;
    std::optional<RequestError> error;
    bool ranOnMainThread = false;
    // Kept only to compare identity with the session's delegate queue; it owns nothing.
    foundation::DispatchQueue* queue = nullptr;

    bool finished() {
        std::lock_guard lock(mutex);
        return done;
    }
};

NetWorkUtils::RawCompletion recordInto(const std::shared_ptr<RawOutcome>& outcome) {
    // The closure holds a shared_ptr, so the outcome stays alive for a late completion even if the
    // test has already given up waiting.
    return [outcome](const net::HTTPURLResponse& response, std::optional<Bytes> data,
                     std::optional<RequestError> error) {
        std::lock_guard lock(outcome->mutex);
        outcome->status = response.statusCode();
        outcome->httpVersion = response.httpVersion();
        outcome->headerCount = response.allHeaderFields().size();
        // A response without a URL leaves the field as nullopt, which a test can tell from an
        // empty address.
        if (response.url()) {
            outcome->url = response.url()->absoluteString();
        }
        outcome->data = std::move(data);
        outcome->error = std::move(error);
        outcome->ranOnMainThread = RunLoop::isMainThread();
        outcome->queue = foundation::DispatchQueue::current();
        outcome->done = true;
        ++outcome->calls;
    };
}

std::optional<net::ErrorCode> transportCode(const std::optional<RequestError>& error) {
    // RequestError is a variant. No error and an error of the other kind, NetworkError, both give
    // nullopt, so comparing the result with a code also proves that the failure came from the
    // transport.
    if (error && std::holds_alternative<net::Error>(*error)) {
        return std::get<net::Error>(*error).code();
    }
    return std::nullopt;
}

class NetWorkUtilsTest : public ::testing::Test {
protected:
    NetWorkUtilsTest() {
        // The session is shared by the whole process, so the observer also sees requests made deep
        // inside NetWorkUtils. It locks because a retry may be sent from a thread other than the
        // test's.
        net::URLSession::shared().setSendObserverForTesting(
            [this](const net::URLRequest& request, double timeout) {
                std::lock_guard lock(sentMutex);
                sentTimeouts.push_back(timeout);
                sentMethods.push_back(request.httpMethod());
            });
    }
    // The destructor body runs before the members are destroyed, so the observer, which captures
    // this, is detached while the mutex and vectors still exist.
    ~NetWorkUtilsTest() override { net::URLSession::shared().setSendObserverForTesting(nullptr); }

    // Keeps the main loop running while it waits and returns false if the limit passes first,
    // which is why callers wrap it in ASSERT_TRUE. The predicate has to take whatever lock its
    // data needs.
    bool waitFor(const std::function<bool()>& predicate) { return RunLoop::main().runUntil(predicate, 10.0); }
    std::size_t sentCount() {
        std::lock_guard lock(sentMutex);
        return sentTimeouts.size();
    }

    testsupport::TempHome home;
    LocalHttpServer server;
    std::mutex sentMutex;
    std::vector<double> sentTimeouts;
    std::vector<std::string> sentMethods;
};

TEST_F(NetWorkUtilsTest, HttpMethodRawValues) {
    EXPECT_EQ(rawValue(HttpMethod::GET), "GET");
    EXPECT_EQ(rawValue(HttpMethod::POST), "POST");
}

TEST_F(NetWorkUtilsTest, RequestsLeaveWithFortySecondsAndTheProtocolCachePolicy) {
    const NetWorkUtils::HeaderMap headers{{"Content-Type", "application/json"}, {"X-Signature", "abc"}};
    // makeRequest only builds the request, so its timeout, headers and body can be inspected
    // without a server.
    auto post = NetWorkUtils::makeRequest("https://svc.example/api/v1/quiz/fetch?requestTime=1",
                                          HttpMethod::POST, headers, std::string("{\"a\":1}"));
    ASSERT_TRUE(post);
    EXPECT_EQ(post->timeoutInterval(), 40.0);
    EXPECT_EQ(post->cachePolicy(), net::URLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(post->httpMethod(), "POST");
    EXPECT_EQ(post->allHTTPHeaderFields().size(), 2u);
    // The header was set as "X-Signature"; finding it in lower case shows that field names are
    // matched without regard to case.
    EXPECT_EQ(post->valueForHTTPHeaderField("x-signature"), "abc");
    EXPECT_EQ(post->httpBody(), foundation::bytesFromString("{\"a\":1}"));
    EXPECT_EQ(post->url().query(), "requestTime=1");

    auto emptyBody =
        NetWorkUtils::makeRequest("https://svc.example/x", HttpMethod::POST, std::nullopt, std::string());
    ASSERT_TRUE(emptyBody);
    EXPECT_TRUE(emptyBody->allHTTPHeaderFields().empty());
    // An empty string and nullopt are different bodies: the first gives a body of zero bytes, the
    // second gives no body at all.
    ASSERT_TRUE(emptyBody->httpBody());
    EXPECT_TRUE(emptyBody->httpBody()->empty());

    auto noBody =
        NetWorkUtils::makeRequest("https://svc.example/x", HttpMethod::POST, std::nullopt, std::nullopt);
    EXPECT_FALSE(noBody->httpBody());

    auto get =
        NetWorkUtils::makeRequest("https://svc.example/x", HttpMethod::GET, std::nullopt, std::string("b"));
    EXPECT_EQ(get->httpMethod(), "GET");
    EXPECT_FALSE(get->httpBody()) << "GET never carries a body";

    // Text that doesn't parse as a URL gives no request, so callers must test the result before
    // using it.
    EXPECT_FALSE(NetWorkUtils::makeRequest("not a url", HttpMethod::GET, std::nullopt, std::nullopt));
}

TEST_F(NetWorkUtilsTest, PostRoundTripOnTheSharedSessionsQueue) {
    server.on("POST", "/api/v1/quiz/fetch", [](const RecordedRequest& request, httplib::Response& response) {
        response.status = 200;
        response.set_content("reply:" + request.body, "text/plain");
    });
    auto outcome = std::make_shared<RawOutcome>();
    // POST returns before the reply is in, so nothing may be checked until the completion has set
    // done.
    NetWorkUtils::POST(server.url("/api/v1/quiz/fetch?requestTime=17"),
                       NetWorkUtils::HeaderMap{{"Content-Type", "application/json"}, {"X-Signature", "s1g"}},
                       std::string("ciphertext=="), recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome->finished(); }));

    EXPECT_EQ(outcome->status, 200);
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(outcome->data, foundation::bytesFromString("reply:ciphertext=="));
    EXPECT_FALSE(outcome->ranOnMainThread);
    // Being off the main thread isn't enough: the completion must run on the session's own
    // delegate queue, so callers that touch main-thread state have to switch queues themselves.
    EXPECT_EQ(outcome->queue, net::URLSession::shared().delegateQueue().get());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The handler was registered under the path alone, while the recorded target still carries the
    // query, unchanged.
    EXPECT_EQ(requests[0].target, "/api/v1/quiz/fetch?requestTime=17");
    EXPECT_EQ(requests[0].header("X-Signature"), "s1g");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, "ciphertext==");
    std::lock_guard lock(sentMutex);
    // A single entry proves two things at once: POST uses the 40 second timeout, and it sent the
    // request once.
    EXPECT_EQ(sentTimeouts, (std::vector<double>{40.0}));
}

TEST_F(NetWorkUtilsTest, NonSuccessStatusPassesThroughAndPostIsNeverResent) {
    server.reply("POST", "/fail", 500, "oops");
    auto outcome = std::make_shared<RawOutcome>();
    // With a nullopt for both headers and body, POST must still send a valid request.
    NetWorkUtils::POST(server.url("/fail"), std::nullopt, std::nullopt, recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome->finished(); }));

    EXPECT_EQ(outcome->status, 500);
    // A 500 is a complete HTTP reply, so it arrives as a status with no error; callers have to
    // check the status themselves.
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(server.requestCount("/fail"), 1u);
    // Both counts are needed: the server sees what arrived, the observer also sees a resend that
    // got lost on the way.
    EXPECT_EQ(sentCount(), 1u);
}

TEST_F(NetWorkUtilsTest, TransportFailureArrivesAsStatusMinus200) {
    // Nothing listens on this port, so the connection is refused and no HTTP response ever exists.
    const int port = testsupport::unusedLocalPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/v1/hand/identity";
    auto outcome = std::make_shared<RawOutcome>();
    NetWorkUtils::POST(url, std::nullopt, std::string("{}"), recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome->finished(); }));

    // In place of a missing response the completion gets a made-up one: status -200, no version,
    // no headers, but still the address that was asked for. The real cause is in the error.
    EXPECT_EQ(outcome->status, -200);
    EXPECT_FALSE(outcome->data);
    EXPECT_FALSE(outcome->httpVersion);
    EXPECT_EQ(outcome->headerCount, 0u);
    EXPECT_EQ(outcome->url, url);
    EXPECT_EQ(transportCode(outcome->error), net::ErrorCode::cannotConnectToHost);
    EXPECT_FALSE(outcome->ranOnMainThread);
}

TEST_F(NetWorkUtilsTest, UnparsableURLIsReportedAtOnceWithoutTraffic) {
    auto raw = std::make_shared<RawOutcome>();
    // The space in the host makes the address unparsable. The completion then runs inside the POST
    // call itself, so a caller must not hold a lock that its completion also takes.
    NetWorkUtils::POST("http://exa mple.com/api", NetWorkUtils::HeaderMap{{"A", "b"}}, std::string("x"),
                       recordInto(raw));
    ASSERT_TRUE(raw->finished()) << "called before POST returns";
    EXPECT_EQ(raw->status, 0);
    EXPECT_FALSE(raw->data);
    ASSERT_TRUE(raw->error);
    ASSERT_TRUE(std::holds_alternative<NetworkError>(*raw->error));
    // Status 0 with a NetworkError whose errno_ is 0 marks an address that couldn't be used, as
    // opposed to -200 for a failed transport.
    EXPECT_EQ(std::get<NetworkError>(*raw->error).errno_, 0);

    bool dictionaryCalled = false;
    // Capturing locals by reference without a lock is fine in this test, since the completion has
    // run by the time POST returns.
    NetWorkUtils::POST("", std::nullopt, std::nullopt,
                       [&](const nlohmann::json& dictionary, std::optional<RequestError> error) {
                           dictionaryCalled = true;
                           EXPECT_EQ(dictionary, nlohmann::json::object());
                           ASSERT_TRUE(error);
                           EXPECT_EQ(std::get<NetworkError>(*error).errno_, 0);
                       });
    EXPECT_TRUE(dictionaryCalled);

    int attempts = 0;
    std::vector<int> failures;
    // The handler pair is first the check that accepts or rejects a reply, then the report of
    // final failure. For an unparsable address the check is skipped and the report comes once,
    // with 0, without using up any retries.
    NetWorkUtils::GET(
        "%%", std::nullopt, 0,
        {[&](const net::HTTPURLResponse&, const std::optional<Bytes>&, const std::optional<RequestError>&) {
             ++attempts;
             return false;
         },
         [&](int status) { failures.push_back(status); }});
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(failures, (std::vector<int>{0}));

    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetWorkUtilsTest, DictionaryFormParsesAnObjectReplyOrGivesAnEmptyOne) {
    struct Case {
        std::string body;
        int status;
        nlohmann::json expected;
    };
    // Only a JSON object is passed on, whatever the status, as the 500 row shows. Arrays, bare
    // strings, broken text and an empty reply all become an empty object with no error, so an
    // empty dictionary alone doesn't tell a caller what went wrong.
    const Case cases[] = {
        {R"({"code":0,"data":{"url":"u"}})", 200, {{"code", 0}, {"data", {{"url", "u"}}}}},
        {R"({"code":1001})", 500, {{"code", 1001}}},
        {R"([1,2])", 200, nlohmann::json::object()},
        {R"("fragment")", 200, nlohmann::json::object()},
        {"not json", 200, nlohmann::json::object()},
        {"", 200, nlohmann::json::object()},
    };
    for (const auto& c : cases) {
        server.reply("POST", "/api/public/v1/graphics/face_aging", c.status, c.body, "application/json");
        std::mutex mutex;
        std::optional<nlohmann::json> received;
        // Starts as true so that the check below passes only if the completion really reported no
        // error.
        bool hadError = true;
        NetWorkUtils::POST(server.url("/api/public/v1/graphics/face_aging"), std::nullopt, std::string("{}"),
                           [&](const nlohmann::json& dictionary, std::optional<RequestError> error) {
                               std::lock_guard lock(mutex);
                               received = dictionary;
                               hadError = error.has_value();
                           });
        // The predicate locks on its own, and the lock is free again between polls, so the
        // completion can get in to store its result.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard lock(mutex);
            return received.has_value();
        })) << c.body;
        std::lock_guard lock(mutex);
        EXPECT_EQ(*received, c.expected) << c.body;
        EXPECT_FALSE(hadError) << c.body;
    }
}

TEST_F(NetWorkUtilsTest, FailingGetIsSentFiveTimesThenReportedOnce) {
    server.reply("GET", "/api/v6/configurations", 500, "");
    std::atomic<int> attempts{0};
    std::mutex mutex;
    std::vector<int> failures;
    // The third argument is the depth to start from. From 0, each rejected reply leads to another
    // send until five have been made, and only then is the failure handler called.
    NetWorkUtils::GET(server.url("/api/v6/configurations?app_key=k&timestamp=1"),
                      NetWorkUtils::HeaderMap{{"X-Auth-Token", "t"}}, 0,
                      {[&](const net::HTTPURLResponse& response, const std::optional<Bytes>&,
                           const std::optional<RequestError>&) {
                           ++attempts;
                           // Returning false rejects the reply and asks for another attempt;
                           // returning true ends the sequence.
                           return response.statusCode() == 200;
                       },
                       [&](int status) {
                           std::lock_guard lock(mutex);
                           failures.push_back(status);
                       }});
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return !failures.empty();
    }));
    // Nothing more may follow the report.
    testsupport::runUntilIdle();

    EXPECT_EQ(server.requestCount("/api/v6/configurations"), 5u);
    EXPECT_EQ(attempts.load(), 5);
    std::lock_guard lock(mutex);
    // The report carries the status of the failed reply, and the single entry shows that the four
    // earlier failures were not reported.
    EXPECT_EQ(failures, (std::vector<int>{500}));
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.rawQuery, "app_key=k&timestamp=1");
        EXPECT_EQ(request.header("X-Auth-Token"), "t");
        EXPECT_TRUE(request.body.empty());
    }
    std::lock_guard sentLock(sentMutex);
    // Every retry gets the full 40 seconds again rather than a share of one total.
    EXPECT_EQ(sentTimeouts, std::vector<double>(5, 40.0));
}

TEST_F(NetWorkUtilsTest, GetStopsAtTheFirstAcceptedReply) {
    std::atomic<int> served{0};
    server.on("GET", "/api/v6/configurations", [&](const RecordedRequest&, httplib::Response& response) {
        // The counter is raised before the comparison: requests 1 and 2 get 503 and request 3 gets
        // 200, hence the three requests expected below.
        response.status = ++served < 3 ? 503 : 200;
        response.set_content("payload", "application/octet-stream");
    });
    std::atomic<bool> accepted{false};
    std::atomic<bool> failed{false};
    NetWorkUtils::GET(server.url("/api/v6/configurations"), std::nullopt, 0,
                      {[&](const net::HTTPURLResponse& response, const std::optional<Bytes>& data,
                           const std::optional<RequestError>&) {
                           if (response.statusCode() == 200 && data) {
                               accepted = true;
                               return true;
                           }
                           return false;
                       },
                       [&](int) { failed = true; }});
    ASSERT_TRUE(waitFor([&] { return accepted.load(); }));
    // Lets any attempt still scheduled after the accepted reply run, so that it would show up in
    // the count.
    testsupport::runUntilIdle();
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_FALSE(failed.load());
}

TEST_F(NetWorkUtilsTest, GetAfterTransportFailuresReportsMinus200) {
    const int port = testsupport::unusedLocalPort();
    std::mutex mutex;
    std::vector<int> failures;
    NetWorkUtils::GET("http://127.0.0.1:" + std::to_string(port) + "/api/v6/configurations", std::nullopt, 0,
                      {nullptr, [&](int status) {
                           std::lock_guard lock(mutex);
                           failures.push_back(status);
                       }});
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return !failures.empty();
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(failures, (std::vector<int>{-200}));
    // No server is there to count these, so the session's observer shows that transport failures
    // are retried five times as well.
    EXPECT_EQ(sentCount(), 5u);
}

TEST_F(NetWorkUtilsTest, GetStartedAtALaterDepthHasOnlyTheAttemptsLeft) {
    server.reply("GET", "/c", 500, "");
    std::atomic<bool> failed{false};
    // Of the five attempts, at depths 0 to 4, a start at depth 3 leaves only depths 3 and 4, so
    // two requests are sent.
    NetWorkUtils::GET(server.url("/c"), std::nullopt, 3, {nullptr, [&](int) { failed = true; }});
    ASSERT_TRUE(waitFor([&] { return failed.load(); }));
    EXPECT_EQ(server.requestCount("/c"), 2u);
}

TEST_F(NetWorkUtilsTest, SendUsesTheGivenRequestAsItIs) {
    server.reply("POST", "/quillomart/rest/store/module/", 200, "{}");
    auto request = *net::URL::parse(server.url("/quillomart/rest/store/module/"));
    net::URLRequest built(request);
    built.setHTTPMethod("POST");
    // Differs from the 40 seconds of makeRequest on purpose, so a send that rebuilt the request or
    // reset its timeout would be noticed.
    built.setTimeoutInterval(12);
    // The value comes first and the field name second.
    built.setValueForHTTPHeaderField("md5sig", "X-Signature");
    auto outcome = std::make_shared<RawOutcome>();
    NetWorkUtils::send(built, recordInto(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome->finished(); }));
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(server.requests().at(0).header("X-Signature"), "md5sig");
    std::lock_guard lock(sentMutex);
    EXPECT_EQ(sentTimeouts, (std::vector<double>{12.0}));
}

TEST_F(NetWorkUtilsTest, ARedirectIsTheRequestsStatusAndIsNeverFollowed) {
    LocalHttpServer other;
    // Both methods get a handler because a client may turn a POST into a GET when it follows a
    // redirect; either way the request would be counted.
    other.reply("POST", "/collect", 200, "{}");
    other.reply("GET", "/collect", 200, "{}");
    server.reply("GET", "/landing", 200, "{}");
    server.reply("POST", "/api/v1/quiz/fetch",
                 {307, "", "text/plain", {{"Location", other.url("/collect")}}});
    // A redirect within the same server must not be followed either.
    server.reply("GET", "/elsewhere", {302, "", "text/plain", {{"Location", "/landing"}}});

    auto posted = std::make_shared<RawOutcome>();
    NetWorkUtils::POST(server.url("/api/v1/quiz/fetch?requestTime=1"),
                       NetWorkUtils::HeaderMap{{"X-Signature", "s1g"}, {"X-Source", "5369346747"}},
                       std::string("ciphertext=="), recordInto(posted));
    ASSERT_TRUE(waitFor([&] { return posted->finished(); }));
    EXPECT_EQ(posted->status, 307);
    EXPECT_FALSE(posted->error);

    // Even a request whose maker asked to follow: the executor sends only to the host it was given.
    net::URLRequest built(*net::URL::parse(server.url("/elsewhere")));
    built.setValueForHTTPHeaderField("s1g", "X-Signature");
    // The policy set on the request has to lose: send still returns the 302 itself.
    built.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
    auto sent = std::make_shared<RawOutcome>();
    NetWorkUtils::send(built, recordInto(sent));
    ASSERT_TRUE(waitFor([&] { return sent->finished(); }));
    EXPECT_EQ(sent->status, 302);

    EXPECT_EQ(other.requestCount(), 0u);
    EXPECT_EQ(server.requestCount("/landing"), 0u);
}

}  // namespace
