/*
 * Shrinks the button on touch down and springs it back on touch up, inside or outside its bounds.
 * Both steps scale the transform the button has at that moment, so a release relies on a press
 * having come before it. The tracking overrides log the call and leave the result to the base
 * class.
 */
#include "Classes/Article/LikeButton.h"

#include "core/AppSettings.h"

LikeButton::LikeButton() {
    addAction([](ui::Control& control) { static_cast<LikeButton&>(control).pressDown(); },
              ui::ControlEvents::touchDown);
    addAction([](ui::Control& control) { static_cast<LikeButton&>(control).release(); },
              ui::ControlEvents::touchUpInside | ui::ControlEvents::touchUpOutside);
}

void LikeButton::pressDown() {
    // Held weakly, so a pending animation does not keep the button alive.
    const auto weak = std::weak_ptr<ui::View>(sharedView());
    const auto target = transform().scaled(0.8, 0.8);
    ui::View::animate(0.3, [weak, target] {
        if (const auto self = weak.lock()) {
            self->setTransform(target);
        }
    });
}

void LikeButton::release() {
    const auto weak = std::weak_ptr<ui::View>(sharedView());
    // 1.25 is the inverse of the 0.8 in pressDown (0.8 * 1.25 = 1), so the two factors must be
    // changed together or the button ends at another size after every tap.
    const auto target = transform().scaled(1.25, 1.25);
    ui::View::animateWithSpring(0.3, 0, 0.4, 0.9, {}, [weak, target] {
        if (const auto self = weak.lock()) {
            self->setTransform(target);
        }
    });
}

bool LikeButton::beginTracking(const ui::Touch& touch, const ui::Event& event) {
    printLog("beginTracking");
    return ui::Button::beginTracking(touch, event);
}

bool LikeButton::continueTracking(const ui::Touch& touch, const ui::Event& event) {
    printLog("continueTrackting");
    return ui::Button::continueTracking(touch, event);
}

void LikeButton::endTracking(const ui::Touch* touch, const ui::Event* event) {
    printLog("endTracking");
    ui::Button::endTracking(touch, event);
}

void LikeButton::cancelTracking(const ui::Event* event) {
    printLog("cacleTracking");
    ui::Button::cancelTracking(event);
}
