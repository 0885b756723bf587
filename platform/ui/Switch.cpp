/*
 * Keeps one boolean, on_, and derives the look from it: applyLook sets the colours and the thumb's
 * place, so whatever changes the state or a tint ends there. Touches arrive through beginTracking,
 * which stores the start point, and endTracking, which weighs it against the end point, calls
 * setOn and then sends valueChanged. Since setOn itself sends nothing, code that sets the switch
 * does not trigger its own handlers.
 */
#include "platform/ui/Switch.h"

#include <cmath>

#include "platform/ui/Make.h"

namespace ui {

namespace {

constexpr double kThumbInset = 2;
// A drag at least this long decides by where it ends rather than turning the switch over.
constexpr double kDragDistance = 10;

}  // namespace

Switch::Switch() : Switch(gfx::Rect()) {}

Switch::Switch(const gfx::Rect& frame) : Control(gfx::Rect(frame.origin, kSize)) {
    track_ = make<View>();
    // Track and thumb take no touches themselves, so tracking stays with the switch.
    track_->setUserInteractionEnabled(false);
    track_->layer().setCornerRadius(kSize.height / 2);
    thumb_ = make<View>();
    thumb_->setUserInteractionEnabled(false);
    const double diameter = kSize.height - 2 * kThumbInset;
    thumb_->layer().setCornerRadius(diameter / 2);
    thumb_->layer().setShadowOpacity(0.2);
    thumb_->layer().setShadowRadius(2);
    thumb_->layer().setShadowOffset({0, 2});
    View::addSubview(track_);
    View::addSubview(thumb_);
    applyLook();
}

void Switch::setFrame(const gfx::Rect& frame) {
    Control::setFrame(gfx::Rect(frame.origin, kSize));
}

// With a height of 31 and an inset of 2 the thumb is 27 across; its x is 2 when off and 51 - 2 -
// 27 = 22 when on.
gfx::Rect Switch::thumbFrame(bool on) const {
    const double diameter = kSize.height - 2 * kThumbInset;
    const double x = on ? kSize.width - kThumbInset - diameter : kThumbInset;
    return gfx::Rect(x, kThumbInset, diameter, diameter);
}

void Switch::applyLook() {
    track_->setFrame(gfx::Rect({0, 0}, kSize));
    track_->setBackgroundColor(on_ ? onTint_ : offTint_);
    thumb_->setBackgroundColor(thumbTint_);
    thumb_->setFrame(thumbFrame(on_));
}

void Switch::setOn(bool on, Animated animated) {
    if (on == on_) {
        return;
    }
    on_ = on;
    if (animated == Animated::Yes) {
        // The block holds a weak pointer, so it does not keep the switch alive.
        std::weak_ptr<View> weak = sharedView();
        View::animate(kAnimationDuration, [weak] {
            if (auto self = std::static_pointer_cast<Switch>(weak.lock())) {
                self->applyLook();
            }
        });
        return;
    }
    applyLook();
}

void Switch::setOnTintColor(const gfx::Color& color) {
    onTint_ = color;
    applyLook();
}

void Switch::setThumbTintColor(const gfx::Color& color) {
    thumbTint_ = color;
    applyLook();
}

void Switch::setOffTintColor(const gfx::Color& color) {
    offTint_ = color;
    applyLook();
}

void Switch::layoutSubviews() {
    Control::layoutSubviews();
    track_->setFrame(gfx::Rect({0, 0}, kSize));
}

bool Switch::beginTracking(const Touch& touch, const Event& event) {
    trackingStart_ = touch.locationInView(this);
    return Control::beginTracking(touch, event);
}

void Switch::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    // No touch or a disabled switch leaves the state as it was.
    if (!touch || !isEnabled()) {
        return;
    }
    const gfx::Point end = touch->locationInView(this);
    bool on = !on_;
    // From off, a drag from x = 5 to 20 stays off, because 20 is not past the middle at 25.5, and
    // sends nothing.
    if (std::abs(end.x - trackingStart_.x) >= kDragDistance) {
        on = end.x > kSize.width / 2;
    } else if (!isTouchInside()) {
        return;
    }
    if (on != on_) {
        setOn(on, Animated::Yes);
        sendActionsForControlEvents(ControlEvents::valueChanged);
    }
}

}  // namespace ui
