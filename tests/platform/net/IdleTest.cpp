#include "tests/support/Idle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/net/URLSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LocalHttpServer.h"

using foundation::DispatchQueue;
using foundation::RunLoop;

namespace {

// Each case starts one kind of work that is not done yet, checks the app is not idle, and then
// checks that runUntilIdle() returns only once that work (and what it hands to main) has finished.
TEST(Idle, ReturnsOnlyOnceQueuesTimersAndTransfersAreDone) {
    testsupport::ManualClockScope time;
    testsupport::LocalHttpServer server;
    server.on("GET", "/slow", [](const testsupport::RecordedRequest&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        response.set_content("done", "text/plain");
    });
    auto queue = DispatchQueue::makeSerial("test.idle");
    auto session = net::URLSession::make();

    struct Case {
        const char* name;
        // Starts the work; `finished` is set on main when its last step ran.
        std::function<std::shared_ptr<void>(bool& finished)> start;
    };
    const Case cases[] = {
        {"a serial-queue task that hands its result to main",
         [&](bool& finished) -> std::shared_ptr<void> {
             queue->async([&finished] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 foundation::dispatchToMain([&finished] { finished = true; });
             });
             return nullptr;
         }},
        {"a timer due at the clock's present",
         [&](bool& finished) -> std::shared_ptr<void> {
             auto timer =
                 foundation::Timer::scheduled(0, foundation::Repeats::No, [&finished] { finished = true; });
             return std::shared_ptr<foundation::Timer>(std::move(timer));
         }},
        {"a request in flight against a local server",
         [&](bool& finished) -> std::shared_ptr<void> {
             auto task = session->dataTask(net::URLRequest(*net::URL::parse(server.url("/slow"))),
                                           [&finished](auto, auto, auto) {
                                               foundation::dispatchToMain([&finished] { finished = true; });
                                           });
             task->resume();
             return task;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::runUntilIdle());
        bool finished = false;
        auto keep = c.start(finished);
        EXPECT_FALSE(testsupport::isIdle());
        EXPECT_TRUE(testsupport::runUntilIdle());
        EXPECT_TRUE(finished);
    }
}

TEST(Idle, WorkDueLaterOnTheManualClockDoesNotCount) {
    testsupport::ManualClockScope time;
    bool fired = false;
    auto timer = foundation::Timer::scheduled(5.0, foundation::Repeats::No, [&] { fired = true; });
    EXPECT_TRUE(testsupport::isIdle());
    EXPECT_TRUE(testsupport::runUntilIdle());
    EXPECT_FALSE(fired);
    time.advance(5.0);
    EXPECT_TRUE(fired);
}

// What a case leaves scheduled for later fails it, named by where it was posted; work due now
// does not, since tearing down posts some (and runUntilIdle() drains it).
TEST(Idle, WorkLeftScheduledForLaterFailsTheCaseAndSaysWhere) {
    testsupport::ManualClockScope time;
    auto& loop = RunLoop::main();
    auto due = loop.post([] {});
    EXPECT_TRUE(testsupport::expectNothingScheduled());
    auto later = loop.postAfter(0.25, [] {});
    auto timer = foundation::Timer::scheduled(1, foundation::Repeats::Yes, [] {});
    EXPECT_NONFATAL_FAILURE(testsupport::expectNothingScheduled(), "2 run-loop entries");
    EXPECT_NONFATAL_FAILURE(testsupport::expectNothingScheduled(), "tests/platform/net/IdleTest.cpp");
    EXPECT_NONFATAL_FAILURE(testsupport::expectNothingScheduled(), "in 0.25");
    time.advance(0.25);
    timer.reset();
    EXPECT_TRUE(testsupport::expectNothingPending());
}

}  // namespace
