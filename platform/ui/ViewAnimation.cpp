/*
 * Runs closures of view changes so that the property changes made inside them become layer
 * animations with one shared completion. A block puts its context on a stack, runs the closure at
 * once, pops the context and closes its CompletionGroup. Changes that reach animateProperty in
 * between read the topmost context and add an animation counted in that group. The completion
 * comes once the block is closed and no counted animation is left. The context stack and the
 * on/off switch are global state, and the animate and transition calls assert the main thread.
 */
#include <cmath>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/ViewAnimationContext.h"

namespace ui {

namespace internal {

namespace {

std::vector<ViewAnimationContext*>& contextStack() {
    static std::vector<ViewAnimationContext*> stack;
    return stack;
}

bool& animationsEnabled() {
    static bool enabled = true;
    return enabled;
}

}  // namespace

ViewAnimationContext* currentViewAnimation() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back();
}

// One stop with false makes the result false for good: if two animations stop with true and then
// false, pending goes 2, 1, 0 and the completion gets false. Until closed is set the completion is
// held back, since the block may still add animations.
void CompletionGroup::animationStopped(bool didFinish) {
    finished = finished && didFinish;
    --pending;
    if (pending <= 0 && closed && !fired) {
        fired = true;
        if (completion) {
            // Moved out first, so the group no longer holds the closure while it runs.
            auto run = std::move(completion);
            run(finished);
        }
    }
}

void CompletionGroup::close() {
    closed = true;
    if (pending <= 0 && !fired) {
        // Nothing was animated: the completion still comes, on the next turn of the loop.
        fired = true;
        if (completion) {
            auto run = std::move(completion);
            const bool done = finished;
            foundation::RunLoop::main().post([run = std::move(run), done] { run(done); }).detach();
        }
    }
}

namespace {

// The curve number sits in bits 16 to 19 of the options: 0x20000 gives 2, which is easeOut. Zero
// and unlisted numbers give easeInEaseOut.
TimingFunction curveOf(AnimationOptions options) {
    const unsigned curve = (static_cast<unsigned>(options) >> 16) & 0xF;
    switch (curve) {
        case 1:
            return TimingFunction::easeIn();
        case 2:
            return TimingFunction::easeOut();
        case 3:
            return TimingFunction::linear();
        default:
            return TimingFunction::easeInEaseOut();
    }
}

void runBlock(ViewAnimationContext& context,
              const std::function<void()>& animations,
              std::function<void(bool)> completion) {
    context.group = std::make_shared<CompletionGroup>();
    context.group->completion = std::move(completion);
    // The stack holds a plain pointer to the caller's local context, so it must be popped before
    // this call returns. A nested block hides the outer one until then.
    contextStack().push_back(&context);
    if (animations) {
        animations();
    }
    contextStack().pop_back();
    context.group->close();
}

// A block that animates its changes over duration, unless animations are off or it takes no time.
void runTimedBlock(double duration,
                   double delay,
                   AnimationOptions options,
                   TimingFunction timing,
                   const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    ViewAnimationContext context;
    // With animates false the closure still runs and its changes apply directly; the group counts
    // nothing, so close() posts the completion.
    context.animates = animationsEnabled() && duration > 0;
    context.duration = duration;
    context.delay = std::max(0.0, delay);
    context.options = options;
    context.timing = std::move(timing);
    runBlock(context, animations, std::move(completion));
}

}  // namespace

}  // namespace internal

void View::animate(double duration,
                   const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    animate(duration, 0, AnimationOptions::none, animations, std::move(completion));
}

void View::animate(double duration,
                   double delay,
                   AnimationOptions options,
                   const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    internal::runTimedBlock(duration, delay, options, internal::curveOf(options), animations,
                            std::move(completion));
}

void View::animateWithSpring(double duration,
                             double delay,
                             double dampingRatio,
                             double initialVelocity,
                             AnimationOptions options,
                             const std::function<void()>& animations,
                             std::function<void(bool)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    internal::runTimedBlock(duration, delay, options, TimingFunction::spring(dampingRatio, initialVelocity),
                            animations, std::move(completion));
}

void View::transition(const std::shared_ptr<View>& view,
                      double duration,
                      AnimationOptions options,
                      const std::function<void()>& animations,
                      std::function<void(bool)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without a fade the changes apply now, but the completion still arrives later, from the main
    // loop, and always with true.
    if (!view || duration <= 0 || !internal::animationsEnabled()) {
        performWithoutAnimation(animations);
        if (completion) {
            foundation::RunLoop::main()
                .post([completion = std::move(completion)] { completion(true); })
                .detach();
        }
        return;
    }
    auto transition = Transition::make(Transition::Type::fade);
    transition->setDuration(duration);
    transition->setTimingFunction(internal::curveOf(options));
    if (completion) {
        transition->setDidStop(std::move(completion));
    }
    // The snapshot is taken when the transition is added, so add it before the changes.
    view->layer().addAnimation(transition, "transition");
    // The fade already shows the change as a whole, so single properties must not animate as well,
    // even inside an outer animate block.
    performWithoutAnimation(animations);
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    internal::ViewAnimationContext context;
    context.animates = false;
    internal::runBlock(context, changes, {});
}

bool View::areAnimationsEnabled() {
    return internal::animationsEnabled();
}

// The switch is read when a block or transition starts, so animations already added are not
// affected.
void View::setAnimationsEnabled(bool enabled) {
    internal::animationsEnabled() = enabled;
}

bool View::isAnimating() {
    // True only while the closure of an animating block is running, not while its animations play
    // afterwards.
    const internal::ViewAnimationContext* context = internal::currentViewAnimation();
    return context && context->animates;
}

void View::animateProperty(const char* keyPath, const AnimationValue& from, const AnimationValue& to) {
    internal::ViewAnimationContext* context = internal::currentViewAnimation();
    // Only the topmost context counts, so performWithoutAnimation inside an animate block stops
    // animation for its own changes. Equal values add nothing and do not hold up the completion.
    if (!context || !context->animates || valuesEqual(from, to)) {
        return;
    }
    auto animation = BasicAnimation::make(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(context->duration);
    animation->setTimingFunction(context->timing);
    if (context->delay > 0) {
        // A delay of 0.2 starts the animation 0.2 s from now; the backwards fill shows the from
        // value during the wait.
        animation->setBeginTime(currentMediaTime() + context->delay);
        animation->setFillMode(FillMode::backwards);
    }
    if (hasOption(context->options, AnimationOptions::repeat)) {
        animation->setRepeatCount(Animation::kForever);
    }
    if (hasOption(context->options, AnimationOptions::autoreverse)) {
        animation->setAutoreverses(true);
    }
    std::shared_ptr<internal::CompletionGroup> group = context->group;
    // Counted before the animation is added, so that a stop reported early still finds its count.
    ++group->pending;
    // The closure shares ownership of the group because the context is a local that is gone by the
    // time the animation stops.
    animation->setDidStop([group](bool finished) { group->animationStopped(finished); });
    layer_->addAnimation(animation, keyPath);
}

}  // namespace ui
