#pragma once

#include <cstddef>

namespace testsupport {

// True when nothing is left to do now: no transfer of any URL session is in flight, no local server
// handler runs, no task waits on or runs in a serial queue or the global pool, and no main run-loop
// entry (task, timer, dispatch-after) is due at the clock's present. Entries due later do not count:
// on the manual clock they wait for the test to advance it.
[[nodiscard]] bool isIdle();

// Drives the main run loop until isIdle() holds, so a test can check that nothing else arrives
// after what it waited for. Fails the test (and returns false) when that takes longer than the
// watchdog, in real seconds, instead of hanging.
bool runUntilIdle(double watchdogSeconds = 10);

// Like runUntilIdle(), for a test that holds some exchanges on purpose (a stand-in's handler that
// waits for the test to let it answer): idle apart from exactly `held` transfers in flight and the
// server handlers that hold them. Everything else must have finished.
bool runUntilIdleExceptHeld(std::size_t held, double watchdogSeconds = 10);

// Fails the test for every main run-loop entry scheduled for later (a timer or dispatch-after, a
// display link, an animation's end), naming where each was posted: a test finishes what it
// started, by advancing the clock until it is over or by stopping what keeps it going. Work due now
// does not count: it is what tearing down posts (a redraw, a release handed to the main queue) and
// what runUntilIdle() drains. Runs nothing, so it is safe once the objects the entries would reach
// are gone. Returns true when nothing is left.
bool expectNothingScheduled();

// Runs until idle, then expectNothingScheduled().
bool expectNothingPending(double watchdogSeconds = 10);

}  // namespace testsupport
