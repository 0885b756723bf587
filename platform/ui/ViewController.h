#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Responder.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

class NavigationController;
class TabBarController;
class TransitionContext;
class AnimatedTransitioning;
class PresentationTransition;

// How a presented controller covers the screen, with the platform's values. The full-screen kinds
// take the presenting controller's view away once the presentation has finished (so the presenting
// controller disappears); the others leave it in place underneath.
enum class ModalPresentationStyle {
    automatic = -2,
    none = -1,
    fullScreen = 0,
    pageSheet = 1,
    formSheet = 2,
    currentContext = 3,
    custom = 4,
    overFullScreen = 5,
    overCurrentContext = 6,
    popover = 7,
};

enum class ModalTransitionStyle { coverVertical = 0, flipHorizontal = 1, crossDissolve = 2, partialCurl = 3 };

enum class StatusBarStyle { standard = 0, lightContent = 1, darkContent = 3 };

// Where a controller stands in the appearance cycle.
enum class AppearanceState { disappeared, appearing, appeared, disappearing };

// One screen: a controller that owns a view tree and is told as it comes and goes.
//
// View. The view is made on first use of view() by loadView(): the interface file named by
// nibName(), or without a name the one named after the class, when it is registered (see
// InterfaceFile.h; the file connects the "view" outlet), else a plain view of the screen's size.
// viewDidLoad() follows once.
//
// Life cycle, in the platform's order. A controller's view that enters a window makes it appear
// (viewWillAppear, a layout pass with viewWillLayoutSubviews and viewDidLayoutSubviews, then
// viewDidAppear); leaving the window makes it disappear. Containers (navigation and tab-bar
// controllers) and presentations drive the appearance of the controllers they move themselves:
//   push B over A:   A willDisappear, B willAppear, [slide], A didDisappear, B didAppear
//   pop B off A:     B willDisappear, A willAppear, [slide], B didDisappear, A didAppear
//   A presents B:    A willDisappear, B willAppear, [transition], B didAppear, A didDisappear
//   B dismissed:     B willDisappear, A willAppear, [transition], A didAppear, B didDisappear
// The presenting controller gets its two calls only for the full-screen styles; a presentation
// over the current context, a sheet or an alert leaves it on screen and says nothing to it.
// A container's own callbacks come before those of the children it forwards them to. Calls never
// repeat: a controller that is already appearing is not told again.
//
// Ownership: a parent owns its children, a presenting controller owns the controller it presents;
// the parent and presenting pointers are back pointers that the owner clears. Created with
// ui::make<T>(). Main thread only.
class ViewController : public Responder, public RootContent, public ViewOwnerHooks, public OutletHost {
public:
    ViewController();
    // A controller whose view comes from the interface file of that name.
    explicit ViewController(std::string nibName);
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    [[nodiscard]] std::shared_ptr<ViewController> sharedController() {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }

    // ---- the view
    // Loads the view when needed.
    [[nodiscard]] const std::shared_ptr<View>& view();
    [[nodiscard]] bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();
    // The view as it is, without loading it (nullptr before it is loaded).
    [[nodiscard]] const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    void setView(std::shared_ptr<View> view);
    [[nodiscard]] const std::string& nibName() const { return nibName_; }
    // Makes the view; override to build it in code. The base loads the interface file or makes a
    // plain view of the screen's bounds.
    virtual void loadView();

