/*
 * Manages the life of a controller: loading its view on demand, telling it when it appears and
 * disappears, linking it to parent and child controllers, and presenting or dismissing other
 * controllers over it. Appearance is a small state machine driven either by the view moving in or
 * out of a window or, with those moves silenced, by a PresentationTransition or a container. A
 * presentation links presenter and presented controller, begins appearance on both sides as
 * needed, runs an animator through a transition context, and ends in finished(), which settles
 * appearance, views and links before the caller's completion runs.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/internal/Transitions.h"

namespace ui {

namespace {

// A null b leaves out both the separator and the second name.
void logPresentation(const char* text, const ViewController& a, const ViewController* b) {
    std::fprintf(stderr, "[ui] %s: %s%s%s\n", text, a.className().c_str(), b ? " / " : "",
                 b ? b->className().c_str() : "");
}

// For these styles the presenter's view leaves the hierarchy once the presentation ends, so the
// presenter gets disappearance and appearance calls too. Under other styles it stays in place and
// is not told anything.
bool removesPresenter(ModalPresentationStyle style) {
    return style == ModalPresentationStyle::fullScreen || style == ModalPresentationStyle::currentContext;
}

// Decides two things that must agree: which controller presents, in presentationContextFor, and
// which area is covered, in PresentationTransition::start.
bool coversCurrentContext(ModalPresentationStyle style) {
    return style == ModalPresentationStyle::currentContext ||
           style == ModalPresentationStyle::overCurrentContext;
}

// The default animation of a presentation: a slide up from the bottom (0.35 s), or a cross-dissolve
// (0.3 s); a dismissal runs it backwards.
class ModalAnimator final : public AnimatedTransitioning {
public:
    ModalAnimator(bool presenting, ModalTransitionStyle style) : presenting_(presenting), style_(style) {}

    [[nodiscard]] double transitionDuration(const TransitionContext*) const override {
        return style_ == ModalTransitionStyle::crossDissolve ? 0.3 : 0.35;
    }

    // Presenting moves the new view in from below or from alpha 0; dismissing moves the old view
    // out the same way. Starting values are set before View::animate, so they do not belong to its
    // block.
    void animateTransition(TransitionContext& context) override {
        View& container = context.containerView();
        const double duration = transitionDuration(&context);
        if (presenting_) {
            auto to = context.toView();
            const gfx::Rect final = context.finalFrameForViewController(context.toViewController());
            if (style_ == ModalTransitionStyle::crossDissolve) {
                to->setFrame(final);
                to->setAlpha(0);
            } else {
                // Starts one container height lower: a final y of 57 in a container 844 high
                // starts at 901.
                to->setFrame(final.offsetBy(0, container.bounds().height()));
            }
            container.addSubview(to);
            // The changes closure may capture locals by reference because View::animate runs it
            // before returning. The completion runs later and therefore captures only the context.
            View::animate(
                duration, 0, AnimationOptions::curveEaseOut,
                [&] {
                    to->setFrame(final);
                    to->setAlpha(1);
                },
                [&context](bool) { context.completeTransition(!context.transitionWasCancelled()); });
        } else {
            auto from = context.fromView();
            // Read before the block, so the slide is measured from where the view is now.
            const gfx::Rect start = from->frame();
            View::animate(
                duration, 0, AnimationOptions::curveEaseIn,
                [&] {
                    if (style_ == ModalTransitionStyle::crossDissolve) {
                        from->setAlpha(0);
                    } else {
                        from->setFrame(start.offsetBy(0, container.bounds().height()));
                    }
                },
                [&context](bool) { context.completeTransition(!context.transitionWasCancelled()); });
        }
    }

private:
    bool presenting_;
    ModalTransitionStyle style_;
};

}  // namespace

// One presentation or dismissal under way. It owns the controllers it moves until it ends.
class PresentationTransition : public std::enable_shared_from_this<PresentationTransition> {
public:
    // presenter: the controller that presents (or presented) chain.front(); chain: the presented
    // controllers from the lowest to the top one.
    PresentationTransition(bool presenting,
                           std::shared_ptr<ViewController> presenter,
                           std::vector<std::shared_ptr<ViewController>> chain,
                           Window* window,
                           bool animated,
                           std::function<void()> completion)
        : presenting_(presenting),
          presenter_(std::move(presenter)),
          chain_(std::move(chain)),
          window_(window ? std::static_pointer_cast<Window>(window->sharedView()) : nullptr),
          animated_(animated),
          completion_(std::move(completion)) {}

    // Needs the object to be held by a shared_ptr already, and a chain with at least one
    // controller.
    void start();
    // Does nothing before start() has made the context or after finished() has given it up.
    void finishNow() {
        if (context_) {
            context_->finishNow();
        }
    }
    [[nodiscard]] bool isPresenting() const { return presenting_; }

private:
    void finished();

    bool presenting_;
    // The presenter owns this transition (presentation_), so it is held weakly here.
    std::weak_ptr<ViewController> presenter_;
    // The order matters: front() decides the style and carries the being-presented and
    // being-dismissed flags, while back() is the one that animates in a dismissal.
    std::vector<std::shared_ptr<ViewController>> chain_;
    // The window owns the presenter, which owns this transition: a weak hold only.
    std::weak_ptr<Window> window_;
    bool animated_;
    std::function<void()> completion_;
    // While these exist, view moves in and out of the window send no appearance calls for the
    // presenter and the chain.
    std::vector<std::unique_ptr<ViewController::WindowAppearanceSuppressor>> silence_;
    // Held here so that it outlives start(), as the animator's completion refers to it later.
    std::shared_ptr<internal::TransitionContextImpl> context_;
    std::shared_ptr<AnimatedTransitioning> animator_;
};

// Works out the final frame, begins appearance, builds the context and then either runs an
// animator or completes at once. Both ways end in finished() through onComplete.
void PresentationTransition::start() {
    auto self = shared_from_this();
    auto presenter = presenter_.lock();
    auto window = window_.lock();
    if (!presenter || !window) {
        return;
    }
    // If A and B are stacked over a presenter and both go, A sets the style but B, on top, is the
    // view seen leaving.
    ViewController* top = chain_.back().get();
    ViewController* lowest = chain_.front().get();
    const ModalPresentationStyle style = lowest->effectivePresentationStyle();
    const bool takesPresenter = removesPresenter(style);
    // Must come before any view is added or moved: the appearance calls are sent explicitly below,
    // and the window moves would otherwise send their own.
    silence_.push_back(std::make_unique<ViewController::WindowAppearanceSuppressor>(presenter.get()));
    for (const auto& c : chain_) {
        silence_.push_back(std::make_unique<ViewController::WindowAppearanceSuppressor>(c.get()));
    }
    View& container = *window;
    // Covers the whole window unless the style says otherwise.
    gfx::Rect final = container.bounds();
    if (coversCurrentContext(style) && presenter->view()->superview()) {
        // A current-context style covers just the area the presenter's view takes up, so the view
        // must still be in a hierarchy.
        final = presenter->view()->convertRect(presenter->view()->bounds(), nullptr);
    } else if (style == ModalPresentationStyle::pageSheet || style == ModalPresentationStyle::formSheet) {
        // A sheet leaves a gap at the top: in a 390 by 844 window with a top inset of 47, top is
        // 57 and the frame is (0, 57, 390, 787). Within this branch the name hides the controller
        // pointer top.
        const double top = window->screenSafeAreaInsets().top + 10;
        final = gfx::Rect(0, top, container.bounds().width(), container.bounds().height() - top);
    }

    if (presenting_) {
        lowest->beingPresented_ = true;
        const auto& presentedView = lowest->view();
        presentedView->setAutoresizingMask(AutoresizingMask::flexibleWidth |
                                           AutoresizingMask::flexibleHeight);
        // The presenter starts to disappear before the new controller starts to appear; finished()
        // ends them in the opposite order.
        if (takesPresenter) {
            presenter->beginAppearance(false, animated_, true);
        }
        lowest->beginAppearance(true, animated_, true);
        if (style == ModalPresentationStyle::pageSheet || style == ModalPresentationStyle::formSheet) {
            presentedView->layer().setCornerRadius(10);
            presentedView->setClipsToBounds(true);
        }
    } else {
        chain_.front()->beingDismissed_ = true;
        // From the top controller down, so that a controller is told after those presented over
        // it.
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            (*it)->beginAppearance(false, animated_, true);
        }
        if (takesPresenter) {
            // The presenting view returns underneath before the dismissal shows it.
            const auto& presenterView = presenter->view();
            if (!presenterView->superview()) {
                // A view that never got a size would come back invisible, so it takes the window's
                // bounds; otherwise it keeps the frame it had.
                presenterView->setFrame(presenterView->frame().size == gfx::Size{} ? container.bounds()
                                                                                   : presenterView->frame());
                // Placed under the lowest presented view so that it is uncovered as the views
                // above leave.
                container.insertSubviewBelow(presenterView, lowest->view().get());
            }
            presenter->beginAppearance(true, animated_, true);
        }
    }

    internal::TransitionContextImpl::Parts parts;
    parts.container = window;
    parts.from = presenting_ ? presenter.get() : top;
    parts.to = presenting_ ? lowest : presenter.get();
    // An animator is handed just the view that moves: no fromView when presenting and no toView
    // when dismissing. The presenter's view is not passed.
    parts.fromView = presenting_ ? nullptr : top->view();
    parts.toView = presenting_ ? lowest->view() : nullptr;
    parts.finalFrameOfTo = final;
    parts.animated = animated_;
    // The transition owns the context and the context owns this closure, so a strong pointer here
    // would keep all of them alive in a cycle.
    std::weak_ptr<PresentationTransition> weak = self;
    parts.onComplete = [weak](bool) {
        if (auto transition = weak.lock()) {
            transition->finished();
        }
    };
    context_ = std::make_shared<internal::TransitionContextImpl>(std::move(parts));

    // Pending layout is done before the animator starts, so it is not caught up in the animation
    // and frames are settled.
    window->layoutIfNeeded();
    if (animated_) {
        // The controller that moves may supply its own animator; a null one falls back to
        // ModalAnimator with that controller's transition style.
        ViewController* animating = presenting_ ? lowest : top;
        animator_ = animating->presentationAnimator(presenting_);
        if (!animator_) {
            animator_ = std::make_shared<ModalAnimator>(presenting_, animating->modalTransitionStyle());
        }
        context_->run(*animator_, true);
    } else {
        // No animator adds the view here, so it is done by hand. A dismissal needs no such step,
        // as finished() removes the views.
        if (presenting_) {
            lowest->view()->setFrame(final);
            container.addSubview(lowest->view());
        }
        context_->completeTransition(true);
    }
}

// Settles the end state in a fixed order: views and appearance first, then links and silencing,
// and the caller's completion last.
void PresentationTransition::finished() {
    // Clearing the presenter's presentation_ below may drop the last other reference to this
    // object.
    auto self = shared_from_this();
    auto presenter = presenter_.lock();
    auto window = window_.lock();
    if (!presenter) {
        return;
    }
    ViewController* lowest = chain_.front().get();
    const bool takesPresenter = removesPresenter(lowest->effectivePresentationStyle());
    if (animator_) {
        animator_->animationEnded(true);
    }
    if (presenting_) {
        if (window) {
            window->layoutIfNeeded();
        }
        lowest->endAppearance(true);
        if (takesPresenter) {
            // Taken out only now, because the presenter had to stay visible behind the view while
            // it came in.
            presenter->view()->removeFromSuperview();
            presenter->endAppearance(true);
        }
        lowest->beingPresented_ = false;
    } else {
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            // Asking view() on a controller without a view would load one just to remove it.
            if ((*it)->isViewLoaded()) {
                (*it)->view()->removeFromSuperview();
            }
        }
        if (window) {
            window->layoutIfNeeded();
        }
        if (takesPresenter) {
            presenter->endAppearance(true);
        }
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
            (*it)->endAppearance(true);
        }
        // Unlink the stack: the presenter owns nothing any more.
        chain_.front()->beingDismissed_ = false;
        // The links go after the disappearance calls, so viewDidDisappear can still find its
        // presenter.
        for (auto& c : chain_) {
            c->presenting_ = nullptr;
            c->presented_ = nullptr;
        }
        presenter->presented_ = nullptr;
    }
    // Lifted only after the views have moved, or removing them would have sent appearance calls a
    // second time.
    silence_.clear();
    // From here on the presenter no longer counts as being in a transition, which
    // presentViewController checks.
    presenter->presentation_ = nullptr;
    // Moved to locals so the members are empty when the completion runs, while the objects last
    // until this method returns.
    auto context = std::move(context_);
    auto animator = std::move(animator_);
    Application::shared().updateStatusBarAppearance();
    // Runs last, so after a dismissal it can present again from the same presenter.
    if (completion_) {
        auto run = std::move(completion_);
        run();
    }
}

// ---- ViewController

ViewController::ViewController() = default;

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

// Children and the presented controller may be held elsewhere and live on, so their plain pointers
// back to this one are cleared, as is the view's link if it still points here.
ViewController::~ViewController() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    if (presented_) {
        presented_->presenting_ = nullptr;
    }
    if (view_ && view_->owningResponder() == this) {
        view_->setOwningResponder(nullptr);
    }
}

// Loads the view on first use; code that must not cause loading checks isViewLoaded() or reads
// view_ instead.
const std::shared_ptr<View>& ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void ViewController::loadViewIfNeeded() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // loadingView_ stops a loadView() that itself asks for view() from starting over; that inner
    // call gets null until a view is set.
    if (view_ || loadingView_) {
        return;
    }
    loadingView_ = true;
    loadView();
    // Covers a loadView() that set nothing, so viewDidLoad() always has a view to work with.
    if (!view_) {
        setView(make<View>(Screen::bounds()));
    }
    loadingView_ = false;
    viewDidLoad();
}

void ViewController::loadView() {
    // Without a name given, a file named after the class is the controller's own.
    const std::string name = nibName_.empty() ? className() : nibName_;
    if (InterfaceFileRegistry::shared().contains(name)) {
        // The controller is passed as the file's owner, so loading may already set view_ through
        // bindOutlets.
        auto result = InterfaceFile::load(name, this);
        if (!result.ok()) {
            std::fprintf(stderr, "[ui] %s: %s\n", name.c_str(), result.error.c_str());
        }
        // Used only if no outlet set the view. If the file gave no objects either, view_ stays
        // null and loadViewIfNeeded makes a plain one.
        if (!view_ && !result.topLevelObjects.empty()) {
            setView(result.topLevelObjects.front());
        }
        if (view_ && view_->frame().size == gfx::Size{}) {
            view_->setFrame(Screen::bounds());
        }
        return;
    }
    setView(make<View>(Screen::bounds()));
}

// Hands the responder link from the old view to the new one. The old link is cleared only if it is
// still this controller's, so a view since taken over by another keeps its new owner.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) {
        return;
    }
    if (view_ && view_->owningResponder() == this) {
        view_->setOwningResponder(nullptr);
    }
    view_ = std::move(view);
    if (view_) {
        view_->setOwningResponder(this);
    }
}

void ViewController::bindOutlets(OutletBinder& binder) {
    std::shared_ptr<View> loaded;
    if (binder.outlet("view", loaded)) {
        setView(std::move(loaded));
    }
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // Only the direct parent is told; a navigation controller further up does not hear of the
    // change.
    if (auto* nav = dynamic_cast<NavigationController*>(parent_)) {
        nav->childTitleDidChange(*this);
    }
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    Application::shared().updateStatusBarAppearance();
}

// ---- appearance

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    beginAppearance(isAppearing, animated, true);
}

void ViewController::endAppearanceTransition() {
    endAppearance(true);
}

// States run from disappeared through appearing, appeared and disappearing back to disappeared.
// Turning round halfway is allowed: appearing may go straight to disappearing without
// viewDidAppear. A call that asks for the direction already taken changes nothing and is not
// passed to children.
void ViewController::beginAppearance(bool appearing, bool animated, bool forward) {
    // The callbacks run outside code that may let go of this controller.
    std::shared_ptr<Responder> keep = shared_from_this();
    bool changed = false;
    if (appearing) {
        if (appearance_ == AppearanceState::disappeared || appearance_ == AppearanceState::disappearing) {
            loadViewIfNeeded();
            // The state changes before the callback, so a nested call made from viewWillAppear
            // sees the new one and does not repeat it.
            appearance_ = AppearanceState::appearing;
            appearanceAnimated_ = animated;
            viewWillAppear(animated);
            changed = true;
        }
    } else if (appearance_ == AppearanceState::appeared || appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
        changed = true;
    }
    if (forward && changed) {
        // The list is made after the callback, so a child whose view was added in viewWillAppear
        // is included.
        for (ViewController* child : childrenForAppearance()) {
            child->beginAppearance(appearing, animated, true);
        }
    }
}

// Finishes whichever change was begun and passes on the animated flag stored at that time. In a
// settled state it returns without telling the children.
void ViewController::endAppearance(bool forward) {
    std::shared_ptr<Responder> keep = shared_from_this();
    const auto children = forward ? childrenForAppearance() : std::vector<ViewController*>{};
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (ViewController* child : children) {
        child->endAppearance(true);
    }
}

std::vector<ViewController*> ViewController::childrenForAppearance() const {
    std::vector<ViewController*> out;
    for (const auto& child : children_) {
        // A child counts only if its view is loaded and lies inside this view, so a child that is
        // not on show gets no calls.
        if (view_ && child->view_ && child->view_->isDescendantOfView(view_.get())) {
            out.push_back(child.get());
        }
    }
    return out;
}

// Silenced if the direct parent manages its children's appearance, or if this controller or one
// further up has a suppressor on it.
bool ViewController::windowAppearanceSilenced() const {
    if (parent_ && parent_->managesChildAppearance()) {
        return true;
    }
    for (const ViewController* c = this; c; c = c->parent_) {
        if (c->silenced_ > 0) {
            return true;
        }
    }
    return false;
}

void ViewController::ownedViewWillMoveToWindow(Window* newWindow) {
    if (windowAppearanceSilenced()) {
        return;
    }
    // A null window means the view is leaving. Changes that come from plain view moves count as
    // not animated.
    beginAppearance(newWindow != nullptr, false, true);
}

void ViewController::ownedViewDidMoveToWindow() {
    if (windowAppearanceSilenced()) {
        return;
    }
    std::shared_ptr<Responder> keep = shared_from_this();
    if (appearance_ == AppearanceState::appearing && view_) {
        // The first layout comes before the controller has appeared.
        if (Window* w = view_->window()) {
            w->layoutIfNeeded();
        }
    }
    endAppearance(true);
    // Limited to controllers with no parent and no presenter; for presented ones finished()
    // updates the status bar.
    if (appearance_ == AppearanceState::appeared && !parent_ && !presenting_) {
        Application::shared().updateStatusBarAppearance();
    }
}

// A count rather than a flag lets suppressors overlap: two of them take it to 2, and calls resume
// when both are gone. The weak pointer lets the controller go away earlier.
ViewController::WindowAppearanceSuppressor::WindowAppearanceSuppressor(ViewController* controller) {
    if (controller) {
        controller_ = controller->weak_from_this();
        ++controller->silenced_;
    }
}

ViewController::WindowAppearanceSuppressor::~WindowAppearanceSuppressor() {
    if (auto c = std::static_pointer_cast<ViewController>(controller_.lock())) {
        --c->silenced_;
    }
}

// ---- children

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!child || child.get() == this) {
        return;
    }
    // Refuses a child that is already an ancestor, as the parent walks in this class would never
    // end on a loop.
    for (const ViewController* c = this; c; c = c->parent_) {
        if (c == child.get()) {
            return;
        }
    }
    if (child->parent_ == this) {
        return;
    }
    // A controller has one parent at most, so it leaves the old one first and is told so before
    // the new one is announced.
    if (child->parent_) {
        child->removeFromParentViewController();
    }
    // Called while the parent link is still unset. didMoveToParentViewController is not called
    // from here.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ViewController* parent = parent_;
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference, and erasing it would destroy this object in
    // the middle of the method.
    std::shared_ptr<Responder> keep = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }),
        siblings.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    // Only a stack this controller is part of counts; a presented screen has none of its own.
    for (const ViewController* c = parent_; c; c = c->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(c))) {
            return nav;
        }
    }
    return nullptr;
}

// Starts at the parent, so a tab controller does not find itself.
TabBarController* ViewController::tabBarController() const {
    for (const ViewController* c = parent_; c; c = c->parent_) {
        if (auto* tab = dynamic_cast<TabBarController*>(const_cast<ViewController*>(c))) {
            return tab;
        }
    }
    return nullptr;
}

// ---- presentation

ModalPresentationStyle ViewController::effectivePresentationStyle() const {
    // These three are shown as a page sheet, so the presenter's view stays in place and gets no
    // appearance calls.
    switch (presentationStyle_) {
        case ModalPresentationStyle::automatic:
        case ModalPresentationStyle::none:
        case ModalPresentationStyle::popover:
            return ModalPresentationStyle::pageSheet;
        default:
            return presentationStyle_;
    }
}

// For a current-context style the climb stops at the first controller, this one included, that
// defines a context: from a child of A where A defines one, the result is A. Otherwise it goes to
// the top of the parent chain.
ViewController* ViewController::presentationContextFor(ModalPresentationStyle style) {
    ViewController* c = this;
    if (coversCurrentContext(style)) {
        while (c->parent_ && !c->definesPresentationContext_) {
            c = c->parent_;
        }
        return c;
    }
    while (c->parent_) {
        c = c->parent_;
    }
    return c;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated,
                                           std::function<void()> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!controller) {
        return;
    }
    // The controller asked to present is often not the one that does; the links and checks below
    // are made on the context.
    ViewController* context = presentationContextFor(controller->effectivePresentationStyle());
    // presentation_ also covers a transition still under way. Refused requests are just logged and
    // the completion is not called.
    if (context->presented_ || context->presentation_) {
        logPresentation("already presenting, ignored", *context, controller.get());
        return;
    }
    if (controller->presenting_ || controller->parent_ || controller.get() == context) {
        logPresentation("controller is already shown, ignored", *controller, nullptr);
        return;
    }
    // Reads view_ directly so that the check does not load a view.
    Window* window = context->isViewLoaded() ? context->view_->window() : nullptr;
    if (!window) {
        logPresentation("presenter is not in a window, ignored", *context, controller.get());
        return;
    }
    // Both links are set before start(), so appearance callbacks can already find the presenter.
    context->presented_ = controller;
    controller->presenting_ = context;
    auto transition = std::make_shared<PresentationTransition>(
        true, context->sharedController(), std::vector<std::shared_ptr<ViewController>>{controller}, window,
        animated, std::move(completion));
    // Must be set before start(): without animation, finished() can run inside it and clear this
    // field, and a later assignment would leave a transition that is over.
    context->presentation_ = transition;
    transition->start();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Finishing a transition drops references to the controllers it held, perhaps including this
    // one.
    std::shared_ptr<Responder> keep = shared_from_this();
    // The presenter whose presented stack goes: the nearest one that presents, else the one that
    // presented this controller (or its ancestor).
    ViewController* presenter = nullptr;
    // If P presents A and A presents B, a call on A removes B, a call on B also removes B, and a
    // call on P removes both.
    for (ViewController* c = this; c && !presenter; c = c->parent_) {
        if (c->presented_) {
            presenter = c;
        }
    }
    if (!presenter) {
        for (ViewController* c = this; c && !presenter; c = c->parent_) {
            if (c->presenting_) {
                presenter = c->presenting_;
            }
        }
    }
    if (!presenter || !presenter->presented_) {
        if (completion) {
            // With nothing to dismiss the completion is still called, on a later turn of the main
            // loop.
            foundation::RunLoop::main().post(std::move(completion)).detach();
        }
        return;
    }
    if (presenter->presentation_) {
        // A presentation still under way ends at once, then goes.
        auto running = presenter->presentation_;
        // The local pointer keeps the transition alive while finished() clears the presenter's
        // own.
        running->finishNow();
    }
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collects from the lowest to the top controller, the order PresentationTransition expects,
    // and ends transitions under way higher up too.
    for (auto c = presenter->presented_; c; c = c->presented_) {
        if (c->presentation_) {
            auto running = c->presentation_;
            running->finishNow();
        }
        chain.push_back(c);
    }
    // Empty when the transition just ended was itself a dismissal, which has already cleared the
    // links.
    if (chain.empty()) {
        return;
    }
    Window* window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    // After a full-screen presentation the presenter's view is out of the window, so the top
    // controller's view supplies it.
    if (!window && chain.back()->isViewLoaded()) {
        window = chain.back()->view_->window();
    }
    if (!window) {
        // Nothing on screen: unlink at once.
        for (auto& c : chain) {
            c->presenting_ = nullptr;
            c->presented_ = nullptr;
        }
        presenter->presented_ = nullptr;
        if (completion) {
            completion();
        }
        return;
    }
    auto transition = std::make_shared<PresentationTransition>(false, presenter->sharedController(), chain,
                                                               window, animated, std::move(completion));
    presenter->presentation_ = transition;
    transition->start();
}

// Looks up through the parents, so a child inside a container also sees what its container has
// presented.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    for (const ViewController* c = this; c; c = c->parent_) {
        if (c->presented_) {
            return c->presented_;
        }
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    for (const ViewController* c = this; c; c = c->parent_) {
        if (c->presenting_) {
            return c->presenting_;
        }
    }
    return nullptr;
}

// Containers are asked for their shown child before presented_ is looked at. The search ends at a
// controller that is neither kind of container and presents nothing; null gives null.
std::shared_ptr<ViewController> ViewController::topViewController(std::shared_ptr<ViewController> from) {
    if (!from) {
        return nullptr;
    }
    if (auto* nav = dynamic_cast<NavigationController*>(from.get())) {
        return topViewController(nav->visibleViewController());
    }
    if (auto* tab = dynamic_cast<TabBarController*>(from.get())) {
        return topViewController(tab->selectedViewController());
    }
    if (from->presented_) {
        return topViewController(from->presented_);
    }
    return from;
}

Responder* ViewController::nextResponder() const {
    if (view_ && view_->superview()) {
        // A presented view sits directly in the window, but events should reach the presenter
        // first and not skip to the window.
        if (presenting_ && view_->superview() == view_->window()) {
            return presenting_;
        }
        return view_->superview();
    }
    // Used when there is no view in a hierarchy to follow: the parent comes first, then the
    // presenter.
    if (parent_) {
        return parent_;
    }
    return presenting_;
}

// ---- the fade

void FadeTransition::animateTransition(TransitionContext& context) {
    auto to = context.toView();
    // PresentationTransition passes no toView when dismissing, so this fade then completes at once
    // without animating.
    if (!to) {
        context.completeTransition(true);
        return;
    }
    to->setFrame(context.finalFrameForViewController(context.toViewController()));
    to->setAlpha(0);
    context.containerView().addSubview(to);
    View::animate(
        duration_, [to] { to->setAlpha(1); },
        [&context](bool) { context.completeTransition(!context.transitionWasCancelled()); });
}

}  // namespace ui

// ---- the window's root controller

namespace ui {

std::shared_ptr<ViewController> Window::rootViewController() const {
    // Gives null if the root content is something other than a controller.
    return std::dynamic_pointer_cast<ViewController>(rootContent());
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    setRootContent(std::move(controller));
    // Comes after the new root is in place, so the status bar is worked out from that one.
    Application::shared().updateStatusBarAppearance();
}

}  // namespace ui
