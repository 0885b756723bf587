#include "platform/foundation/Clock.h"

#include "platform/foundation/Environment.h"

#include <chrono>
#include <cmath>

namespace foundation {

namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
    return Environment::current().clock();
}

void setCurrentClock(std::shared_ptr<Clock> clock) {
    Environment::current().setClock(std::move(clock));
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
