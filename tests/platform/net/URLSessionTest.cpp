/*
 * Runs real transfers against a small local server and checks what reaches the server and what
 * reaches the completion. Each test sets up replies, builds a request, resumes a task and pumps
 * the main run loop until the completion has recorded its result or ten seconds have passed.
 * Completions usually run on another thread, so results are exchanged under a mutex. Many tests
 * also count the server's requests, because a refused request must cause no traffic and a redirect
 * must stop at the right place.
 */
#include "platform/net/URLSession.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Idle.h"
#include "tests/support/net/LocalHttpServer.h"

using foundation::DispatchQueue;
using foundation::RunLoop;
using net::ErrorCode;
using net::URL;
using net::URLRequest;
using net::URLSession;
using testsupport::LocalHttpServer;

namespace {

// What one completion delivered, and where it ran.
struct Outcome {
    // Guards the fields below, which the completion writes on its own queue while the test polls.
    // Once finished() has returned true the tests read them without the lock, since the writes
    // came before it under this mutex.
    std::mutex mutex;
    bool done = false;
    // Counts deliveries, so a second completion can be noticed even though it would overwrite the
    // same fields.
    int calls = 0;
    std::optional<Bytes> data;
    std::optional<net::HTTPURLResponse> response;
    std::optional<net::Error> error;
    bool ranOnMainThread = false;
    // Kept only to compare identity with an expected queue; it is not dereferenced.
    DispatchQueue* queue = nullptr;

    bool finished() {
        std::lock_guard lock(mutex);
        return done;
    }
};

net::DataTask::Completion recordInto(const std::shared_ptr<Outcome>& outcome) {
    // Holds the shared pointer by value, so a completion that arrives after its test has given up
    // still has somewhere to write.
    return [outcome](std::optional<Bytes> data, std::optional<net::HTTPURLResponse> response,
                     std::optional<net::Error> error) {
        std::lock_guard lock(outcome->mutex);
        outcome->data = std::move(data);
        outcome->response = std::move(response);
        outcome->error = std::move(error);
        outcome->ranOnMainThread = RunLoop::isMainThread();
        outcome->queue = DispatchQueue::current();
        outcome->done = true;
        ++outcome->calls;
    };
}

URLRequest requestFor(const std::string& text) {
    auto url = URL::parse(text);
    EXPECT_TRUE(url) << text;
    // The failed expectation above does not stop the function, so a URL known to parse stands in
    // and the caller still gets a usable request.
    return URLRequest(url.value_or(*URL::parse("http://invalid.test/")));
}

class URLSessionTest : public ::testing::Test {
protected:
    // Sends the request on `session` and waits (watchdog, real time) for its completion.
    std::shared_ptr<Outcome> send(URLSession& target, URLRequest request) {
        auto outcome = std::make_shared<Outcome>();
        auto task = target.dataTask(std::move(request), recordInto(outcome));
        // A new task is suspended; nothing is sent until this call.
        task->resume();
        // Waiting by running the main loop lets completions meant for the main queue run too.
        // EXPECT is used because ASSERT cannot appear in a function that returns a value; on a
        // timeout the outcome comes back with its fields still empty.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome->finished(); }, 10.0));
        return outcome;
    }
    std::shared_ptr<Outcome> send(URLRequest request) { return send(*session, std::move(request)); }

