#pragma once

#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/ui/View.h"

// The bouncing press that QAAnimationButton and QAAnimationView share. `Control` is either class:
// it has animationState / setAnimationState, animationDuration and animationGroup, and its own
// state enumeration `State` with Normal, Shrinking and Expanding.
//
// Every closure holds the control weakly: a control that is released while it shrinks or grows
// is freed at once, and the steps still queued for it do nothing.
namespace qapress {

inline constexpr double kPressedScale = 0.9;

template <typename Control>
void touchesBegan(Control& control) {
    using State = typename Control::State;
    if (control.animationState() != State::Normal) {
        return;
    }
    control.setAnimationState(State::Shrinking);
    control.animationGroup().enter();
    std::weak_ptr<ui::View> weak = control.sharedView();
    ui::View::animate(
        control.animationDuration(),
        [&control] { control.setTransform(gfx::AffineTransform::scale(kPressedScale, kPressedScale)); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<Control>(weak.lock())) {
                self->animationGroup().leave();
            }
        });
}

template <typename Control>
void touchesEnded(Control& control) {
    using State = typename Control::State;
    control.setAnimationState(State::Expanding);
    std::weak_ptr<ui::View> weak = control.sharedView();
    // Waits for a shrink still under way, so that a quick tap shows the whole press.
    control.animationGroup().notify(foundation::DispatchQueue::main(), [weak] {
        auto self = std::static_pointer_cast<Control>(weak.lock());
        if (!self) {
            return;
        }
        ui::View::animate(
            self->animationDuration(), [&self] { self->setTransform(gfx::AffineTransform::identity()); },
            [weak](bool) {
                if (auto control = std::static_pointer_cast<Control>(weak.lock())) {
                    control->setAnimationState(State::Normal);
                }
            });
    });
}

}  // namespace qapress
