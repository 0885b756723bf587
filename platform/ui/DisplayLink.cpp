/*
 * Calls back once per frame on a fixed time grid, using one-shot run-loop entries that each post
 * the next. Frame times are start plus nextIndex times interval, so lateness in one frame does not
 * add up over later ones. The link and its pending entry share a State, which the entry holds
 * weakly. Pausing and invalidating cancel the pending entry, and changing the rate starts a new
 * grid.
 */
#include "platform/ui/DisplayLink.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"

namespace ui {

struct DisplayLink::State {
    foundation::RunLoop* loop = nullptr;
    Callback callback;
    DisplayLink* owner = nullptr;
    bool valid = true;
    bool paused = false;
    double start = 0;
    double interval = 1.0 / kDefaultFramesPerSecond;
    long long nextIndex = 1;
    double timestamp = 0;
    long long frames = 0;
    foundation::TaskHandle entry;
    // Where the link was made, for its run-loop entries.
    foundation::RunLoop::Origin origin;
};

std::unique_ptr<DisplayLink> DisplayLink::create(Callback callback,
                                                 foundation::RunLoop& loop,
                                                 foundation::RunLoop::Origin origin) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto state = std::make_shared<State>();
    // Kept as a plain pointer, so the loop must outlive the link's scheduling.
    state->loop = &loop;
    state->callback = std::move(callback);
    state->origin = origin;
    state->start = foundation::nowSeconds();
    state->timestamp = state->start;
    std::unique_ptr<DisplayLink> link(new DisplayLink(state));
    state->owner = link.get();
    schedule(state);
    return link;
}

DisplayLink::~DisplayLink() {
    invalidate();
}

void DisplayLink::schedule(const std::shared_ptr<State>& state) {
    if (!state->valid || state->paused) {
        return;
    }
    const double now = foundation::nowSeconds();
    // The next grid point after now (missed frames are skipped).
    const double due = state->start + state->nextIndex * state->interval;
    // With start 0, interval 0.1 and nextIndex 3, a call at 0.57 finds 0.3 long past and moves to
    // floor(5.7) + 1 = 6, due at 0.6. The small tolerance keeps rounding from counting a point
    // that is due right now as missed.
    if (due < now - 1e-9) {
        state->nextIndex =
            static_cast<long long>(std::floor((now - state->start) / state->interval + 1e-9)) + 1;
    }
    const double deadline = state->start + state->nextIndex * state->interval;
    std::weak_ptr<State> weak = state;
    state->entry = state->loop->postAt(
        deadline,
        [weak, deadline] {
            auto s = weak.lock();
            if (!s || !s->valid || s->paused) {
                return;
            }
            s->entry.detach();
            // The grid time, not the moment the entry really ran.
            s->timestamp = deadline;
            ++s->nextIndex;
            ++s->frames;
            // The next frame is posted before the callback runs, so a callback that pauses,
            // invalidates or changes the rate has a pending entry to cancel.
            schedule(s);
            if (s->owner && s->callback) {
                auto callback = s->callback;
                callback(*s->owner);
            }
        },
        state->origin);
}

void DisplayLink::invalidate() {
    if (!state_ || !state_->valid) {
        return;
    }
    // Final: nothing sets valid again, and schedule refuses an invalid state, so a later resume
    // posts nothing.
    state_->valid = false;
    state_->entry.cancel();
    state_->owner = nullptr;
}

bool DisplayLink::isValid() const {
    return state_ && state_->valid;
}

void DisplayLink::setPaused(bool paused) {
    if (!state_ || paused == state_->paused) {
        return;
    }
    state_->paused = paused;
    if (paused) {
        state_->entry.cancel();
    } else {
        schedule(state_);
    }
}

bool DisplayLink::isPaused() const {
    return state_ && state_->paused;
}

void DisplayLink::setPreferredFramesPerSecond(int fps) {
    if (!state_) {
        return;
    }
    // Zero or less selects the default rate, and higher requests are capped at it.
    const int rate = fps <= 0 ? kDefaultFramesPerSecond : std::min(fps, kDefaultFramesPerSecond);
    const double interval = 1.0 / rate;
    if (interval == state_->interval) {
        return;
    }
    // Restart the grid from the last frame at the new rate.
    state_->start = state_->timestamp;
    state_->interval = interval;
    state_->nextIndex = 1;
    if (state_->entry) {
        state_->entry.cancel();
        schedule(state_);
    }
}

double DisplayLink::timestamp() const {
    return state_ ? state_->timestamp : 0;
}

// Inside the callback nextIndex has already advanced, so this gives the time of the following
// frame.
double DisplayLink::targetTimestamp() const {
    return state_ ? state_->start + state_->nextIndex * state_->interval : 0;
}

double DisplayLink::duration() const {
    return state_ ? state_->interval : 0;
}

long long DisplayLink::frameCount() const {
    return state_ ? state_->frames : 0;
}

}  // namespace ui