    // Declared before the session, so it is destroyed after it and is still there while the
    // session shuts its transfers down.
    LocalHttpServer server;
    std::shared_ptr<URLSession> session = URLSession::make();
};

TEST_F(URLSessionTest, GetKeepsTheRawQueryAndReturnsStatusHeadersAndBody) {
    server.on("GET", "/echo", [](const testsupport::RecordedRequest& request, httplib::Response& response) {
        response.set_header("X-Reply", "yes");
        response.set_content("got " + request.rawQuery, "text/plain");
    });
    // The plus sign, the %2F and the empty value would each be at risk if the query were decoded
    // and encoded again. They have to arrive exactly as written, which the echoed body and the
    // recorded target both confirm.
    URLRequest request = requestFor(server.url("/echo?a=1+2&b=%2F&empty="));
    request.setValueForHTTPHeaderField("application/json", "Content-Type");
    request.setValueForHTTPHeaderField("sig-value", "X-Signature");

    auto outcome = send(request);

    ASSERT_TRUE(outcome->response);
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(outcome->response->statusCode(), 200);
    EXPECT_EQ(outcome->response->valueForHTTPHeaderField("x-reply"), "yes");
    EXPECT_EQ(outcome->response->httpVersion(), "HTTP/1.1");
    ASSERT_TRUE(outcome->data);
    EXPECT_EQ(foundation::stringFromBytes(*outcome->data), "got a=1+2&b=%2F&empty=");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/echo?a=1+2&b=%2F&empty=");
    EXPECT_EQ(requests[0].header("X-Signature"), "sig-value");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(URLSessionTest, PostSendsTheBodyBytesUnchanged) {
    server.on("POST", "/submit",
              [](const testsupport::RecordedRequest& request, httplib::Response& response) {
                  response.status = 201;
                  response.set_content(request.body, "application/octet-stream");
              });
    URLRequest request = requestFor(server.url("/submit"));
    request.setHTTPMethod("POST");
    request.addValueForHTTPHeaderField("a", "X-First");
    request.addValueForHTTPHeaderField("b", "X-Second");
    // The zero byte would cut the body short if it were handled as a C string, and 0xFF is not
    // valid UTF-8, so the body has to be carried as raw bytes with a length.
    const Bytes body = {'{', '"', 'k', '"', ':', 0x00, 0xFF, '}'};
    request.setHTTPBody(body);

    auto outcome = send(request);

    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(outcome->response->statusCode(), 201);
    // The handler echoes what it received, so this covers the way back as the check on the
    // recorded request covers the way out.
    EXPECT_EQ(outcome->data, body);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(Bytes(requests[0].body.begin(), requests[0].body.end()), body);
    EXPECT_EQ(requests[0].header("X-First"), "a");
    EXPECT_EQ(requests[0].header("X-Second"), "b");
    EXPECT_FALSE(requests[0].header("Expect")) << "no 100-continue round trip";
}

TEST_F(URLSessionTest, PostWithoutBodySendsAnEmptyOne) {
    server.reply("POST", "/empty", 200, "ok");
    URLRequest request = requestFor(server.url("/empty"));
    request.setHTTPMethod("POST");

    auto outcome = send(request);

    ASSERT_TRUE(outcome->response);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // An explicit zero tells the server that no body follows, where a missing length would leave
    // that open.
    EXPECT_EQ(requests[0].header("Content-Length"), "0");
}

TEST_F(URLSessionTest, HttpStatusesArriveAsResponsesNotErrors) {
    // The 301 counts as a plain status here because the request sets no redirect policy, and by
    // default redirects are not followed.
    const int statuses[] = {204, 301, 404, 500, 503};
    for (int status : statuses) {
        const std::string path = "/status/" + std::to_string(status);
        server.reply("GET", path, status, status == 204 ? "" : "body");
        auto outcome = send(requestFor(server.url(path)));
        ASSERT_TRUE(outcome->response) << status;
        EXPECT_EQ(outcome->response->statusCode(), status);
        EXPECT_FALSE(outcome->error) << status;
        // Data is present for 204 as well, though it has no body: an empty value means success, a
        // missing one means failure.
        EXPECT_TRUE(outcome->data) << status;
    }
}

TEST_F(URLSessionTest, ClosedPortIsCannotConnectToHost) {
    // Nothing listens on this port, so the connection is refused at once and the test does not
    // wait for a timeout.
    const int port = testsupport::unusedLocalPort();
    ASSERT_GT(port, 0);

    auto outcome = send(requestFor("http://127.0.0.1:" + std::to_string(port) + "/nothing"));

    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code(), ErrorCode::cannotConnectToHost);
    EXPECT_EQ(outcome->error->numericCode(), -1004);
    EXPECT_FALSE(outcome->response);
    EXPECT_FALSE(outcome->data);
}

TEST_F(URLSessionTest, StalledServerTimesOutAfterTheRequestsOwnTimeout) {
    server.stall("GET", "/slow");
    URLRequest request = requestFor(server.url("/slow"));
    // Far below the ten-second wait, so it is the request's own limit that ends the task and not
    // the test's watchdog.
    request.setTimeoutInterval(0.3);

    // Written out instead of calling send(), because the task itself is examined afterwards.
    auto outcome = std::make_shared<Outcome>();
    auto task = session->dataTask(request, recordInto(outcome));
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome->finished(); }, 10.0));

    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code(), ErrorCode::timedOut);
    EXPECT_EQ(outcome->error->numericCode(), -1001);
    EXPECT_FALSE(outcome->response);
    EXPECT_EQ(task->timeoutIntervalSent(), 0.3);
    EXPECT_EQ(task->state(), net::URLSessionTaskState::Completed);
    // A single request shows that the timeout was reported and not answered with a silent retry.
    EXPECT_EQ(server.requestCount("/slow"), 1u);
}

