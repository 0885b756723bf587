/*
 * Turns one finger's touches into control events and passes them to the registered actions.
 * touchesBegan picks the touch to follow by its identifier, and the later touch methods act on
 * that touch alone until it ends or is cancelled. Each of them updates the tracking fields and the
 * highlight first, then reaches the registrations through sendActionsForControlEvents and
 * sendAction. State setters call stateDidChange only on a real change. Actions run synchronously
 * and may drop the control or edit its registrations, so the senders hold a strong reference and
 * loop over a copy.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"

namespace ui {

// Registrations are not merged: adding the same receiver and action twice makes it run twice.
void Control::addTargetAction(TargetAction action, ControlEvents events) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (events == ControlEvents::none) {
        return;
    }
    registrations_.push_back({std::move(action), events});
}

void Control::removeTarget(const void* target, ControlEvents events) {
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (target == nullptr || it->action.target() == target) {
            // Clears just the given bits, so a registration for touchDown and touchUpInside (0x41)
            // that loses touchUpInside (0x40) stays on with 0x01. It is erased once no bits are
            // left.
            const auto remaining = static_cast<ControlEvents>(static_cast<unsigned>(it->events) &
                                                              ~static_cast<unsigned>(events));
            if (remaining == ControlEvents::none) {
                it = registrations_.erase(it);
                continue;
            }
            it->events = remaining;
        }
        ++it;
    }
}

std::size_t Control::actionCount(ControlEvents events) const {
    return static_cast<std::size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [&](const auto& r) { return intersects(r.events, events) && r.action.isAlive(); }));
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<View> keep = sharedView();
    // Receivers that are gone never come back.
    registrations_.erase(std::remove_if(registrations_.begin(), registrations_.end(),
                                        [](const auto& r) { return !r.action.isAlive(); }),
                         registrations_.end());
    // An action may add or remove registrations while this loop runs. Working on a copy keeps the
    // iterators valid; an action added meanwhile waits for the next send, and one removed
    // meanwhile still runs in this one.
    const auto snapshot = registrations_;
    for (const auto& r : snapshot) {
        if (intersects(r.events, events)) {
            // Passes on the overlap alone: a registration for 0x41 hears 0x01 when touchDown is
            // sent.
            sendAction(r.action, r.events & events);
        }
    }
}

void Control::sendAction(const TargetAction& action, ControlEvents) {
    action.send(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // Written directly rather than through setHighlighted, so disabling a highlighted control
        // reports one state change, not two.
        highlighted_ = false;
    }
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const {
    ControlState s = ControlState::normal;
    if (highlighted_) {
        s = s | ControlState::highlighted;
    }
    if (!enabled_) {
        s = s | ControlState::disabled;
    }
    if (selected_) {
        s = s | ControlState::selected;
    }
    return s;
}

// The negative inset grows the bounds: with bounds of 100 by 40 at the origin, x from -70 to 170
// and y from -70 to 110 count as inside.
bool Control::isInsideTrackingArea(const gfx::Point& point) const {
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(point);
}

namespace {

const Touch* findTouch(const TouchSet& touches, std::uint64_t id) {
    for (const auto& t : touches) {
        if (t->identifier() == id) {
            return t.get();
        }
    }
    return nullptr;
}

}  // namespace

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    // A second finger is ignored while one is tracked.
    if (!enabled_ || touches.empty() || hasTrackedTouch_) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    const Touch& touch = *touches.front();
    trackedTouch_ = touch.identifier();
    hasTrackedTouch_ = true;
    touchInside_ = true;
    // A false answer stops continueTracking, but the control events go on for this touch.
    tracking_ = beginTracking(touch, event);
    setHighlighted(true);
    ControlEvents events = ControlEvents::touchDown;
    if (touch.tapCount() > 1) {
        events = events | ControlEvents::touchDownRepeat;
    }
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!hasTrackedTouch_) {
        return;
    }
    const Touch* touch = findTouch(touches, trackedTouch_);
    // A control disabled during the drag ignores moves yet keeps the touch, so that its end or
    // cancel still resets the tracking fields.
    if (!touch || !enabled_) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    const bool inside = isInsideTrackingArea(touch->locationInView(this));
    const bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    // The crossing is reported before the drag itself, so leaving the area sends touchDragExit and
    // then touchDragOutside.
    if (inside != wasInside) {
        sendActionsForControlEvents(inside ? ControlEvents::touchDragEnter : ControlEvents::touchDragExit);
    }
    sendActionsForControlEvents(inside ? ControlEvents::touchDragInside : ControlEvents::touchDragOutside);
    if (tracking_) {
        tracking_ = continueTracking(*touch, event);
    }
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!hasTrackedTouch_) {
        return;
    }
    const Touch* touch = findTouch(touches, trackedTouch_);
    if (!touch) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    // Cleared before the hooks and actions run, so they already see the touch as finished.
    hasTrackedTouch_ = false;
    const bool inside = isInsideTrackingArea(touch->locationInView(this));
    touchInside_ = inside;
    tracking_ = false;
    setHighlighted(false);
    // Runs for a disabled control too, so a subclass can close what beginTracking opened; just the
    // event is held back.
    endTracking(touch, &event);
    if (!enabled_) {
        return;
    }
    sendActionsForControlEvents(inside ? ControlEvents::touchUpInside : ControlEvents::touchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!hasTrackedTouch_ || !findTouch(touches, trackedTouch_)) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    hasTrackedTouch_ = false;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    cancelTracking(&event);
    if (enabled_) {
        sendActionsForControlEvents(ControlEvents::touchCancel);
    }
}

}  // namespace ui
