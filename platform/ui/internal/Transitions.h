#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace ui::internal {

// The context of one push, pop, presentation or dismissal. It calls its completion exactly once:
// when the animation completes the transition, or when finishNow() cuts the animation short (the
// views jump to their final state).
class TransitionContextImpl final : public TransitionContext,
                                    public std::enable_shared_from_this<TransitionContextImpl> {
public:
    struct Parts {
        std::shared_ptr<View> container;
        ViewController* from = nullptr;
        ViewController* to = nullptr;
        std::shared_ptr<View> fromView;
        std::shared_ptr<View> toView;
        gfx::Rect finalFrameOfTo;
        gfx::Rect finalFrameOfFrom;
        bool animated = false;
        std::function<void(bool didComplete)> onComplete;
    };

    explicit TransitionContextImpl(Parts parts)
        : parts_(std::move(parts)), container_(parts_.container), containerView_(parts_.container.get()) {
        // The container (a window, a navigation view) owns what owns this context: keep no hold on it.
        parts_.container.reset();
    }

    // Valid while the transition runs.
    [[nodiscard]] View& containerView() const override { return *containerView_; }
    [[nodiscard]] bool containerIsAlive() const { return !container_.expired(); }
    [[nodiscard]] ViewController* fromViewController() const override { return parts_.from; }
    [[nodiscard]] ViewController* toViewController() const override { return parts_.to; }
    [[nodiscard]] std::shared_ptr<View> fromView() const override { return parts_.fromView; }
    [[nodiscard]] std::shared_ptr<View> toView() const override { return parts_.toView; }
    [[nodiscard]] gfx::Rect finalFrameForViewController(const ViewController* controller) const override;
    [[nodiscard]] bool isAnimated() const override { return parts_.animated; }
    [[nodiscard]] bool transitionWasCancelled() const override { return cancelled_; }
    void completeTransition(bool didComplete) override;

    // Runs the animation (or completes at once when it has none).
    void run(AnimatedTransitioning& animator, bool animated);
    void setCancelled(bool cancelled) { cancelled_ = cancelled; }
    // Ends a running transition now: the animations of the views involved are removed, which ends
    // them at their final values.
    void finishNow();
    [[nodiscard]] bool isDone() const { return done_; }

private:
    Parts parts_;
    std::weak_ptr<View> container_;
    View* containerView_;
    bool done_ = false;
    bool cancelled_ = false;
};

// Removes every animation in a view's subtree (their stops report finished = false).
void removeAnimationsInSubtree(View& view);

}  // namespace ui::internal