TEST_F(URLSessionTest, TimeoutSentIsTheRequestsOrTheSessionDefault) {
    net::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 7.5;
    auto configured = URLSession::make(configuration);
    std::vector<double> sent;
    std::mutex sentMutex;
    // The observer may be called away from the test's thread, hence the lock around the list. It
    // receives the timeout actually chosen, so the test need not wait for one to expire.
    configured->setSendObserverForTesting([&](const URLRequest&, double timeout) {
        std::lock_guard lock(sentMutex);
        sent.push_back(timeout);
    });
    server.reply("GET", "/t", 200, "ok");

    URLRequest own = requestFor(server.url("/t"));
    own.setTimeoutInterval(40);
    URLRequest none = requestFor(server.url("/t"));
    // Zero means that the request has no timeout of its own, so the session's 7.5 is used, while
    // the request with 40 keeps its value.
    none.setTimeoutInterval(0);
    send(*configured, own);
    send(*configured, none);

    std::lock_guard lock(sentMutex);
    EXPECT_EQ(sent, (std::vector<double>{40.0, 7.5}));
}

TEST_F(URLSessionTest, CompletionRunsOnTheSessionsOwnQueueByDefault) {
    server.reply("GET", "/q", 200, "ok");
    auto outcome = send(requestFor(server.url("/q")));
    EXPECT_FALSE(outcome->ranOnMainThread);
    // Being off the main thread is not enough; the completion must run on exactly the queue that
    // the session publishes, and the same holds for the shared session.
    EXPECT_EQ(outcome->queue, session->delegateQueue().get());

    auto sharedOutcome = send(URLSession::shared(), requestFor(server.url("/q")));
    EXPECT_FALSE(sharedOutcome->ranOnMainThread);
    EXPECT_EQ(sharedOutcome->queue, URLSession::shared().delegateQueue().get());
}

TEST_F(URLSessionTest, CompletionRunsOnTheGivenQueue) {
    server.reply("GET", "/q", 200, "ok");
    auto serial = DispatchQueue::makeSerial("test.delegate");
    auto onSerial = URLSession::make({}, serial);
    auto outcome = send(*onSerial, requestFor(server.url("/q")));
    EXPECT_EQ(outcome->queue, serial.get());

    // This works only because send() keeps the main loop running while it waits; a plain blocking
    // wait would never let the completion in.
    auto onMain = URLSession::make({}, URLSession::mainQueue());
    auto mainOutcome = send(*onMain, requestFor(server.url("/q")));
    EXPECT_TRUE(mainOutcome->ranOnMainThread);
}

