#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace foundation {

// The one timeline of the process: seconds since 1970, as a double.
//
// Everything that waits (run-loop deadlines, timers, display links, animations, dispatch-after) and
// everything that reads "now" for a date (caches, daily limits, event times) asks the current
// clock, so a test that installs a ManualClock controls all of it and never sleeps. The system
// clock is monotonic: it reads the wall clock once and then follows the steady clock, so a change
// of the machine's time never makes a timer fire twice or hang.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    [[nodiscard]] double now() const override;

private:
    double wallAtStart_;
    std::int64_t steadyAtStartNs_;
};

// A clock that moves only when told. Thread-safe: background threads may read it while the
// main thread advances it.
class ManualClock final : public Clock {
public:
    // 2026-01-01 00:00:00 UTC: a fixed, readable default start.
    static constexpr double kDefaultStart = 1767225600.0;

    explicit ManualClock(double start = kDefaultStart) : now_(start) {}
    [[nodiscard]] double now() const override { return now_.load(); }
    void setNow(double secondsSince1970) { now_.store(secondsSince1970); }
    void advanceBy(double seconds) { now_.store(now_.load() + seconds); }

private:
    std::atomic<double> now_;
};

// The current environment's clock. Never null: without an installed clock it is the system clock.
[[nodiscard]] std::shared_ptr<Clock> currentClock();
// Installs a clock in the current environment; nullptr goes back to the system clock.
void setCurrentClock(std::shared_ptr<Clock> clock);
// The installed manual clock, or nullptr when the process runs on the system clock.
[[nodiscard]] std::shared_ptr<ManualClock> currentManualClock();

[[nodiscard]] double nowSeconds();
[[nodiscard]] std::int64_t nowMilliseconds();

}  // namespace foundation
