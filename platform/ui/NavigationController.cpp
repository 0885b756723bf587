/*
 * Keeps a stack of view controllers, shows the top one under a title bar, and animates the change
 * when screens are pushed, popped, replaced or swiped away. Button taps and calls edit stack_
 * first and then run transition(), which hands both screens to an animator and tidies up in a
 * completion. A swipe back moves the two views directly with the finger, hands the remainder to
 * RestOfSwipe, and edits stack_ in the completion. Both routes share transitioning_, which keeps
 * layout away from views in motion, and running_, which holds the context under way. Operations
 * that change the stack first call finishTransitionNow, so an earlier change is wound up before
 * stack_ is touched.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/Transitions.h"

namespace ui {

namespace {

constexpr gfx::Color kBarColor{0.97, 0.97, 0.97, 1};
constexpr gfx::Color kHairline{0, 0, 0, 0.3};
// A release faster than this (points per second, to the right) finishes a swipe back at any place.
constexpr double kFlickVelocity = 300;

AutoresizingMask flexibleSize() {
    return AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight;
}

// The standard slide: a pushed screen comes in from the right over the one below, which moves a
// little to the left; a pop plays it backwards.
class SlideAnimator final : public AnimatedTransitioning {
public:
    explicit SlideAnimator(bool push) : push_(push) {}

    [[nodiscard]] double transitionDuration(const TransitionContext*) const override {
        return NavigationController::kTransitionDuration;
    }

    void animateTransition(TransitionContext& context) override {
        View& container = context.containerView();
        const double w = container.bounds().width();
        auto to = context.toView();
        auto from = context.fromView();
        const gfx::Rect final = context.finalFrameForViewController(context.toViewController());
        // A transition may have no outgoing view; the final frame then stands in, so the block
        // below has a valid start value whether or not from exists.
        const gfx::Rect fromStart = from ? from->frame() : final;
        if (push_) {
            to->setFrame(final.offsetBy(w, 0));
            if (from && from->superview() == &container) {
                // The outgoing view sits below the bar, so inserting directly above it covers the
                // old screen and still leaves the bar on top. Index 0 in the other branch puts the
                // view behind its siblings, the bar included.
                container.insertSubviewAbove(to, from.get());
            } else {
                container.insertSubview(to, 0);
            }
        } else {
            // A pop mirrors the push: the revealed screen starts w * kParallax to the left and
            // under the outgoing one, which slides a full width to the right.
            to->setFrame(final.offsetBy(-w * NavigationController::kParallax, 0));
            if (from && from->superview() == &container) {
                container.insertSubviewBelow(to, from.get());
            } else {
                container.insertSubview(to, 0);
            }
        }
        // The change block captures locals by reference, so it has to run before animate returns.
        // The completion runs later and therefore captures context alone, which must outlive the
        // animation.
        View::animate(
            transitionDuration(&context), 0, AnimationOptions::curveEaseInOut,
            [&] {
                to->setFrame(final);
                if (from) {
                    from->setFrame(fromStart.offsetBy(push_ ? -w * NavigationController::kParallax : w, 0));
                }
            },
            [&context](bool) { context.completeTransition(!context.transitionWasCancelled()); });
    }

private:
    bool push_;
};

// The rest of the way of a released swipe back: on to the end, or back to the start.
class RestOfSwipe final : public AnimatedTransitioning {
public:
    RestOfSwipe(bool finish, double duration, double width, double parallax)
        : finish_(finish), duration_(duration), width_(width), parallax_(parallax) {}
    [[nodiscard]] double transitionDuration(const TransitionContext*) const override { return duration_; }
    void animateTransition(TransitionContext& context) override {
        auto from = context.fromView();
        auto to = context.toView();
        const gfx::Rect frame = context.finalFrameForViewController(context.toViewController());
        // The completion uses context and not this object, because endInteractivePop creates the
        // animator as a local that is gone once that method returns.
        View::animate(
            duration_, 0, AnimationOptions::curveEaseOut,
            [&] {
                if (finish_) {
                    from->setFrame(frame.offsetBy(width_, 0));
                    to->setFrame(frame);
                } else {
                    from->setFrame(frame);
                    to->setFrame(frame.offsetBy(-width_ * parallax_, 0));
                }
            },
            [&context](bool) { context.completeTransition(true); });
    }

private:
    bool finish_;
    double duration_;
    double width_;
    double parallax_;
};

}  // namespace

// ---- NavigationBar

NavigationBar::NavigationBar() {
    titleLabel_ = make<Label>();
    titleLabel_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLabel_);
    backButton_ = make<Button>(ButtonType::system);
    backButton_->setContentHorizontalAlignment(ContentHorizontalAlignment::left);
    backButton_->titleLabel()->setFont(gfx::Font::system(17));
    backButton_->setHidden(true);
    backButton_->setAccessibilityIdentifier("navigation.back");
    addSubview(backButton_);
    setBackgroundColor(kBarColor);
}

void NavigationBar::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    setNeedsLayout();
}

// No title hides the button, which is how the bottom screen is shown. An empty title still gives a
// visible button, labelled "Back".
void NavigationBar::setBackTitle(std::optional<std::string> title) {
    backButton_->setHidden(!title.has_value());
    if (title) {
        backButton_->setTitle("\u2039 " + (title->empty() ? std::string("Back") : *title));
    }
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    // The bar can be taller than kHeight because it also covers the top safe area; its controls
    // are laid out in the lowest kHeight points.
    const double top = b.height() - kHeight;
    backButton_->setFrame(gfx::Rect(8, top, std::min(110.0, b.width() / 3), kHeight));
    // The same margin on both sides keeps the title centred in the bar and clear of the back
    // button, which ends at 8 + 110 = 118 at most. A bar 390 wide leaves 150 for the title; at 240
    // or less the width is held at zero instead of going negative.
    const double side = 120;
    titleLabel_->setFrame(gfx::Rect(side, top, std::max(0.0, b.width() - 2 * side), kHeight));
}

void NavigationBar::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    canvas.fillRect(gfx::Rect(0, rect.height() - 0.5, rect.width(), 0.5), kHairline);
}

// ---- NavigationController

struct NavigationController::Interactive {
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    gfx::Rect frame;
    double progress = 0;
};

NavigationController::NavigationController() {
    popGesture_ = make<ScreenEdgePanGestureRecognizer>();
    popGesture_->setEdges(RectEdge::left);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
    if (root) {
        addChildViewController(root);
        stack_.push_back(root);
        root->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

// bar_ is created in loadView, so the view is loaded first; otherwise there would be nothing to
// dereference.
NavigationBar& NavigationController::navigationBar() {
    loadViewIfNeeded();
    return *bar_;
}

void NavigationController::loadView() {
    auto root = make<View>(Screen::bounds());
    root->setClipsToBounds(true);
    root->setBackgroundColor(gfx::colors::white);
    bar_ = make<NavigationBar>();
    // The flag may have been set before the view existed, so it is applied to the new bar here.
    bar_->setHidden(barHidden_);
    root->addSubview(bar_);
    setView(root);
    // weak_from_this is empty while a constructor runs, so the actions are wired here instead.
    // They hold weak references because this controller owns the recognizer and, through its view,
    // the button: a strong capture would form a cycle and keep it alive.
    std::weak_ptr<Responder> weak = weak_from_this();
    // The recognizer is made in the constructor and outlives a single loadView. Without this,
    // loading the view again would add a second action and handle one swipe twice.
    popGesture_->removeAllActions();
    popGesture_->addAction([weak](GestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
            self->handlePopGesture(g);
        }
    });
    popGesture_->setDelegate(std::dynamic_pointer_cast<GestureRecognizerDelegate>(weak.lock()));
    root->addGestureRecognizer(popGesture_);
    bar_->backButton()->addAction(
        [weak](Control&) {
            if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
                self->popViewController(true);
            }
        },
        ControlEvents::touchUpInside);
    updateBar();
}

// Decides whether a stack change goes through transition(), with its appearance calls, or simply
// swaps views.
bool NavigationController::isOnScreen() const {
    const auto& v = viewIfLoaded();
    return v && v->window() &&
           (appearanceState() == AppearanceState::appeared ||
            appearanceState() == AppearanceState::appearing);
}

// The area left for a screen below the bar, read from the bar's last laid-out frame. With the
// bar's bottom at 91 in a view 844 high, it starts at y 91 and is 753 high; a hidden bar gives the
// whole bounds.
gfx::Rect NavigationController::contentFrame() const {
    const auto& v = viewIfLoaded();
    if (!v) {
        return Screen::bounds();
    }
    const gfx::Rect b = v->bounds();
    if (barHidden_ || !bar_) {
        return b;
    }
    const double barBottom = bar_->frame().maxY();
    return gfx::Rect(0, barBottom, b.width(), std::max(0.0, b.height() - barBottom));
}

void NavigationController::ownedViewWillLayoutSubviews() {
    if (const auto& v = viewIfLoaded(); v && bar_) {
        const double top = v->window() ? v->safeAreaInsets().top : 0;
        // The bar's frame has to be set before installTopView, which derives the screen's frame
        // from it. It is set even when the bar is hidden, so showing the bar later finds a usable
        // bottom edge.
        bar_->setFrame(gfx::Rect(0, 0, v->bounds().width(), top + NavigationBar::kHeight));
        bar_->setHidden(barHidden_);
        // During a transition or a swipe two screens are in the container at in-between positions;
        // installTopView would remove one and snap the other into place.
        if (!transitioning_) {
            installTopView();
        }
    }
    ViewController::ownedViewWillLayoutSubviews();
}

// Brings the container to its resting state: the top screen's view below the bar at
// contentFrame(), the other stack views taken out. It can be repeated at will, since a view
// already in place just gets its frame set again.
void NavigationController::installTopView() {
    const auto& v = viewIfLoaded();
    if (!v || stack_.empty()) {
        return;
    }
    const auto& top = stack_.back()->view();
    for (const auto& child : stack_) {
        // Checking isViewLoaded avoids loading a covered screen's view merely to remove it.
        if (child != stack_.back() && child->isViewLoaded() &&
            child->viewIfLoaded()->superview() == v.get()) {
            child->viewIfLoaded()->removeFromSuperview();
        }
    }
    top->setAutoresizingMask(flexibleSize());
    if (top->superview() != v.get()) {
        v->insertSubviewBelow(top, bar_.get());
    }
    top->setFrame(contentFrame());
}

void NavigationController::ownedViewWillMoveToWindow(Window* newWindow) {
    ViewController::ownedViewWillMoveToWindow(newWindow);
    if (newWindow && !transitioning_) {
        installTopView();
    }
}

// Names just the top screen, so covered screens are not reported as children taking part in this
// controller's appearance changes.
std::vector<ViewController*> NavigationController::childrenForAppearance() const {
    if (stack_.empty()) {
        return {};
    }
    return {stack_.back().get()};
}

// Derives both titles from stack_, so call it after the stack has changed. With A, B, C on the
// stack the title is C's and the back button carries B's; a single screen gets no back button.
void NavigationController::updateBar() {
    if (!bar_) {
        return;
    }
    if (stack_.empty()) {
        bar_->setTitle("");
        bar_->setBackTitle(std::nullopt);
        return;
    }
    bar_->setTitle(stack_.back()->title());
    if (stack_.size() > 1) {
        bar_->setBackTitle(stack_[stack_.size() - 2]->title());
    } else {
        bar_->setBackTitle(std::nullopt);
    }
}

void NavigationController::childTitleDidChange(ViewController&) {
    updateBar();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    if (bar_) {
        bar_->setHidden(hidden);
        if (const auto& v = viewIfLoaded()) {
            v->setNeedsLayout();
            if (!transitioning_ && !stack_.empty() && stack_.back()->isViewLoaded()) {
                stack_.back()->viewIfLoaded()->setFrame(contentFrame());
            }
        }
    }
}

// A swipe back needs a screen underneath and must not start while another change is moving views.
// Other recognizers are let through.
bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == popGesture_.get()) {
        return stack_.size() > 1 && !transitioning_;
    }
    return true;
}

// ---- transitions

void NavigationController::finishTransitionNow() {
    // The swipe must be handled before running_ is checked: giving up a swipe at progress 0.4
    // starts an animation back to the start and stores it in running_, which the next step then
    // ends at once.
    if (interactive_) {
        // A swipe still under the finger is given up.
        endInteractivePop(false, 0);
    }
    if (running_) {
        // The completion clears running_, so a local reference keeps the context alive until
        // finishNow returns.
        auto running = running_;
        running->finishNow();
    }
}

// Runs the change from one screen to another. stack_ must already hold the result with to on top,
// because the bar's titles are read from it, and both controllers must be non-null. afterwards
// runs once both appearance changes have ended and before the delegate hears didShow.
void NavigationController::transition(NavigationOperation operation,
                                      std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to,
                                      bool animated,
                                      std::function<void()> afterwards) {
    auto self = std::static_pointer_cast<NavigationController>(sharedController());
    transitioning_ = true;
    to->loadViewIfNeeded();
    const auto d = delegate();
    if (d) {
        d->willShowViewController(*this, *to, animated);
    }
    from->beginAppearance(false, animated, true);
    to->beginAppearance(true, animated, true);
    updateBar();
    const gfx::Rect frame = contentFrame();
    const auto& toView = to->view();
    toView->setAutoresizingMask(flexibleSize());
    toView->setFrame(frame);
    // Laid out at its resting size before the animator moves it, so what slides in is a finished
    // screen.
    toView->layoutIfNeeded();

    internal::TransitionContextImpl::Parts parts;
    parts.container = view();
    parts.from = from.get();
    parts.to = to.get();
    parts.fromView = from->view();
    parts.toView = toView;
    parts.finalFrameOfTo = frame;
    parts.finalFrameOfFrom = frame;
    parts.animated = animated;
    // running_ owns the context, which in turn holds this completion; a strong reference to the
    // controller would close a cycle for as long as the transition runs.
    std::weak_ptr<Responder> weakSelf = self;
    parts.onComplete = [weakSelf, from, to, frame, animated, afterwards = std::move(afterwards)](bool) {
        auto self = std::static_pointer_cast<NavigationController>(weakSelf.lock());
        if (!self) {
            return;
        }
        // Cleared before the calls below, since they can trigger layout or start another push or
        // pop, and those must find this transition over. Moving running_ into a local empties the
        // member while keeping the context alive to the end of this lambda.
        self->transitioning_ = false;
        auto context = std::move(self->running_);
        auto animator = std::move(self->runningAnimator_);
        if (animator) {
            animator->animationEnded(true);
        }
        const auto& container = self->viewIfLoaded();
        if (from->isViewLoaded()) {
            from->viewIfLoaded()->removeFromSuperview();
            // An animator may have left the outgoing view shifted or faded; frame and alpha are
            // restored because the same view can be shown again later.
            from->viewIfLoaded()->setFrame(frame);
            from->viewIfLoaded()->setAlpha(1);
        }
        const auto& toView = to->view();
        toView->setAlpha(1);
        // Covers a change in which no animator placed the view in the container, such as one
        // without animation.
        if (toView->superview() != container.get()) {
            container->insertSubviewBelow(toView, self->bar_.get());
        }
        toView->setFrame(frame);
        container->bringSubviewToFront(self->bar_.get());
        // Layout is settled before endAppearance, so both controllers hear the end with final
        // frames.
        if (Window* w = container->window()) {
            w->layoutIfNeeded();
        }
        from->endAppearance(true);
        to->endAppearance(true);
        if (afterwards) {
            afterwards();
        }
        if (auto d = self->delegate()) {
            d->didShowViewController(*self, *to, animated);
        }
        Application::shared().updateStatusBarAppearance();
    };
    running_ = std::make_shared<internal::TransitionContextImpl>(std::move(parts));
    std::shared_ptr<AnimatedTransitioning> animator;
    if (animated) {
        // The delegate may supply its own animator; returning none selects the standard slide.
        if (d) {
            animator = d->animationControllerFor(*this, operation, *from, *to);
        }
        if (!animator) {
            animator = std::make_shared<SlideAnimator>(operation == NavigationOperation::push);
        }
    }
    // The completion may run inside the calls below and empties running_, so the context is held
    // by a local too.
    auto context = running_;
    if (animator) {
        runningAnimator_ = animator;
        context->run(*animator, true);
    } else {
        context->completeTransition(true);
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!controller) {
        return;
    }
    // Refuses a navigation controller, one already on the stack, a child of another parent, and
    // one presented by another controller. A controller that is already this one's child but not
    // on the stack is accepted.
    if (dynamic_cast<NavigationController*>(controller.get()) ||
        std::find(stack_.begin(), stack_.end(), controller) != stack_.end() ||
        (controller->parentViewController() && controller->parentViewController() != this) ||
        controller->presentingViewController()) {
        std::fprintf(stderr, "[ui] push refused: %s is already shown or is a navigation controller\n",
                     controller->className().c_str());
        return;
    }
    // Callbacks during the change could drop the last outside reference to this controller; keep
    // holds it until the method returns.
    auto keep = sharedController();
    finishTransitionNow();
    std::shared_ptr<ViewController> from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    // With no screen to replace, or with the stack out of sight, there is nothing to animate: the
    // view is put in place directly and the parent change is reported at once.
    if (!from || !isOnScreen()) {
        updateBar();
        if (isViewLoaded()) {
            installTopView();
        }
        controller->didMoveToParentViewController(this);
        return;
    }
    controller->setMovingToParent(true);
    // Capturing this is sound here because transition() runs the callback only after locking its
    // weak reference to the controller.
    transition(NavigationOperation::push, from, controller, animated, [controller, this] {
        controller->setMovingToParent(false);
        controller->didMoveToParentViewController(this);
    });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto keep = sharedController();
    // Must come before the size check, because finishing a released swipe can itself shorten the
    // stack. With two screens and such a swipe still settling, one is left afterwards and this
    // call returns nullptr.
    finishTransitionNow();
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    popped->willMoveToParentViewController(nullptr);
    stack_.pop_back();
    removePopped(popped, animated);
    return popped;
}

// Expects popped to be off stack_ already and at least one screen to remain, since stack_.back()
// is what gets revealed. The parent link is cut last, after the screen has left the container.
void NavigationController::removePopped(const std::shared_ptr<ViewController>& popped, bool animated) {
    if (!isOnScreen()) {
        updateBar();
        if (popped->isViewLoaded()) {
            popped->viewIfLoaded()->removeFromSuperview();
        }
        if (isViewLoaded()) {
            installTopView();
        }
        popped->removeFromParentViewController();
        return;
    }
    popped->setMovingFromParent(true);
    transition(NavigationOperation::pop, popped, stack_.back(), animated, [popped] {
        popped->setMovingFromParent(false);
        popped->removeFromParentViewController();
    });
}

// Returns the removed screens in stack order, an empty list when the controller is already on top,
// and nullopt when it is not on the stack. Popping to B from A, B, C, D returns C and D: C is
// dropped at once and D is the one seen sliding off.
std::optional<std::vector<std::shared_ptr<ViewController>>> NavigationController::popToViewController(
    const ViewController& controller,
    bool animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto it =
        std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == &controller; });
    if (it == stack_.end()) {
        std::fprintf(stderr, "[ui] pop to %s refused: not on the stack\n", controller.className().c_str());
        return std::nullopt;
    }
    auto keep = sharedController();
    finishTransitionNow();
    // Looked up again because ending a transition may erase from stack_, which invalidates the
    // earlier iterator.
    it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == &controller; });
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    if (popped.empty()) {
        return popped;
    }
    auto top = popped.back();
    // The screens between go at once, unseen.
    for (std::size_t i = 0; i + 1 < popped.size(); ++i) {
        popped[i]->willMoveToParentViewController(nullptr);
        if (popped[i]->isViewLoaded()) {
            popped[i]->viewIfLoaded()->removeFromSuperview();
        }
        popped[i]->removeFromParentViewController();
    }
    top->willMoveToParentViewController(nullptr);
    stack_.erase(it + 1, stack_.end());
    removePopped(top, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) {
        return {};
    }
    // A shared copy, so the root stays alive through the call that takes it by reference.
    auto root = stack_.front();
    return popToViewController(*root, animated).value_or(std::vector<std::shared_ptr<ViewController>>{});
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto keep = sharedController();
    finishTransitionNow();
    // One controller once, no navigation controllers.
    std::vector<std::shared_ptr<ViewController>> list;
    for (auto& c : controllers) {
        // Null entries are dropped as well, and of repeated controllers the first position counts.
        if (c && !dynamic_cast<NavigationController*>(c.get()) &&
            std::find(list.begin(), list.end(), c) == list.end()) {
            list.push_back(c);
        }
    }
    auto oldTop = topViewController();
    auto newTop = list.empty() ? nullptr : list.back();
    // Has to be read before stack_ is replaced, as it picks the direction. Going from A, B, C to
    // A, B reveals a known screen and plays as a pop; going to A, D shows a new one and plays as a
    // push.
    const bool wasOnStack = newTop && std::find(stack_.begin(), stack_.end(), newTop) != stack_.end();
    for (auto& c : stack_) {
        // The old top is left out here because it may still have to slide away; finishOldTop
        // removes it afterwards.
        if (std::find(list.begin(), list.end(), c) == list.end() && c != oldTop) {
            c->willMoveToParentViewController(nullptr);
            if (c->isViewLoaded()) {
                c->viewIfLoaded()->removeFromSuperview();
            }
            c->removeFromParentViewController();
        }
    }
    for (auto& c : list) {
        if (c->parentViewController() != this) {
            addChildViewController(c);
        }
    }
    // The old top can stay on the stack beneath a new one, and then it must keep its parent.
    const bool oldTopStays = std::find(list.begin(), list.end(), oldTop) != list.end();
    stack_ = list;
    // Captures by value because it may run after this method has returned, when the transition
    // completes.
    auto finishOldTop = [oldTop, oldTopStays] {
        if (oldTop && !oldTopStays) {
            oldTop->removeFromParentViewController();
        }
    };
    if (oldTop && !oldTopStays) {
        oldTop->willMoveToParentViewController(nullptr);
    }
    if (!newTop || newTop == oldTop || !oldTop || !isOnScreen()) {
        updateBar();
        if (oldTop && !oldTopStays && oldTop->isViewLoaded()) {
            oldTop->viewIfLoaded()->removeFromSuperview();
        }
        if (isViewLoaded()) {
            installTopView();
        }
        finishOldTop();
        for (auto& c : stack_) {
            c->didMoveToParentViewController(this);
        }
        return;
    }
    transition(wasOnStack ? NavigationOperation::pop : NavigationOperation::push, oldTop, newTop, animated,
               [finishOldTop, newTop, this] {
                   finishOldTop();
                   newTop->didMoveToParentViewController(this);
               });
}

// ---- swipe back

void NavigationController::handlePopGesture(GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<PanGestureRecognizer*>(&recognizer);
    const auto& v = viewIfLoaded();
    if (!pan || !v) {
        return;
    }
    // The lower bound of 1 keeps the division by w valid for a view without width.
    const double w = std::max(1.0, v->bounds().width());
    switch (recognizer.state()) {
        case GestureRecognizerState::began: {
            if (stack_.size() < 2 || transitioning_ || !isOnScreen()) {
                return;
            }
            // Set before any view moves, so a layout pass during the swipe does not call
            // installTopView. stack_ stays as it is until the swipe succeeds, so a cancelled one
            // has nothing to put back there.
            transitioning_ = true;
            interactive_ = std::make_unique<Interactive>();
            interactive_->from = stack_.back();
            interactive_->to = stack_[stack_.size() - 2];
            interactive_->frame = contentFrame();
            interactive_->from->beginAppearance(false, true, true);
            interactive_->to->beginAppearance(true, true, true);
            const auto& toView = interactive_->to->view();
            toView->setAutoresizingMask(flexibleSize());
            toView->setFrame(interactive_->frame.offsetBy(-w * kParallax, 0));
            v->insertSubviewBelow(toView, interactive_->from->view().get());
            toView->layoutIfNeeded();
            [[fallthrough]];
        }
        case GestureRecognizerState::changed: {
            // Empty when the start was refused, or when a push or pop ended the swipe while the
            // finger was still down; later events are then ignored.
            if (!interactive_) {
                return;
            }
            // Clamped so that dragging left of the start does not move the screens. At width 400 a
            // drag of 100 gives t = 0.25: the top screen sits at x 100 and the lower one has
            // covered a quarter of its way, at -300 * kParallax.
            const double t = std::clamp(pan->translationInView(v.get()).x / w, 0.0, 1.0);
            interactive_->progress = t;
            interactive_->from->view()->setFrame(interactive_->frame.offsetBy(t * w, 0));
            interactive_->to->view()->setFrame(interactive_->frame.offsetBy(-w * kParallax * (1 - t), 0));
            break;
        }
        case GestureRecognizerState::ended:
        case GestureRecognizerState::cancelled: {
            if (!interactive_) {
                return;
            }
            const double velocity = pan->velocityInView(v.get()).x;
            // Finishes past halfway or on a fast flick to the right, unless the finger was moving
            // fast to the left. Progress 0.3 at velocity 400 finishes; progress 0.7 at velocity
            // -350 goes back. A cancelled gesture goes back whatever its progress.
            const bool finish = recognizer.state() == GestureRecognizerState::ended &&
                                (interactive_->progress > 0.5 || velocity > kFlickVelocity) &&
                                velocity > -kFlickVelocity;
            endInteractivePop(finish, velocity);
            break;
        }
        default:
            break;
    }
}

void NavigationController::endInteractivePop(bool finish, double) {
    if (!interactive_) {
        return;
    }
    auto self = std::static_pointer_cast<NavigationController>(sharedController());
    // Emptying interactive_ marks the swipe as over, so later gesture events are ignored. The
    // state becomes shared because the completion holding it is copied below.
    std::shared_ptr<Interactive> state(interactive_.release());
    const auto& v = viewIfLoaded();
    const double w = std::max(1.0, v->bounds().width());
    auto from = state->from;
    auto to = state->to;
    const gfx::Rect frame = state->frame;
    std::weak_ptr<Responder> weakNav = self;
    auto complete = [weakNav, state, finish, from, to, frame] {
        auto self = std::static_pointer_cast<NavigationController>(weakNav.lock());
        if (!self) {
            return;
        }
        const auto& container = self->viewIfLoaded();
        self->transitioning_ = false;
        if (finish) {
            from->willMoveToParentViewController(nullptr);
            // The stack changes here and not at the start of the swipe, and updateBar must follow
            // it to show the right titles.
            self->stack_.erase(std::remove(self->stack_.begin(), self->stack_.end(), from),
                               self->stack_.end());
            from->view()->removeFromSuperview();
            from->view()->setFrame(frame);
            to->view()->setFrame(frame);
            self->updateBar();
            from->endAppearance(true);
            to->endAppearance(true);
            from->removeFromParentViewController();
            if (auto d = self->delegate()) {
                d->didShowViewController(*self, *to, true);
            }
        } else {
            // The platform's cancelled pop: the screen below disappears again, the top one appears.
            to->beginAppearance(false, true, true);
            to->view()->removeFromSuperview();
            to->view()->setFrame(frame);
            from->view()->setFrame(frame);
            to->endAppearance(true);
            from->beginAppearance(true, true, true);
            from->endAppearance(true);
        }
        if (container) {
            container->bringSubviewToFront(self->bar_.get());
        }
        Application::shared().updateStatusBarAppearance();
    };
    // Time is proportional to the distance left: finishing from progress 0.7 takes 0.3 of
    // kTransitionDuration, going back from 0.2 takes 0.2 of it. With nothing left to travel, the
    // completion runs at once.
    const double remaining = finish ? 1 - state->progress : state->progress;
    const double duration = kTransitionDuration * remaining;
    if (duration <= 0 || !View::areAnimationsEnabled()) {
        complete();
        return;
    }
    // The rest of the way is animated; a transition that has to end early jumps to the end.
    transitioning_ = true;
    internal::TransitionContextImpl::Parts parts;
    parts.container = v;
    parts.from = from.get();
    parts.to = to.get();
    parts.fromView = from->view();
    parts.toView = to->view();
    parts.finalFrameOfTo = frame;
    parts.animated = true;
    parts.onComplete = [weakSelf = weakNav, complete](bool) {
        if (auto nav = std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
            nav->running_.reset();
            complete();
        }
    };
    // Stored in running_ so that finishTransitionNow can cut this animation short just like a push
    // or pop.
    running_ = std::make_shared<internal::TransitionContextImpl>(std::move(parts));
    auto context = running_;
    RestOfSwipe rest(finish, duration, w, kParallax);
    context->run(rest, true);
}

}  // namespace ui