TEST_F(URLSessionTest, CancelEndsARunningTaskOnceWithCancelled) {
    server.stall("GET", "/hang");
    auto outcome = std::make_shared<Outcome>();
    auto task = session->dataTask(requestFor(server.url("/hang")), recordInto(outcome));
    task->resume();
    // Waits until the server has the request, so the cancel hits a transfer under way and not one
    // still waiting to start.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount("/hang") == 1; }, 10.0));

    task->cancel();
    // The repeat must have no effect: the task still ends once, with one completion.
    task->cancel();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome->finished(); }, 10.0));

    EXPECT_EQ(outcome->error->code(), ErrorCode::cancelled);
    EXPECT_EQ(outcome->error->numericCode(), -999);
    EXPECT_EQ(task->state(), net::URLSessionTaskState::Completed);
    // Lets leftover work finish before counting, since a wrongly queued second completion might
    // otherwise arrive after the check.
    testsupport::runUntilIdle();
    EXPECT_EQ(outcome->calls, 1);
}

TEST_F(URLSessionTest, CancelBeforeResumeSendsNothing) {
    server.reply("GET", "/never", 200, "ok");
    auto outcome = std::make_shared<Outcome>();
    auto task = session->dataTask(requestFor(server.url("/never")), recordInto(outcome));
    EXPECT_EQ(task->state(), net::URLSessionTaskState::Suspended);

    task->cancel();
    // Resuming must not revive a cancelled task. The completion still has to come, or a caller
    // waiting for it would hang.
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome->finished(); }, 10.0));

    EXPECT_EQ(outcome->error->code(), ErrorCode::cancelled);
    // Even a task that never started reports through the session's queue and not directly from
    // inside cancel().
    EXPECT_FALSE(outcome->ranOnMainThread);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(URLSessionTest, DestroyingTheSessionCancelsItsTasks) {
    server.stall("GET", "/hang");
    auto outcome = std::make_shared<Outcome>();
    auto task = session->dataTask(requestFor(server.url("/hang")), recordInto(outcome));
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount("/hang") == 1; }, 10.0));

    // The test still holds the task but drops its reference to the session. The stalled reply will
    // not come, so only cancellation by the session's destruction can finish the task promptly.
    session.reset();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome->finished(); }, 10.0));
    EXPECT_EQ(outcome->error->code(), ErrorCode::cancelled);
}

TEST_F(URLSessionTest, OnlyHttpAndHttpsLeaveTheApp) {
    struct Case {
        std::string url;
        ErrorCode expected;
    };
    // The last row has an allowed scheme but no host, so it is a bad URL and not an unsupported
    // one.
    const Case cases[] = {
        {"file:///etc/passwd", ErrorCode::unsupportedURL},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/x", ErrorCode::unsupportedURL},
        {"gopher://127.0.0.1/", ErrorCode::unsupportedURL},
        {"http:///no-host", ErrorCode::badURL},
    };
    // Staying at zero shows that the refusal comes before the sending step; a server count alone
    // would miss an attempt to read a local file.
    int observed = 0;
    session->setSendObserverForTesting([&](const URLRequest&, double) { ++observed; });
    for (const auto& c : cases) {
        auto outcome = send(requestFor(c.url));
        ASSERT_TRUE(outcome->error) << c.url;
        EXPECT_EQ(outcome->error->code(), c.expected) << c.url;
        EXPECT_FALSE(outcome->response) << c.url;
    }
    EXPECT_EQ(observed, 0);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(URLSessionTest, RedirectsAreFollowedOnlyToHttp) {
    server.reply("GET", "/old", {302, "", "text/plain", {{"Location", "/new"}}});
    server.reply("GET", "/new", 200, "moved here");
    server.reply("GET", "/to-file", {302, "", "text/plain", {{"Location", "file:///etc/passwd"}}});

    // Following must be asked for in each request, so this helper adds the policy that plain
    // requests lack.
    auto follows = [](const std::string& url) {
        URLRequest request = requestFor(url);
        request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);
        return request;
    };
    auto followed = send(follows(server.url("/old")));
    ASSERT_TRUE(followed->response);
    EXPECT_EQ(followed->response->statusCode(), 200);
    // The Location was only a path, so it was resolved against the first URL, and the response
    // reports the address that finally answered.
    EXPECT_EQ(followed->response->url()->path(), "/new");
    EXPECT_EQ(foundation::stringFromBytes(*followed->data), "moved here");

    auto refused = send(follows(server.url("/to-file")));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code(), ErrorCode::unsupportedURL);
}

