#include "tests/support/Idle.h"

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "tests/support/net/LocalHttpServer.h"

namespace testsupport {

bool isIdle() {
    // Upstream first: a transfer hands its completion to a queue before it stops counting, and a
    // queue task posts to main before it does, so work moving downstream is never missed.
    return net::URLSession::transfersInFlight() == 0 && LocalHttpServer::handlersRunning() == 0 &&
           foundation::DispatchQueue::outstandingWork() == 0 && !foundation::RunLoop::main().hasDueWork();
}

bool runUntilIdle(double watchdogSeconds) {
    if (foundation::RunLoop::main().runUntil(isIdle, watchdogSeconds)) {
        return true;
    }
    ADD_FAILURE() << "still busy after " << watchdogSeconds << " s: " << net::URLSession::transfersInFlight()
                  << " transfers in flight, " << LocalHttpServer::handlersRunning()
                  << " server handlers running, " << foundation::DispatchQueue::outstandingWork()
                  << " queue tasks, "
                  << (foundation::RunLoop::main().hasDueWork() ? "main-loop work due"
                                                               : "no main-loop work due");
    return false;
}

}  // namespace testsupport
