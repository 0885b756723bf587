#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "platform/foundation/RunLoop.h"

namespace foundation {

enum class Repeats { No, Yes };

// A one-shot or repeating timer on a run loop (the main one unless told otherwise).
//
// The object that owns the Timer is the object it calls back: destroying the Timer invalidates it,
// so a screen that goes away stops its timers without remembering to. A repeating timer fires at
// its fire date and then every interval after the previous fire date; when it falls behind by more
// than one interval it skips the missed fires instead of firing in a burst. Main thread only.
class Timer {
public:
    using Callback = std::function<void()>;
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

    // Schedules a timer that first fires `interval` seconds from now.
    [[nodiscard]] static std::unique_ptr<Timer> scheduled(
        double interval,
        Repeats repeats,
        Callback callback,
        RunLoop& loop = RunLoop::main(),
        RunLoop::Origin origin = RunLoop::Origin::current());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good; safe from inside its own callback.
    void invalidate();
    [[nodiscard]] bool isValid() const;
    // Calls the callback now. A repeating timer keeps its schedule; a one-shot one becomes invalid.
    void fire();
    // Seconds since 1970; kDistantFuture pauses the timer, a past date fires on the next turn.
    void setFireDate(double date);
    [[nodiscard]] double fireDate() const;
    [[nodiscard]] double timeInterval() const;
    [[nodiscard]] bool repeats() const;

private:
    struct State;
    Timer(std::shared_ptr<State> state);
    static void schedule(const std::shared_ptr<State>& state);
    static void onDeadline(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace foundation
