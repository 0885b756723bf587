/*
 * Decides which recognisers follow a touch, feeds them its phases and settles which one wins. The
 * routing keeps a shared record per touch from `began` until it ends or is cancelled; its return
 * value says whether the view should still get the touch. Recognisers read their tracked touches
 * and report through `setState()`, which asks the delegates, uses the records to find rivals and
 * fail them, cancels the views' touches and then runs the actions. Touches must be attached before
 * the handlers run and detached after them, because the handlers count and locate fingers from
 * that list. Resetting waits for the last finger to go.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/GestureRouting.h"

namespace ui {

// ---- the views' side

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!recognizer) {
        return;
    }
    // A recogniser belongs to one view at a time, so moving it ends whatever it was doing for the
    // old view before the new one takes it.
    if (auto old = recognizer->view(); old && old.get() != this) {
        old->removeGestureRecognizer(recognizer.get());
    }
    // Adding it twice to the same view changes nothing; a second entry would put it into each
    // touch's list twice.
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) !=
        gestureRecognizers_.end()) {
        return;
    }
    // This has to come before the next line, which moves the pointer away.
    recognizer->view_ = sharedView();
    gestureRecognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                           [recognizer](const auto& g) { return g.get() == recognizer; });
    if (it == gestureRecognizers_.end()) {
        return;
    }
    // The list may hold the last reference. This one keeps the recogniser alive through the calls
    // below, and `setEnabled()` needs a shared owner for `shared_from_this()`.
    std::shared_ptr<GestureRecognizer> keep = *it;
    gestureRecognizers_.erase(it);
    keep->view_.reset();
    // Switching off cancels a running gesture, drops its touches and resets it; switching on again
    // leaves it ready for another view. The view link is already cleared, so a cancel action run
    // here sees a null `view()`.
    keep->setEnabled(false);
    keep->setEnabled(true);
}

// ---- routing

namespace internal {

namespace {

// What the routing remembers about one touch. The recogniser list is fixed when the touch begins,
// so one added to a view later does not join in midway. The last event is kept because a gesture
// can begin from a timer, when no event is at hand to pass to `touchesCancelled`.
struct TouchRecord {
    std::weak_ptr<Touch> touch;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
    bool takenFromView = false;
    Event lastEvent;
};

// Keyed by the touch's address, which is why entries are erased once the touch is over: a later
// touch could get the same address.
std::map<const Touch*, TouchRecord>& records() {
    static std::map<const Touch*, TouchRecord> map;
    return map;
}

// Still interested in touches, so `possible` counts here. `mayBegin()` uses a different test,
// where `possible` does not count but `ended` does.
bool isRunning(GestureRecognizerState s) {
    return s == GestureRecognizerState::possible || s == GestureRecognizerState::began ||
           s == GestureRecognizerState::changed;
}

// Where the recognisers that see a touch start. A scroll view takes the touches that begin in it
// (its hit test answers itself), but the recognisers of the content under the finger still see
// them first, as they would on the platform: a tap recogniser on a row's picture fires, and the
// scroll view, further up, keeps its own. Nested scroll views are looked through the same way.
std::shared_ptr<View> recognizerStart(const Touch& touch, const Event& event) {
    std::shared_ptr<View> start = touch.view();
    while (auto* scroll = dynamic_cast<ScrollView*>(start.get())) {
        // The qualified call bypasses the scroll view's own override and searches its content.
        // With a picture inside a scroll view, the first pass turns the scroll view into the
        // picture, the cast then fails and the loop ends.
        auto inner = scroll->View::hitTest(touch.locationInView(scroll), &event);
        if (!inner || inner == start) {
            break;
        }
        start = std::move(inner);
    }
    return start;
}

}  // namespace

// Returns true when the view should get this phase of the touch too, false once a recogniser has
// taken the touch.
bool routeTouchToGestureRecognizers(const std::shared_ptr<Touch>& touch, const Event& event) {
    auto& all = records();
    const TouchPhase phase = touch->phase();
    if (phase == TouchPhase::began) {
        TouchRecord record;
        record.touch = touch;
        // Walks from the innermost view up to the root. The list keeps that order, so inner
        // recognisers handle each phase first and win when two would recognise at the same moment.
        for (std::shared_ptr<View> v = recognizerStart(*touch, event); v;
             v = v->superview() ? v->superview()->sharedView() : nullptr) {
            for (const auto& g : v->gestureRecognizers()) {
                // One that failed or ended while another finger is still down has not been reset
                // yet, and sits out new touches until it is.
                if (!g->isEnabled() || !isRunning(g->state())) {
                    continue;
                }
                if (auto d = g->delegate(); d && !d->shouldReceiveTouch(*g, *touch)) {
                    continue;
                }
                record.recognizers.push_back(g);
            }
        }
        // Without a record, the later phases of this touch find nothing below and go straight to
        // the view.
        if (record.recognizers.empty()) {
            return true;
        }
        record.lastEvent = event;
        all[touch.get()] = std::move(record);
        // Attached in a pass of its own, before any handler runs: `numberOfTouches()` must already
        // include the new finger in `touchesBegan`, and rivals are looked up through the tracked
        // touches.
        for (const auto& weak : all[touch.get()].recognizers) {
            if (auto g = weak.lock()) {
                g->attachTouch(touch);
            }
        }
    }
    auto it = all.find(touch.get());
    if (it == all.end()) {
        return true;
    }
    // Refreshed before the handlers, since one of them may recognise and pass this event on to the
    // view as a cancel.
    it->second.lastEvent = event;
    // A copy, because handlers run actions, and those may change the records while this loop is
    // going.
    const auto recognizers = it->second.recognizers;
    const TouchSet changed{touch};
    for (const auto& weak : recognizers) {
        auto g = weak.lock();
        // Checked again for each one: an earlier recogniser in this loop may have failed this one,
        // or an action may have disabled it, which clears its touches.
        if (!g || !g->followsTouch(*touch) || !isRunning(g->state())) {
            continue;
        }
        switch (phase) {
            case TouchPhase::began:
                g->touchesBegan(changed, event);
                break;
            case TouchPhase::moved:
            case TouchPhase::stationary:
                g->touchesMoved(changed, event);
                break;
            case TouchPhase::ended:
                g->touchesEnded(changed, event);
                break;
            case TouchPhase::cancelled:
                g->touchesCancelled(changed, event);
                break;
        }
    }
    // Looked up afresh because the handlers may have changed the map. The answer is read before
    // the record is erased, so a tap recognised on this very `ended` still keeps it from the view,
    // which has had `touchesCancelled` instead.
    it = all.find(touch.get());
    const bool deliver = it == all.end() || !it->second.takenFromView;
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        if (it != all.end()) {
            all.erase(it);
        }
        // Detaching waits until each recogniser has handled the end, so during `touchesEnded` the
        // lifted finger still counts in `numberOfTouches()` and in the centroid.
        for (const auto& weak : recognizers) {
            if (auto g = weak.lock()) {
                g->detachTouch(*touch);
                g->resetIfFinished();
            }
        }
    }
    return deliver;
}

// The rivals of a recogniser: others listed in the records of the touches it follows. Two that
// share two fingers meet twice here but are returned once. The strong pointers keep them alive
// while the caller runs delegates and state changes.
std::vector<std::shared_ptr<GestureRecognizer>> recognizersSharingTouches(
    const GestureRecognizer& recognizer) {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (const auto& weakTouch : recognizer.trackedTouches()) {
        auto touch = weakTouch.lock();
        if (!touch) {
            continue;
        }
        auto it = records().find(touch.get());
        if (it == records().end()) {
            continue;
        }
        for (const auto& weak : it->second.recognizers) {
            auto g = weak.lock();
            if (g && g.get() != &recognizer && std::find(out.begin(), out.end(), g) == out.end()) {
                out.push_back(g);
            }
        }
    }
    return out;
}

void takeTouchesFromViews(const GestureRecognizer& recognizer) {
    for (const auto& weakTouch : recognizer.trackedTouches()) {
        auto touch = weakTouch.lock();
        if (!touch) {
            continue;
        }
        auto it = records().find(touch.get());
        if (it == records().end() || it->second.takenFromView) {
            continue;
        }
        // Set before the view is called, so the view hears of the cancel once even if its handler
        // leads back here.
        it->second.takenFromView = true;
        // A copy, so the event outlives the record should the view's handler cause it to be
        // erased.
        const Event event = it->second.lastEvent;
        if (auto view = touch->view()) {
            view->touchesCancelled(TouchSet{touch}, event);
        }
    }
}

}  // namespace internal

// ---- GestureRecognizer

GestureRecognizer::~GestureRecognizer() = default;

double GestureRecognizer::now() {
    return foundation::nowSeconds();
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        auto keep = shared_from_this();
        if (state_ == State::began || state_ == State::changed) {
            // Assigned directly, because `setState()` ignores calls while the recogniser is
            // disabled. A gesture still in `possible` is dropped without an action.
            state_ = State::cancelled;
            sendActions();
        }
        // Enabling it again while the finger is still down does not bring that touch back; the
        // recogniser waits for a new one.
        touches_.clear();
        reset();
        state_ = State::possible;
    }
}

void GestureRecognizer::attachTouch(const std::shared_ptr<Touch>& touch) {
    if (!followsTouch(*touch)) {
        touches_.push_back(touch);
    }
}

void GestureRecognizer::detachTouch(const Touch& touch) {
    if (auto t = std::find_if(touches_.begin(), touches_.end(),
                              [&](const auto& w) { return w.lock().get() == &touch; });
        t != touches_.end()) {
        // Remembered so that `locationInView()` still has an answer when no finger is left.
        lastLocation_ = touch.locationInWindow();
        touches_.erase(t);
    }
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [](const auto& w) { return w.expired(); }),
        touches_.end());
}

bool GestureRecognizer::followsTouch(const Touch& touch) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [&](const auto& w) { return w.lock().get() == &touch; });
}

// Does nothing while a finger is down, so a failed recogniser stays failed for the rest of the
// touch. One still in `possible` is left alone too, which lets a double tap keep its count between
// the taps.
void GestureRecognizer::resetIfFinished() {
    if (!touches_.empty()) {
        return;
    }
    if (state_ == State::ended || state_ == State::cancelled || state_ == State::failed) {
        auto keep = shared_from_this();
        reset();
        state_ = State::possible;
    }
}

std::vector<gfx::Point> GestureRecognizer::touchLocations() const {
    std::vector<gfx::Point> points;
    for (const auto& w : touches_) {
        if (auto t = w.lock()) {
            points.push_back(t->locationInWindow());
        }
    }
    return points;
}

// Averages the touches in window coordinates and then converts; a null view leaves the result in
// the window's. Fingers at (10, 20) and (30, 40) give (20, 30).
gfx::Point GestureRecognizer::locationInView(const View* view) const {
    const auto points = touchLocations();
    gfx::Point c = lastLocation_;
    if (!points.empty()) {
        c = {};
        for (const auto& p : points) {
            c.x += p.x / static_cast<double>(points.size());
            c.y += p.y / static_cast<double>(points.size());
        }
    }
    return view ? view->convertPointFrom(c, nullptr) : c;
}

gfx::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    const auto points = touchLocations();
    // An index past the last touch falls back to the centroid.
    if (index >= points.size()) {
        return locationInView(view);
    }
    return view ? view->convertPointFrom(points[index], nullptr) : points[index];
}

// One cancelled finger is enough to end the whole gesture. Actions hear of it only if the gesture
// had begun; otherwise it fails silently.
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    if (state_ == State::began || state_ == State::changed) {
        setState(State::cancelled);
    } else if (state_ == State::possible) {
        setState(State::failed);
    }
}

// The checks on leaving `possible`: the delegate first, then controls under the finger, then
// recognisers already running on the same touches. A false answer makes `setState()` fail the
// recogniser.
bool GestureRecognizer::mayBegin() {
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) {
        return false;
    }
    auto myView = view();
    if (yieldsToControls()) {
        // A control below the recogniser's view keeps its tap.
        for (const auto& w : touches_) {
            auto t = w.lock();
            if (!t) {
                continue;
            }
            // The walk stops before the recogniser's own view, so one attached to a control itself
            // is not blocked by that control. A disabled control does not block either.
            for (std::shared_ptr<View> v = t->view(); v && v != myView;
                 v = v->superview() ? v->superview()->sharedView() : nullptr) {
                if (auto* control = dynamic_cast<Control*>(v.get()); control && control->isEnabled()) {
                    return false;
                }
            }
        }
    }
    for (const auto& other : internal::recognizersSharingTouches(*this)) {
        const State s = other->state();
        // `ended` counts because a recognised gesture keeps that state until its fingers lift, and
        // so still holds the touches against latecomers.
        const bool running = s == State::began || s == State::changed || s == State::ended;
        if (!running) {
            continue;
        }
        const auto mine = delegate();
        const auto theirs = other->delegate();
        // Consent from either delegate is enough; the second is not asked when the first agrees.
        const bool together = (mine && mine->shouldRecognizeSimultaneouslyWith(*this, *other)) ||
                              (theirs && theirs->shouldRecognizeSimultaneouslyWith(*other, *this));
        if (!together && other->canPrevent(*this) && canBePreventedBy(*other)) {
            return false;
        }
    }
    return true;
}

// Moves that make no sense from the current state are ignored: `changed` needs a gesture that has
// begun, and `failed` works only from `possible`. Cancelling from `possible` becomes `failed`,
// without an action.
void GestureRecognizer::setState(State state) {
    // An action may release the last outside reference to this recogniser while it is still
    // running.
    auto keep = shared_from_this();
    if (!enabled_) {
        return;
    }
    const State old = state_;
    switch (state) {
        case State::possible:
            state_ = State::possible;
            return;
        case State::failed:
            if (old == State::possible) {
                state_ = State::failed;
            }
            return;
        case State::cancelled:
            if (old == State::began || old == State::changed) {
                state_ = State::cancelled;
                sendActions();
            } else if (old == State::possible) {
                state_ = State::failed;
            }
            return;
        case State::changed:
            if (old == State::began || old == State::changed) {
                state_ = State::changed;
                sendActions();
            }
            return;
        case State::began:
        case State::ended:
            break;
    }
    if (old == State::possible) {
        if (!mayBegin()) {
            state_ = State::failed;
            return;
        }
        // Set before the rivals are visited, so their delegates already see this one as begun or
        // recognised.
        state_ = state;
        // The winner fails the recognisers still deciding about the same touches.
        for (const auto& other : internal::recognizersSharingTouches(*this)) {
            if (other->state() != State::possible) {
                continue;
            }
            const auto mine = delegate();
            const auto theirs = other->delegate();
            const bool together = (mine && mine->shouldRecognizeSimultaneouslyWith(*this, *other)) ||
                                  (theirs && theirs->shouldRecognizeSimultaneouslyWith(*other, *this));
            if (!together && canPrevent(*other) && other->canBePreventedBy(*this)) {
                other->setState(State::failed);
            }
        }
        // The views lose the touch before the actions run, so a control has been told of the
        // cancel by the time an action changes the interface.
        if (cancelsTouchesInView_) {
            internal::takeTouchesFromViews(*this);
        }
        sendActions();
        return;
    }
    // A gesture that has already ended does not report its end twice.
    if (state == State::ended && (old == State::began || old == State::changed)) {
        state_ = State::ended;
        sendActions();
    }
}

void GestureRecognizer::sendActions() {
    // A copy, so an action may add or remove actions while the loop runs; such changes take effect
    // from the next round.
    const auto actions = actions_;
    for (const auto& action : actions) {
        action(*this);
    }
}

// ---- Tap

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    // A new finger arrived in time, so the pending failure of a multi-tap is called off.
    failEntry_.cancel();
    for (const auto& t : touches) {
        starts_.push_back(t->locationInWindow());
    }
    down_ += static_cast<int>(touches.size());
    // The peak tells how many fingers the tap used, even if they land and lift one by one. For a
    // two-finger tap, `down_` goes 1, 2, 1, 0 while the peak stays 2.
    maxDown_ = std::max(maxDown_, down_);
    if (down_ > touchesRequired_) {
        setState(State::failed);
    }
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    const auto points = touchLocations();
    for (std::size_t i = 0; i < points.size() && i < starts_.size(); ++i) {
        if (points[i].distanceTo(starts_[starts_.size() - points.size() + i]) > kAllowableMovement) {
            setState(State::failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // The lift may carry a last movement, so the distance is tested once more before the tap
    // counts.
    touchesMoved(touches, event);
    if (state() != State::possible) {
        return;
    }
    down_ -= static_cast<int>(touches.size());
    if (down_ > 0) {
        return;
    }
    // Reached when the last finger is up. Too few fingers show here; too many have already failed
    // in `touchesBegan`.
    if (maxDown_ != touchesRequired_) {
        setState(State::failed);
        return;
    }
    ++tapsDone_;
    // Cleared for the next tap of the series, while `tapsDone_` carries on. With two taps
    // required, the first lift makes it 1 and starts the wait, the second makes it 2 and
    // recognises.
    maxDown_ = 0;
    starts_.clear();
    if (tapsDone_ >= tapsRequired_) {
        setState(State::ended);
    } else {
        scheduleFailure();
    }
}

void TapGestureRecognizer::scheduleFailure() {
    // Held weakly, so a pending wait does not keep the recogniser alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    failEntry_ = foundation::RunLoop::main().postAfter(kMultiTapInterval, [weak] {
        auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
        if (!self) {
            return;
        }
        self->failEntry_.detach();
        if (self->state() == State::possible) {
            self->setState(State::failed);
            // No finger is down at this point, so the routing will not do the reset; without this
            // call the recogniser would stay failed and refuse later touches.
            self->resetIfFinished();
        }
    });
}

void TapGestureRecognizer::reset() {
    failEntry_.cancel();
    tapsDone_ = 0;
    down_ = 0;
    maxDown_ = 0;
    starts_.clear();
}

// ---- Long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    cancelTimer();
}

void LongPressGestureRecognizer::cancelTimer() {
    timerEntry_.cancel();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) {
        starts_.push_back(t->locationInWindow());
    }
    // The new finger is already counted, since the routing attaches it before this call.
    if (static_cast<int>(numberOfTouches()) > touchesRequired_) {
        cancelTimer();
        setState(State::failed);
        return;
    }
    // The wait starts when the last required finger lands, not the first.
    if (static_cast<int>(numberOfTouches()) == touchesRequired_ && state() == State::possible) {
        cancelTimer();
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        timerEntry_ = foundation::RunLoop::main().postAfter(minimumPressDuration_, [weak] {
            auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
            if (!self) {
                return;
            }
            self->timerEntry_.detach();
            if (self->state() == State::possible && self->numberOfTouches() > 0) {
                // The gesture begins from the timer rather than from a touch, so no event is being
                // routed at this moment.
                self->setState(State::began);
            }
        });
    }
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == State::possible) {
        const auto points = touchLocations();
        for (std::size_t i = 0; i < points.size() && i < starts_.size(); ++i) {
            // The indexes match because a lift before the press begins fails it, so no start is
            // left without its finger.
            if (points[i].distanceTo(starts_[i]) > allowableMovement_) {
                cancelTimer();
                setState(State::failed);
                return;
            }
        }
    } else {
        // Once the press has begun, the distance limit no longer applies and each movement is
        // reported.
        setState(State::changed);
    }
}

// The first finger to lift decides: too early fails the press, later ends it.
void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    cancelTimer();
    if (state() == State::possible) {
        setState(State::failed);
    } else {
        setState(State::ended);
    }
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    starts_.clear();
}

// ---- Pan

gfx::Point PanGestureRecognizer::centroid() const {
    return locationInView(nullptr);
}

// Converts two points and subtracts them, so the view's position cancels out and only scale or
// rotation remains. For an unscaled view at (100, 50), the vector (10, 0) becomes (-90, -50) minus
// (-100, -50), which is (10, 0) again.
gfx::Point PanGestureRecognizer::vectorInView(const gfx::Point& v, const View* view) const {
    if (!view) {
        return v;
    }
    const gfx::Point a = view->convertPointFrom({0, 0}, nullptr);
    const gfx::Point b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    const gfx::Point c = centroid();
    // With the base at (100, 100), no offset and the fingers now at (130, 100), this reads (30,
    // 0).
    return vectorInView({c.x - base_.x + offset_.x, c.y - base_.y + offset_.y}, view);
}

// Measures from the present centroid on, and keeps the wanted value as an offset in window space,
// so it is converted the opposite way from `vectorInView()`.
void PanGestureRecognizer::setTranslation(const gfx::Point& translation, const View* view) {
    base_ = centroid();
    if (view) {
        const gfx::Point a = view->convertPoint({0, 0}, nullptr);
        const gfx::Point b = view->convertPoint(translation, nullptr);
        offset_ = {b.x - a.x, b.y - a.y};
    } else {
        offset_ = translation;
    }
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const {
    return vectorInView(velocity_, view);
}

void PanGestureRecognizer::sample(const gfx::Point& point) {
    const double t = now();
    samples_.push_back({t, point});
    // Keeps about a tenth of a second, but at least two samples. With samples at 0.00, 0.05 and
    // 0.12 s the first is dropped, and 14 points covered since 0.05 s give 200 points per second.
    while (samples_.size() > 2 && t - samples_.front().time > 0.1) {
        samples_.erase(samples_.begin());
    }
    const Sample& first = samples_.front();
    const double dt = t - first.time;
    // Two samples at the same clock time would divide by zero; the earlier velocity stands
    // instead.
    if (dt > 0) {
        velocity_ = {(point.x - first.point.x) / dt, (point.y - first.point.y) / dt};
    }
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (static_cast<int>(numberOfTouches()) > maxTouches_) {
        return;
    }
    // Empty samples mark a fresh gesture, as `reset()` clears them.
    if (state() == State::possible && samples_.empty()) {
        start_ = centroid();
        base_ = start_;
        offset_ = {};
        velocity_ = {};
    } else {
        // Another finger: keep the translation continuous.
        const gfx::Point t = translationInView(nullptr);
        base_ = centroid();
        offset_ = t;
    }
    sample(centroid());
}

bool PanGestureRecognizer::shouldBeginWithMovement(const gfx::Point&, const gfx::Point&) const {
    return true;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    const gfx::Point c = centroid();
    sample(c);
    if (state() == State::possible) {
        const gfx::Point delta{c.x - start_.x, c.y - start_.y};
        // Measured in a straight line: a move of (6, 8) is exactly 10 and begins the pan. The
        // translation then already reads (6, 8), as the base stays at the start.
        if (std::hypot(delta.x, delta.y) < kHysteresis || static_cast<int>(numberOfTouches()) < minTouches_) {
            return;
        }
        if (!shouldBeginWithMovement(start_, delta)) {
            setState(State::failed);
            return;
        }
        setState(State::began);
    } else {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
    sample(centroid());
    std::size_t stillDown = 0;
    for (const auto& w : trackedTouches()) {
        // The lifted finger is still tracked during this call, so fingers are counted by phase.
        // The pan goes on until the last one lifts.
        if (auto t = w.lock(); t && t->phase() != TouchPhase::ended && t->phase() != TouchPhase::cancelled) {
            ++stillDown;
        }
    }
    if (stillDown > 0) {
        return;
    }
    if (state() == State::possible) {
        setState(State::failed);
    } else {
        setState(State::ended);
    }
}

void PanGestureRecognizer::reset() {
    samples_.clear();
    velocity_ = {};
    offset_ = {};
    // With no touches left, the centroid is the last known location, so the translation reads zero
    // after a reset.
    start_ = base_ = centroid();
}

// ---- Screen edge pan

void ScreenEdgePanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    // Runs first so that the start point and first sample exist whatever the edge test decides.
    PanGestureRecognizer::touchesBegan(touches, event);
    // The edge test applies to the first finger; later ones may land anywhere.
    if (state() != State::possible || numberOfTouches() != 1) {
        return;
    }
    const Touch& t = *touches.front();
    const gfx::Point p = t.locationInWindow();
    const double width = t.window() ? t.window()->bounds().width() : 0;
    const unsigned e = static_cast<unsigned>(edges_);
    // Only the left and right edges are tested, so a recogniser set to top or bottom alone fails
    // at once. In a window 390 wide, the right edge starts at x = 370. Without a window the width
    // is 0 and the right edge is ruled out.
    const bool nearEdge =
        ((e & static_cast<unsigned>(RectEdge::left)) && p.x <= kEdgeWidth) ||
        ((e & static_cast<unsigned>(RectEdge::right)) && width > 0 && p.x >= width - kEdgeWidth);
    if (!nearEdge) {
        setState(State::failed);
    }
}

bool ScreenEdgePanGestureRecognizer::shouldBeginWithMovement(const gfx::Point&,
                                                             const gfx::Point& delta) const {
    // Mostly vertical movement belongs to scrolling content; an exact diagonal still passes.
    // Beyond that, the movement must point inwards: rightwards from the left edge, leftwards from
    // the right.
    if (std::abs(delta.x) < std::abs(delta.y)) {
        return false;
    }
    const unsigned e = static_cast<unsigned>(edges_);
    return ((e & static_cast<unsigned>(RectEdge::left)) && delta.x > 0) ||
           ((e & static_cast<unsigned>(RectEdge::right)) && delta.x < 0);
}

// ---- Pinch

double PinchGestureRecognizer::spread() const {
    const auto points = touchLocations();
    if (points.size() < 2) {
        return 0;
    }
    return points[0].distanceTo(points[1]);
}

// Makes the present finger distance the new reference. After `setScale(1)` with the fingers 200
// apart, moving them to 300 reads 1.5.
void PinchGestureRecognizer::setScale(double scale) {
    baseScale_ = scale;
    scale_ = scale;
    initialSpread_ = spread();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    // A spread of zero means not measured yet, so the second finger sets the reference and an
    // existing one is not overwritten.
    if (numberOfTouches() == 2 && initialSpread_ <= 0) {
        initialSpread_ = spread();
        lastTime_ = now();
    } else if (numberOfTouches() > 2 && state() == State::possible) {
        setState(State::failed);
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (numberOfTouches() < 2 || initialSpread_ <= 0) {
        return;
    }
    const double s = spread();
    const double t = now();
    const double newScale = baseScale_ * s / initialSpread_;
    // Two moves at the same clock time keep the earlier velocity rather than divide by zero.
    if (t > lastTime_) {
        velocity_ = (newScale - scale_) / (t - lastTime_);
    }
    lastTime_ = t;
    if (state() == State::possible) {
        // Until the distance has changed by 5 points the reported scale stays as it was; on
        // beginning it takes in the whole change so far.
        if (std::abs(s - initialSpread_) < kHysteresis) {
            return;
        }
        scale_ = newScale;
        setState(State::began);
    } else {
        scale_ = newScale;
        setState(State::changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == State::began || state() == State::changed) {
        setState(State::ended);
    } else if (state() == State::possible) {
        setState(State::failed);
    }
}

void PinchGestureRecognizer::reset() {
    // Zero lets the next pair of fingers measure its own starting distance.
    initialSpread_ = 0;
    baseScale_ = 1;
    scale_ = 1;
    velocity_ = 0;
}

// ---- Swipe

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (static_cast<int>(numberOfTouches()) > touchesRequired_) {
        setState(State::failed);
        return;
    }
    // Taken again for each finger that lands, so with several fingers the distance and the time
    // limit both count from the last one.
    start_ = locationInView(nullptr);
    startTime_ = now();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() != State::possible) {
        return;
    }
    if (now() - startTime_ > kMaximumDuration) {
        setState(State::failed);
        return;
    }
    if (static_cast<int>(numberOfTouches()) != touchesRequired_) {
        return;
    }
    const gfx::Point c = locationInView(nullptr);
    const double dx = c.x - start_.x;
    const double dy = c.y - start_.y;
    const unsigned d = static_cast<unsigned>(direction_);
    // The larger component picks the axis, and a tie counts as horizontal.
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const double along = horizontal ? std::abs(dx) : std::abs(dy);
    const double across = horizontal ? std::abs(dy) : std::abs(dx);
    if (along < kMinimumDistance) {
        return;
    }
    SwipeDirection moved = horizontal ? (dx > 0 ? SwipeDirection::right : SwipeDirection::left)
                                      : (dy > 0 ? SwipeDirection::down : SwipeDirection::up);
    // Sideways drift may be at most half the travel. A move of (60, 20) passes as a swipe right,
    // since 20 is within 30; (60, 40) fails. A direction not among the allowed bits fails too.
    if ((d & static_cast<unsigned>(moved)) && across <= along * 0.5) {
        setState(State::ended);
    } else {
        setState(State::failed);
    }
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // A quick stroke may cover its distance in the final movement, so the end point is judged
    // before the swipe is given up.
    touchesMoved(touches, event);
    if (state() == State::possible) {
        setState(State::failed);
    }
}

void SwipeGestureRecognizer::reset() {
    start_ = {};
    startTime_ = 0;
}

}  // namespace ui