// A request that carries a signature, a token and a body, as the services' requests do.
URLRequest signedPost(const std::string& url) {
    URLRequest request = requestFor(url);
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField("sig-value", "X-Signature");
    request.setValueForHTTPHeaderField("5369346747", "X-Source");
    request.setValueForHTTPHeaderField("token-value", "X-Auth-Token");
    request.setValueForHTTPHeaderField("image/*", "Accept");
    request.setHTTPBody(foundation::bytesFromString("{\"secret\":1}"));
    return request;
}

TEST_F(URLSessionTest, ARequestThatDoesNotAskToFollowGetsTheRedirectAsItsStatus) {
    LocalHttpServer other;
    // The target answers both methods, so a leak would show whether the redirect kept POST or
    // switched to GET.
    other.reply("POST", "/steal", 200, "stolen");
    other.reply("GET", "/steal", 200, "stolen");
    server.reply("POST", "/api", {307, "", "text/plain", {{"Location", other.url("/steal")}}});

    // The empty first entry leaves the request's policy untouched, which tests the default
    // separately from an explicit FollowNone.
    for (const auto policy : {std::optional<net::URLRequestRedirectPolicy>(),
                              std::optional(net::URLRequestRedirectPolicy::FollowNone),
                              std::optional(net::URLRequestRedirectPolicy::FollowSecurely)}) {
        URLRequest request = signedPost(server.url("/api"));
        if (policy) {
            request.setRedirectPolicy(*policy);
        }
        auto outcome = send(request);
        ASSERT_TRUE(outcome->response);
        // Following or not, the body may not go to another origin; the first two never follow.
        EXPECT_EQ(outcome->response->statusCode(), 307);
        EXPECT_EQ(outcome->response->valueForHTTPHeaderField("Location"), other.url("/steal"));
    }
    EXPECT_EQ(other.requestCount(), 0u);
    // One request for each of the three policies, with none repeated and none sent on to the other
    // server.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(URLSessionTest, AFollowedRedirectCarriesNoCredentialsToAnotherHost) {
    LocalHttpServer other;
    other.reply("GET", "/landing", 200, "landed");
    server.reply("GET", "/same", {302, "", "text/plain", {{"Location", "/landing"}}});
    server.reply("GET", "/landing", 200, "landed");
    // Another port of the same address, and another name of this machine.
    server.reply("GET", "/port", {302, "", "text/plain", {{"Location", other.url("/landing")}}});
    // This name leads to the same machine as the numeric address, yet it must count as another
    // host: origins are compared by what the URL says, not by where it resolves.
    const std::string byName = "http://localhost:" + std::to_string(other.port()) + "/landing";
    server.reply("GET", "/name", {301, "", "text/plain", {{"Location", byName}}});

    struct Case {
        std::string path;
        LocalHttpServer* landing;
        bool keepsCredentials;
    };
    const Case cases[] = {{"/same", &server, true}, {"/port", &other, false}, {"/name", &other, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Both logs are emptied so that the count of one landing per case is not disturbed by
        // earlier rows.
        server.clearRequests();
        other.clearRequests();
        URLRequest request = signedPost(server.url(c.path));
        // Made into a GET without a body, because a body would by itself stop a redirect to
        // another origin and the headers would never be tested.
        request.setHTTPMethod("GET");
        request.setHTTPBody(std::nullopt);
        request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);

        auto outcome = send(request);

        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->statusCode(), 200);
        EXPECT_EQ(foundation::stringFromBytes(*outcome->data), "landed");
        // Must hold before the next line, since back() on an empty list is undefined.
        ASSERT_EQ(c.landing->requestCount("/landing"), 1u);
        const auto landed = c.landing->requests().back();
        EXPECT_EQ(landed.header("Accept"), "image/*");
        for (const char* secret : {"X-Signature", "X-Source", "X-Auth-Token"}) {
            EXPECT_EQ(landed.header(secret).has_value(), c.keepsCredentials) << secret;
        }
    }
}

