#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace ui {

class NavigationController;

namespace internal {
class TransitionContextImpl;
}

enum class NavigationOperation { none, push, pop };

// What a navigation controller tells and asks its owner. Held weakly.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& navigation,
                                        ViewController& controller,
                                        bool animated) {}
    virtual void didShowViewController(NavigationController& navigation,
                                       ViewController& controller,
                                       bool animated) {}
    // The animation of an animated push or pop; none gives the standard slide.
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerFor(NavigationController& navigation,
                                                                          NavigationOperation operation,
                                                                          ViewController& from,
                                                                          ViewController& to) {
        return nullptr;
    }
};

// The bar at the top of a navigation stack: the top controller's title, and a back button while a
// controller lies below it. Opaque: the screens sit below it. Main thread only.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;

    NavigationBar();
    void setTitle(const std::string& title);
    // None hides the back button.
    void setBackTitle(std::optional<std::string> title);
    [[nodiscard]] const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    [[nodiscard]] const std::shared_ptr<Button>& backButton() const { return backButton_; }
    void layoutSubviews() override;
    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
};

// A stack of screens: the top one is shown; pushing slides a new one in from the right over
// kTransitionDuration (0.35 s on the clock), popping slides it out again.
//
// Each screen on the stack is a child; the appearance calls follow ViewController's table. A push
// or pop that comes while another transition runs first brings that one to its end at once.
// Popping to a controller that is not on the stack changes nothing (and answers none). Pushing a
// controller that is already on a stack, or a navigation controller, is refused with a log line.
//
// Swipe back: interactivePopGestureRecognizer() is a pan from the left screen edge over the
// navigation view. While it moves, the top screen follows the finger and the one below comes in;
// released past half the width (or flicked right) the pop finishes, else it goes back, and the
// controllers hear the platform's calls for a cancelled pop (the top one appears again). Its
// delegate is the navigation controller once its view has loaded; gestureRecognizerShouldBegin
// allows it only with at least two screens and no transition under way (subclasses refine it).
//
// Ownership: the stack owns its controllers. Created with ui::make<NavigationController>(root).
// Main thread only.
class NavigationController : public ViewController, public GestureRecognizerDelegate {
public:
    static constexpr double kTransitionDuration = 0.35;
    // How far the screen below sits to the left while the top one covers it, as a part of the width.
    static constexpr double kParallax = 0.3;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return stack_;
    }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    [[nodiscard]] std::shared_ptr<ViewController> topViewController() const;
    // What the user sees: the controller presented over the stack, else the top one.
    [[nodiscard]] std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped controller; none with a single screen.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // The controllers popped (empty when the controller is the top one); none when it is not on the
    // stack, and then nothing changes.
    std::optional<std::vector<std::shared_ptr<ViewController>>> popToViewController(
        const ViewController& controller,
        bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    [[nodiscard]] bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    [[nodiscard]] NavigationBar& navigationBar();

    [[nodiscard]] const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer()
        const {
        return popGesture_;
    }
    [[nodiscard]] std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    [[nodiscard]] bool isTransitioning() const { return transitioning_; }

    // GestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    // ViewController
    void loadView() override;
    [[nodiscard]] ViewController* childViewControllerForStatusBarStyle() const override {
        return stack_.empty() ? nullptr : stack_.back().get();
    }
    void ownedViewWillLayoutSubviews() override;
    void ownedViewWillMoveToWindow(Window* newWindow) override;

protected:
    [[nodiscard]] std::vector<ViewController*> childrenForAppearance() const override;
    [[nodiscard]] bool managesChildAppearance() const override { return true; }

private:
    friend class ViewController;

    struct Interactive;

    void childTitleDidChange(ViewController& child);
    [[nodiscard]] bool isOnScreen() const;
    [[nodiscard]] gfx::Rect contentFrame() const;
    void installTopView();
    void updateBar();
    void finishTransitionNow();
    // Takes a screen that has just left the top of the stack away: at once while the controller is
    // off screen, else through the pop transition.
    void removePopped(const std::shared_ptr<ViewController>& popped, bool animated);
    void transition(NavigationOperation operation,
                    std::shared_ptr<ViewController> from,
                    std::shared_ptr<ViewController> to,
                    bool animated,
                    std::function<void()> afterwards);
    void handlePopGesture(GestureRecognizer& recognizer);
    void endInteractivePop(bool finish, double velocity);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool transitioning_ = false;
    std::shared_ptr<internal::TransitionContextImpl> running_;
    std::shared_ptr<AnimatedTransitioning> runningAnimator_;
    std::unique_ptr<Interactive> interactive_;
};

}  // namespace ui
