/*
 * Puts one shared delegate on the pop gesture of navigation controllers and decides from the stack
 * whether a swipe back may begin. When a gesture is about to start, the delegate goes from the
 * recogniser to its view and on to the owning controller, then asks that controller's own test and
 * the app's rule.
 */
#include "Extensions/NavigationControllerExtension.h"

#include <memory>
#include <utility>

#include "Extensions/ViewControllerExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/View.h"

namespace {

// The delegate of every adopted pop gesture. The gesture's view is the navigation controller's
// own view, whose owning responder is the controller (cleared when the controller goes).
class GesturePopRule final : public ui::GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override {
        const auto view = recognizer.view();
        auto* navigation = view ? dynamic_cast<ui::NavigationController*>(view->owningResponder()) : nullptr;
        // Without a navigation controller there is no stack to judge, so the gesture is let
        // through.
        if (!navigation) {
            return true;
        }
        // The platform's conditions (two screens, no transition running), then the app's.
        return navigation->gestureRecognizerShouldBegin(recognizer) &&
               NavigationControllerExtension::gestureRecognizerShouldBegin(*navigation);
    }
};

// The static pointer keeps the delegate alive for the process, and its one identity is what
// hasAdoptedGesturePopRule compares with.
const std::shared_ptr<GesturePopRule>& rule() {
    static const auto instance = std::make_shared<GesturePopRule>();
    return instance;
}

}  // namespace

void NavigationControllerExtension::adoptGesturePopRule(ui::NavigationController& navigation) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Must come before setDelegate: loading the view makes the controller the delegate, so a later
    // load would displace the rule.
    navigation.loadViewIfNeeded();
    if (const auto& gesture = navigation.interactivePopGestureRecognizer()) {
        gesture->setDelegate(rule());
    }
}

std::shared_ptr<ui::NavigationController> NavigationControllerExtension::makeNavigationController(
    std::shared_ptr<ui::ViewController> root) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto navigation =
        root ? ui::make<ui::NavigationController>(std::move(root)) : ui::make<ui::NavigationController>();
    adoptGesturePopRule(*navigation);
    return navigation;
}

bool NavigationControllerExtension::hasAdoptedGesturePopRule(const ui::NavigationController& navigation) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& gesture = navigation.interactivePopGestureRecognizer();
    return gesture && navigation.isViewLoaded() && gesture->delegate() == rule();
}

bool NavigationControllerExtension::gestureRecognizerShouldBegin(const ui::NavigationController& navigation) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& stack = navigation.viewControllers();
    if (stack.size() == 1) {
        return false;
    }
    // Has to be ruled out before back(), which is undefined on an empty stack.
    if (stack.empty()) {
        return true;
    }
    return ViewControllerExtension::allowGesturePop(*stack.back());
}
