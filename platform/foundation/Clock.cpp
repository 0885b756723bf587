#include "platform/foundation/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace foundation {

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> clock;
};

ClockSlot& slot() {
    // Leaked on purpose: background threads may still read the clock while statics are destroyed.
    static auto* s = new ClockSlot{{}, std::make_shared<SystemClock>()};
    return *s;
}

}  // namespace

SystemClock::SystemClock()
    : wallAtStart_(
          std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()),
      steadyAtStartNs_(steadyNanoseconds()) {}

double SystemClock::now() const {
    return wallAtStart_ + static_cast<double>(steadyNanoseconds() - steadyAtStartNs_) / 1e9;
}

std::shared_ptr<Clock> currentClock() {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    return s.clock;
}

void setCurrentClock(std::shared_ptr<Clock> clock) {
    auto& s = slot();
    std::lock_guard lock(s.mutex);
    s.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::shared_ptr<ManualClock> currentManualClock() {
    return std::dynamic_pointer_cast<ManualClock>(currentClock());
}

double nowSeconds() {
    return currentClock()->now();
}

std::int64_t nowMilliseconds() {
    return static_cast<std::int64_t>(std::floor(nowSeconds() * 1000.0));
}

}  // namespace foundation
