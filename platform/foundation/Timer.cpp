/*
 * Runs a callback from run-loop entries, each posted for one deadline. The data sits in a shared
 * State that the Timer holds strongly and a queued entry only weakly, so an entry that outlives
 * its Timer finds nothing to call. When a deadline comes, a repeating timer posts its next entry
 * and then runs the callback, while a one-shot timer turns invalid first. State has no lock; the
 * public calls assert the main thread instead.
 */
#include "platform/foundation/Timer.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"

namespace foundation {

struct Timer::State {
    RunLoop* loop = nullptr;
    double interval = 0;
    bool repeats = false;
    bool valid = true;
    double fireDate = 0;
    TaskHandle entry;
    Callback callback;
    // Where the timer was scheduled, for its run-loop entries.
    RunLoop::Origin origin;
};

Timer::Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Timer> Timer::scheduled(double interval,
                                        Repeats repeats,
                                        Callback callback,
                                        RunLoop& loop,
                                        RunLoop::Origin origin) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto state = std::make_shared<State>();
    state->loop = &loop;
    // A repeating timer with no interval would spin the loop; the platform clamps it the same way.
    state->interval = repeats == Repeats::Yes ? std::max(interval, 0.0001) : std::max(interval, 0.0);
    state->repeats = repeats == Repeats::Yes;
    state->fireDate = nowSeconds() + state->interval;
    state->callback = std::move(callback);
    state->origin = origin;
    schedule(state);
    return std::unique_ptr<Timer>(new Timer(std::move(state)));
}

Timer::~Timer() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    invalidate();
}

void Timer::schedule(const std::shared_ptr<State>& state) {
    // Drops the earlier entry first, so a timer has at most one pending. An infinite fire date
    // posts none but leaves the timer valid, so a later setFireDate can resume it.
    state->entry.cancel();
    if (!state->valid || std::isinf(state->fireDate)) {
        return;
    }
    std::weak_ptr<State> weak = state;
    state->entry = state->loop->postAt(
        state->fireDate,
        [weak] {
            if (auto s = weak.lock()) {
                onDeadline(s);
            }
        },
        state->origin);
}

void Timer::onDeadline(const std::shared_ptr<State>& state) {
    // The entry is running: nothing is left for the handle to cancel.
    state->entry.detach();
    if (!state->valid) {
        return;
    }
    if (state->repeats) {
        const double now = nowSeconds();
        // Counts from the planned date, not from now, so late wake-ups don't add up. With fireDate
        // 10, interval 2 and now 15, the date 12 has passed, so next = 15 + 2 - fmod(5, 2) = 16,
        // still in step with 10, 12, 14.
        double next = state->fireDate + state->interval;
        if (next <= now) {
            next = now + state->interval - std::fmod(now - state->fireDate, state->interval);
        }
        state->fireDate = next;
        // Comes before the callback, so an invalidate or setFireDate made inside it acts on the
        // new entry and isn't undone afterwards.
        schedule(state);
    } else {
        state->valid = false;
    }
    // Keep the callback alive while it runs, even if it destroys the Timer that owns it.
    auto callback = state->callback;
    if (callback) {
        callback();
    }
}

void Timer::invalidate() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!state_ || !state_->valid) {
        return;
    }
    state_->valid = false;
    state_->entry.cancel();
    // Releases what the callback captured; a call in progress runs from its own copy.
    state_->callback = nullptr;
}

bool Timer::isValid() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return state_ && state_->valid;
}

void Timer::fire() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isValid()) {
        return;
    }
    // Local copies, because invalidate clears the stored callback and the callback itself may
    // destroy this Timer.
    auto state = state_;
    auto callback = state->callback;
    if (!state->repeats) {
        invalidate();
    }
    if (callback) {
        callback();
    }
}

void Timer::setFireDate(double date) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isValid()) {
        return;
    }
    state_->fireDate = date;
    schedule(state_);
}

double Timer::fireDate() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return state_ ? state_->fireDate : kDistantFuture;
}

double Timer::timeInterval() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return state_ ? state_->interval : 0;
}

bool Timer::repeats() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return state_ && state_->repeats;
}

}  // namespace foundation
