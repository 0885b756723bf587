#include "tests/support/Idle.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "tests/support/net/LocalHttpServer.h"

namespace testsupport {

namespace {

// Upstream first: a transfer hands its completion to a queue before it stops counting, and a queue
// task posts to main before it does, so work moving downstream is never missed.
bool idleExcept(std::size_t held) {
    return net::URLSession::transfersInFlight() == held && LocalHttpServer::handlersRunning() <= held &&
           foundation::DispatchQueue::outstandingWork() == 0 && !foundation::RunLoop::main().hasDueWork();
}

bool reportBusy(double watchdogSeconds) {
    ADD_FAILURE() << "still busy after " << watchdogSeconds << " s: " << net::URLSession::transfersInFlight()
                  << " transfers in flight, " << LocalHttpServer::handlersRunning()
                  << " server handlers running, " << foundation::DispatchQueue::outstandingWork()
                  << " queue tasks, "
                  << (foundation::RunLoop::main().hasDueWork() ? "main-loop work due"
                                                               : "no main-loop work due");
    return false;
}

}  // namespace

bool isIdle() {
    return idleExcept(0);
}

bool runUntilIdle(double watchdogSeconds) {
    return foundation::RunLoop::main().runUntil(isIdle, watchdogSeconds) || reportBusy(watchdogSeconds);
}

bool runUntilIdleExceptHeld(std::size_t held, double watchdogSeconds) {
    return foundation::RunLoop::main().runUntil([held] { return idleExcept(held); }, watchdogSeconds) ||
           reportBusy(watchdogSeconds);
}

namespace {

// The part of a source path below the repository, which is what a reader looks for.
std::string_view shortPath(std::string_view path) {
    std::size_t start = std::string_view::npos;
    for (std::string_view root :
         {"/platform/", "/tests/", "/Classes/", "/Extensions/", "/core/", "/analytics/", "/statistics/"}) {
        start = std::min(start, path.find(root));
    }
    return start == std::string_view::npos ? path : path.substr(start + 1);
}

}  // namespace

bool expectNothingPending(double watchdogSeconds) {
    return runUntilIdle(watchdogSeconds) && expectNothingScheduled();
}

bool expectNothingScheduled() {
    auto& loop = foundation::RunLoop::main();
    const double now = foundation::nowSeconds();
    auto pending = loop.pendingEntries();
    std::erase_if(pending, [now](const auto& entry) { return entry.deadline <= now; });
    if (pending.empty()) {
        return true;
    }
    constexpr std::size_t kShown = 8;
    std::string list;
    for (std::size_t i = 0; i < pending.size() && i < kShown; ++i) {
        const auto& entry = pending[i];
        list += "\n  in " + std::to_string(entry.deadline - now) + " s, posted at " +
                std::string(shortPath(entry.origin.file_name())) + ":" + std::to_string(entry.origin.line()) +
                " (" + entry.origin.function_name() + ")";
    }
    if (pending.size() > kShown) {
        list += "\n  ... and " + std::to_string(pending.size() - kShown) + " more";
    }
    ADD_FAILURE() << "the test ended with " << pending.size()
                  << " run-loop entries still scheduled; advance the clock until they are over or stop "
                     "what keeps them going:"
                  << list;
    return false;
}

}  // namespace testsupport
