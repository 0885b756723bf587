/*
 * Puts the incoming view into the container fully transparent, animates its alpha, and reports the
 * end of the transition from the animation's completion closure.
 */
#include "Classes/Common/UI/Widget/FadeInAnimation.h"
#include "platform/foundation/DispatchQueue.h"

double FadeInAnimation::transitionDuration(const ui::TransitionContext*) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return kDuration;
}

void FadeInAnimation::animateTransition(ui::TransitionContext& context) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto incoming = context.toView();
    // With no view to fade in, the context is still completed at once; otherwise the transition
    // would be left waiting.
    if (!incoming) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    incoming->setFrame(context.finalFrameForViewController(context.toViewController()));
    // Set before the animation starts, so the fade has 0 as its starting value.
    incoming->setAlpha(0);
    context.containerView().addSubview(incoming);
    // The context outlives its animation (the transition machinery keeps it until it completes);
    // the closure holds no view.
    ui::TransitionContext* running = &context;
    ui::View::animate(
        transitionDuration(&context), [&incoming] { incoming->setAlpha(1); },
        [running](bool) { running->completeTransition(!running->transitionWasCancelled()); });
}
