#pragma once

#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// The bouncing press that QAAnimationButton and QAAnimationView share, through PressAnimated below.
// `Control` has animationState / setAnimationState, animationDuration and animationGroup, and its
// own state enumeration `State` with Normal, Shrinking and Expanding.
//
// Every closure holds the control weakly: a control that is released while it shrinks or grows
// is freed at once, and the steps still queued for it do nothing.
namespace qapress {

inline constexpr double kPressedScale = 0.9;

template <typename Control>
void touchesBegan(Control& control) {
    ZENTROVA_ASSERT_MAIN_THREAD();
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
    ZENTROVA_ASSERT_MAIN_THREAD();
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

// The press behind both answer widgets: `Base` is the platform class the widget extends (ui::Button
// or ui::View), `StateEnum` the widget's own phase enumeration. Each touch callback hands the touches
// to Base's handling first (touch-up-inside actions fire at once), then drives the animation above.
template <typename Base, typename StateEnum>
class PressAnimated : public Base {
public:
    using State = StateEnum;
    static constexpr double kDefaultAnimationDuration = 0.2;

    PressAnimated() = default;
    explicit PressAnimated(const gfx::Rect& frame) : Base(frame) {}
    explicit PressAnimated(ui::FromInterfaceFile) {}

    [[nodiscard]] State animationState() const { return animationState_; }
    void setAnimationState(State state) { animationState_ = state; }
    // Length of the shrink and of the grow, in seconds.
    [[nodiscard]] double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Entered while a shrink runs; the grow waits for it to be empty.
    [[nodiscard]] foundation::DispatchGroup& animationGroup() { return animationGroup_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override {
        // An action run by the touch may release this control; it lives to the end of the call.
        const auto keep = this->sharedView();
        Base::touchesBegan(touches, event);
        qapress::touchesBegan(*this);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override {
        const auto keep = this->sharedView();
        Base::touchesEnded(touches, event);
        qapress::touchesEnded(*this);
    }

private:
    State animationState_ = State::Normal;
    double animationDuration_ = kDefaultAnimationDuration;
    foundation::DispatchGroup animationGroup_;
};

}  // namespace qapress
