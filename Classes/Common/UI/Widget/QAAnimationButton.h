#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceFile.h"

// The phase of an answer button's press animation.
enum class QAAnimationButtonState { Normal = 0, Shrinking = 1, Expanding = 2 };

// An answer option's button with a bouncing press: it shrinks to 0.9 while a finger is down and
// grows back when the finger lifts, but only once the shrink has finished, so that a quick tap still
// shows the whole press (0.2 s down, 0.2 s up).
//
// It works from the raw touch callbacks, each handing the touches to the button's own handling
// first, so touch-up-inside actions fire at once, whatever the animation is doing. A touch that
// begins while the state is not Normal starts no second shrink; a touch end always moves to
// Expanding and grows back after any running shrink (animationGroup), then returns to Normal.
// Cancelled touches are left to the button: after a cancel the button stays shrunk, in Shrinking,
// until the next touch on it ends.
//
// The animation steps hold the button weakly. Made with ui::make (in code or by an interface file,
// both the same); main thread only.
class QAAnimationButton : public ui::Button {
public:
    using State = QAAnimationButtonState;
    static constexpr double kDefaultAnimationDuration = 0.2;

    QAAnimationButton() = default;
    explicit QAAnimationButton(const gfx::Rect& frame) : ui::Button(frame) {}
    explicit QAAnimationButton(ui::FromInterfaceFile) {}

    [[nodiscard]] QAAnimationButtonState animationState() const { return animationState_; }
    void setAnimationState(QAAnimationButtonState state) { animationState_ = state; }
    // Length of the shrink and of the grow, in seconds.
    [[nodiscard]] double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Entered while a shrink runs; the grow waits for it to be empty.
    [[nodiscard]] foundation::DispatchGroup& animationGroup() { return animationGroup_; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    QAAnimationButtonState animationState_ = QAAnimationButtonState::Normal;
    double animationDuration_ = kDefaultAnimationDuration;
    foundation::DispatchGroup animationGroup_;
};