    // ---- life cycle
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    [[nodiscard]] AppearanceState appearanceState() const { return appearance_; }
    // True from viewWillAppear to viewDidAppear of a presentation, resp. of a push or an addition.
    [[nodiscard]] bool isBeingPresented() const { return beingPresented_; }
    [[nodiscard]] bool isBeingDismissed() const { return beingDismissed_; }
    [[nodiscard]] bool isMovingToParentViewController() const { return movingToParent_; }
    [[nodiscard]] bool isMovingFromParentViewController() const { return movingFromParent_; }
    // Drives the appearance by hand (containers of the app's own); calls pair up as begin, end.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // ---- title and status bar
    [[nodiscard]] const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);
    [[nodiscard]] virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::standard; }
    [[nodiscard]] virtual bool prefersStatusBarHidden() const { return false; }
    // The child whose preferences stand for this controller's (containers: the visible child).
    [[nodiscard]] virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    // Asks the application to read the preferences of the screen on top again.
    void setNeedsStatusBarAppearanceUpdate();

    // ---- children
    [[nodiscard]] ViewController* parentViewController() const { return parent_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    // Adds a child (willMoveToParentViewController(this) is called; the caller adds its view and
    // then calls didMoveToParentViewController(this)). A controller with another parent moves.
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Removes this controller from its parent (the caller calls willMoveToParentViewController(nullptr)
    // first, and removes the view).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    // The nearest navigation or tab-bar controller among the parents.
    [[nodiscard]] NavigationController* navigationController() const;
    [[nodiscard]] TabBarController* tabBarController() const;

    // ---- presentation
    // Presents the controller over this one (or over the controller that defines the presentation
    // context: the topmost ancestor for the full-screen styles). Ignored, with a log line, while
    // this controller already presents one or when the controller is already shown somewhere.
    // The completion runs once the presentation has finished.
    void presentViewController(std::shared_ptr<ViewController> controller,
                               bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this controller itself.
    // Everything presented above goes with it. Without anything to dismiss the completion still runs.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // The controller presented by this one or by its nearest ancestor that presents one.
    [[nodiscard]] std::shared_ptr<ViewController> presentedViewController() const;
    // The controller that presented this one or its nearest ancestor.
    [[nodiscard]] ViewController* presentingViewController() const;
    [[nodiscard]] ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    [[nodiscard]] ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    [[nodiscard]] bool definesPresentationContext() const { return definesPresentationContext_; }
    void setDefinesPresentationContext(bool on) { definesPresentationContext_ = on; }
    // The animation of this controller's own presentation and dismissal; none gives the style's.
    [[nodiscard]] virtual std::shared_ptr<AnimatedTransitioning> presentationAnimator(bool presenting) {
        return nullptr;
    }
    // The style actually used on this device (automatic: a page sheet).
    [[nodiscard]] ModalPresentationStyle effectivePresentationStyle() const;

    // ---- class tests
    // The runtime class name without namespace ("HomeViewController").
    [[nodiscard]] std::string className() const { return runtimeClassName(*this); }
    template <typename T>
    [[nodiscard]] bool isKindOf() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    // ---- interface files
    // The outlets an interface file may connect on this controller: "view" here; subclasses add
    // theirs after calling this.
    void bindOutlets(OutletBinder& binder) override;

    // ---- the controller on top
    // From a controller down through navigation (visible), tab-bar (selected) and presented
    // controllers to the one the user sees.
    [[nodiscard]] static std::shared_ptr<ViewController> topViewController(
        std::shared_ptr<ViewController> from);

    // Responder: after the view comes its controller, then the view's superview (for a presented
    // root view, the presenting controller).
    [[nodiscard]] Responder* nextResponder() const override;

    // RootContent
    [[nodiscard]] std::shared_ptr<View> rootContentView() override { return view(); }

    // ViewOwnerHooks
    void ownedViewWillLayoutSubviews() override { viewWillLayoutSubviews(); }
    void ownedViewDidLayoutSubviews() override { viewDidLayoutSubviews(); }
    void ownedViewWillMoveToWindow(Window* newWindow) override;
    void ownedViewDidMoveToWindow() override;

protected:
    // The children that take part in this controller's appearance (all children by default;
    // containers give only the visible one).
    [[nodiscard]] virtual std::vector<ViewController*> childrenForAppearance() const;
    // Containers manage the appearance of their children themselves.
    [[nodiscard]] virtual bool managesChildAppearance() const { return false; }
    // Containers that move views in and out of a window around a transition silence the window's
    // own appearance calls for the controllers involved.
    class WindowAppearanceSuppressor {
    public:
        explicit WindowAppearanceSuppressor(ViewController* controller);
        ~WindowAppearanceSuppressor();
        WindowAppearanceSuppressor(const WindowAppearanceSuppressor&) = delete;
        WindowAppearanceSuppressor& operator=(const WindowAppearanceSuppressor&) = delete;

    private:
        std::weak_ptr<Responder> controller_;
    };
    void setMovingToParent(bool on) { movingToParent_ = on; }
    void setMovingFromParent(bool on) { movingFromParent_ = on; }

private:
    friend class PresentationTransition;
    friend class NavigationController;
    friend class TabBarController;

    void beginAppearance(bool appearing, bool animated, bool forward);
    void endAppearance(bool forward);
    [[nodiscard]] bool windowAppearanceSilenced() const;
    [[nodiscard]] ViewController* presentationContextFor(ModalPresentationStyle style);

    std::string nibName_;
    std::string title_;
    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<PresentationTransition> presentation_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::automatic;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::coverVertical;
    bool definesPresentationContext_ = false;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    int silenced_ = 0;
};

// The information a transition animation works with: the container view where the views move,
// the two controllers and their views, and the frames they end in. The animation calls
// completeTransition once its animations have ended.
class TransitionContext {
public:
    virtual ~TransitionContext() = default;
    [[nodiscard]] virtual View& containerView() const = 0;
    [[nodiscard]] virtual ViewController* fromViewController() const = 0;
    [[nodiscard]] virtual ViewController* toViewController() const = 0;
    [[nodiscard]] virtual std::shared_ptr<View> fromView() const = 0;
    [[nodiscard]] virtual std::shared_ptr<View> toView() const = 0;
    [[nodiscard]] virtual gfx::Rect finalFrameForViewController(const ViewController* controller) const = 0;
    [[nodiscard]] virtual bool isAnimated() const = 0;
    [[nodiscard]] virtual bool transitionWasCancelled() const { return false; }
    virtual void completeTransition(bool didComplete) = 0;
};

// An animation of a screen transition (a push, a pop, a presentation).
class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    [[nodiscard]] virtual double transitionDuration(const TransitionContext* context) const = 0;
    // Adds the incoming view to the container, animates, and completes the transition.
    virtual void animateTransition(TransitionContext& context) = 0;
    virtual void animationEnded(bool transitionCompleted) {}
};

// The fade the app's screens ask for: the incoming view enters the container at alpha 0 and goes to
// alpha 1 over the duration (0.3 s); the transition completes when the fade ends.
class FadeTransition : public AnimatedTransitioning {
public:
    explicit FadeTransition(double duration = 0.3) : duration_(duration) {}
    [[nodiscard]] double transitionDuration(const TransitionContext*) const override { return duration_; }
    void animateTransition(TransitionContext& context) override;

private:
    double duration_;
};

}  // namespace ui