TEST_F(URLSessionTest, RedirectsStopAtTheSessionsLimit) {
    // The path redirects to itself without end, so only the session's limit can stop the chain.
    server.on("GET", "/hop", [this](const testsupport::RecordedRequest&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", server.url("/hop"));
    });
    struct Case {
        long limit;
        // One more than the limit, because the first request is not a redirect: a limit of 5 gives
        // 6 requests, and 1 gives 2.
        std::size_t sent;
    };
    // The default, and a session of its own with another limit.
    for (const auto& c : {Case{5, 6}, Case{1, 2}}) {
        SCOPED_TRACE(c.limit);
        server.clearRequests();
        net::URLSessionConfiguration configuration;
        // Pins the default that the first case relies on, so a changed default fails here with a
        // clear cause.
        ASSERT_EQ(configuration.maximumRedirects, 5);
        configuration.maximumRedirects = c.limit;
        auto limited = URLSession::make(configuration);
        URLRequest request = requestFor(server.url("/hop"));
        request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);

        auto outcome = send(*limited, request);

        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->code(), ErrorCode::tooManyRedirects);
        EXPECT_EQ(server.requestCount("/hop"), c.sent);
    }
}

TEST_F(URLSessionTest, AFollowedRedirectGoesOnlyToHttpOrHttps) {
    // Two of the targets use the live server's port, so an attempt to reach them would find
    // something listening instead of failing for lack of a server.
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string location;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1:" + port + "/x", ErrorCode::unsupportedURL},
        {"file:///etc/passwd", ErrorCode::unsupportedURL},
        {"gopher://127.0.0.1:" + port + "/", ErrorCode::unsupportedURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        server.reply("GET", "/away", {302, "", "text/plain", {{"Location", c.location}}});
        URLRequest request = requestFor(server.url("/away"));
        request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);

        auto outcome = send(request);

        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->code(), c.expected);
    }
    // One request per case, the one that was redirected; following any of them back to this server
    // would raise the count.
    EXPECT_EQ(server.requestCount(), std::size(cases));
}

TEST_F(URLSessionTest, DownloadKeepsOnlyTheBodyAfterTheRedirect) {
    // The redirect has a body of its own, which must not end up in the file in front of the real
    // one.
    server.reply("GET", "/moved.bin", {302, "redirect page body", "text/plain", {{"Location", "/file.bin"}}});
    server.reply("GET", "/file.bin", 200, "payload", "application/octet-stream");
    URLRequest request = requestFor(server.url("/moved.bin"));
    request.setRedirectPolicy(net::URLRequestRedirectPolicy::FollowSecurely);

    std::mutex mutex;
    std::string contents;
    std::optional<int> status;
    bool done = false;
    auto task =
        session->downloadTask(request, nullptr,
                              [&](std::optional<std::filesystem::path> location,
                                  std::optional<net::HTTPURLResponse> response, std::optional<net::Error>) {
                                  std::lock_guard lock(mutex);
                                  if (location) {
                                      // Read inside the completion because the file is temporary
                                      // and is removed after the completion returns.
                                      std::ifstream in(*location, std::ios::binary);
                                      contents.assign(std::istreambuf_iterator<char>(in), {});
                                  }
                                  if (response) {
                                      status = response->statusCode();
                                  }
                                  done = true;
                              });
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            std::lock_guard lock(mutex);
            return done;
        },
        10.0));

    std::lock_guard lock(mutex);
    // The status is that of the final reply, so the 302 does not show through to the caller.
    EXPECT_EQ(status, 200);
    EXPECT_EQ(contents, "payload");
}

