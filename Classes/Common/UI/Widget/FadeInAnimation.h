#pragma once

#include "platform/ui/ViewController.h"

// A screen transition that fades the incoming screen in: its view enters the container at its
// final frame with alpha 0 and goes to alpha 1 over 0.3 seconds; the transition completes when
// the fade ends (as cancelled when the context says it was). The screen going away stays as it is
// underneath until the container removes it. Navigation delegates answer it for the screens that
// ask for a fade. Stateless; main thread only, like the transitions that run it.
class FadeInAnimation : public ui::AnimatedTransitioning {
public:
    static constexpr double kDuration = 0.3;

    [[nodiscard]] double transitionDuration(const ui::TransitionContext* context) const override;
    void animateTransition(ui::TransitionContext& context) override;
};
