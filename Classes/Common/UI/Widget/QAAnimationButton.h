#pragma once

#include "Classes/Common/UI/Widget/internal/QAPressAnimation.h"
#include "platform/ui/Button.h"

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
// until the next touch on it ends. The press itself is qapress::PressAnimated, shared with
// QAAnimationView.
//
// The animation steps hold the button weakly. Made with ui::make (in code or by an interface file,
// both the same); main thread only.
class QAAnimationButton : public qapress::PressAnimated<ui::Button, QAAnimationButtonState> {
public:
    using PressAnimated::PressAnimated;
};