TEST_F(URLSessionTest, HeaderWithALineBreakIsRefusedWithoutTraffic) {
    server.reply("GET", "/h", 200, "ok");
    URLRequest request = requestFor(server.url("/h"));
    // If sent as it is, the line break would end this header and turn the rest into a second one.
    // The whole request is refused; the value is not trimmed or escaped.
    request.setValueForHTTPHeaderField("v\r\nX-Injected: 1", "X-Value");

    auto outcome = send(request);

    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->code(), ErrorCode::unknown);
    // The server would have answered this path, so the zero shows that the request was stopped
    // before it left.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(URLSessionTest, DownloadWritesATemporaryFileAndReportsProgress) {
    // A body that arrives in many chunks, and one that arrives at once.
    for (const std::size_t size : {std::size_t{256 * 1024}, std::size_t{5}}) {
        SCOPED_TRACE(size);
        const std::string payload(size, 'z');
        server.reply("GET", "/file.bin", 200, payload, "application/octet-stream");

        std::mutex mutex;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
        std::string contents;
        std::optional<std::filesystem::path> location;
        std::optional<net::Error> error;
        int status = 0;
        bool done = false;
        bool progressAfterCompletion = false;
        auto task = session->downloadTask(
            requestFor(server.url("/file.bin")),
            [&](std::int64_t received, std::int64_t expected) {
                std::lock_guard lock(mutex);
                // Once true it stays true, so one progress call after the completion is remembered
                // however many others came in order.
                progressAfterCompletion = progressAfterCompletion || done;
                progress.emplace_back(received, expected);
            },
            [&](std::optional<std::filesystem::path> file, std::optional<net::HTTPURLResponse> response,
                std::optional<net::Error> failure) {
                std::lock_guard lock(mutex);
                location = file;
                error = failure;
                // Zero stands for no response, which the check for 200 below then catches.
                status = response ? response->statusCode() : 0;
                if (file) {
                    std::ifstream in(*file, std::ios::binary);
                    contents.assign(std::istreambuf_iterator<char>(in), {});
                }
                done = true;
            });
        task->resume();
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return done;
            },
            10.0));

        std::lock_guard lock(mutex);
        EXPECT_FALSE(error);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(contents, payload);
        ASSERT_FALSE(progress.empty());
        EXPECT_FALSE(progressAfterCompletion);
        // Pairs compare by their first member first, so sorted order means the received count
        // never goes backwards. Equal reports in a row are allowed.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // The last report must reach the full size even for the five-byte body, so a caller's
        // progress bar can always end at its total.
        EXPECT_EQ(progress.back().first, static_cast<std::int64_t>(size));
        EXPECT_EQ(progress.back().second, static_cast<std::int64_t>(size));
        EXPECT_EQ(task->countOfBytesReceived(), static_cast<std::int64_t>(size));
        // Has to be an ASSERT, as the wait below dereferences the location.
        ASSERT_TRUE(location);
        // Removed once the completion returned.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return !std::filesystem::exists(*location); }, 5.0));
    }
}

TEST_F(URLSessionTest, FailedDownloadLeavesNoFile) {
    // With nothing listening the transfer fails before any byte arrives, which is the case where
    // an empty file could be left behind.
    const int port = testsupport::unusedLocalPort();
    std::mutex mutex;
    bool done = false;
    std::optional<std::filesystem::path> location;
    std::optional<net::Error> error;
    auto task =
        session->downloadTask(requestFor("http://127.0.0.1:" + std::to_string(port) + "/x"), nullptr,
                              [&](std::optional<std::filesystem::path> file,
                                  std::optional<net::HTTPURLResponse>, std::optional<net::Error> failure) {
                                  std::lock_guard lock(mutex);
                                  location = file;
                                  error = failure;
                                  done = true;
                              });
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            std::lock_guard lock(mutex);
            return done;
        },
        10.0));
    std::lock_guard lock(mutex);
    // A failure gives no path at all, so a caller can take the presence of a location as the sign
    // of success.
    EXPECT_FALSE(location);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ErrorCode::cannotConnectToHost);
}

}  // namespace
