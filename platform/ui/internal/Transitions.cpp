#include "platform/ui/internal/Transitions.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Environment.h"

namespace ui::internal {

namespace {

struct Contexts {
    // Contexts whose animation outlived a cut-short transition stay here, so that a late completion
    // from an animation the cut could not reach never meets a destroyed context.
    std::vector<std::shared_ptr<TransitionContextImpl>> stranded;
    // A transition whose animation runs belongs to the animation system until it completes: its
    // animations call back into it, whoever else lets go of it meanwhile.
    std::vector<std::shared_ptr<TransitionContextImpl>> running;
};

// Kept by the environment, so the views they hold go before its run loop does.
Contexts& contexts() {
    return foundation::Environment::current().shared<Contexts>(+[] { return std::make_unique<Contexts>(); });
}

std::vector<std::shared_ptr<TransitionContextImpl>>& strandedContexts() {
    return contexts().stranded;
}

std::vector<std::shared_ptr<TransitionContextImpl>>& runningContexts() {
    return contexts().running;
}

}  // namespace

gfx::Rect TransitionContextImpl::finalFrameForViewController(const ViewController* controller) const {
    if (controller && controller == parts_.to) {
        return parts_.finalFrameOfTo;
    }
    if (controller && controller == parts_.from) {
        return parts_.finalFrameOfFrom;
    }
    return {};
}

void TransitionContextImpl::completeTransition(bool didComplete) {
    if (done_) {
        return;
    }
    done_ = true;
    auto keep = shared_from_this();
    auto& running = runningContexts();
    running.erase(std::remove(running.begin(), running.end(), keep), running.end());
    if (parts_.onComplete) {
        auto run = std::move(parts_.onComplete);
        run(didComplete);
    }
}

void TransitionContextImpl::run(AnimatedTransitioning& animator, bool animated) {
    auto keep = shared_from_this();
    parts_.animated = animated;
    runningContexts().push_back(keep);
    animator.animateTransition(*this);
}

void TransitionContextImpl::finishNow() {
    if (done_) {
        return;
    }
    auto keep = shared_from_this();
    if (parts_.toView) {
        removeAnimationsInSubtree(*parts_.toView);
    }
    if (!done_ && parts_.fromView) {
        removeAnimationsInSubtree(*parts_.fromView);
    }
    if (!done_) {
        strandedContexts().push_back(keep);
        completeTransition(!cancelled_);
    }
}

void removeAnimationsInSubtree(View& view) {
    std::shared_ptr<View> keep = view.sharedView();
    view.layer().removeAllAnimations();
    const auto children = view.subviews();
    for (const auto& sub : children) {
        removeAnimationsInSubtree(*sub);
    }
}

}  // namespace ui::internal
