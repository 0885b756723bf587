#pragma once

#include "Classes/Common/UI/Widget/internal/QAPressAnimation.h"
#include "platform/ui/View.h"

// The phase of an answer view's press animation.
enum class QAAnimationViewState { Normal = 0, Shrinking = 1, Expanding = 2 };

// The twin of QAAnimationButton for a plain view that holds an answer option's content (a picture
// and a text): the same bouncing press (qapress::PressAnimated), from the same raw touch callbacks,
// each handing the touches on to the view's own handling (its next responder) first. See
// QAAnimationButton for the rules.
//
// The animation steps hold the view weakly. Made with ui::make (in code or by an interface file,
// both the same); main thread only.
class QAAnimationView : public qapress::PressAnimated<ui::View, QAAnimationViewState> {
public:
    using PressAnimated::PressAnimated;
};
