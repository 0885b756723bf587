#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

// The app's swipe-back rule for navigation stacks: a swipe from the left screen edge never pops
// the root page, and pops any other top page only when its allowGesturePop switch is on
// (ViewControllerExtension).
//
// A navigation controller follows the rule once it has adopted it: adoptGesturePopRule loads the
// controller's view when needed (the load makes the controller itself the delegate of its pop
// gesture) and then makes the app's rule that delegate instead. The rule keeps the platform's own
// conditions as well, so a swipe still never begins while a push or pop is under way. The app makes
// its stacks through makeNavigationController, which adopts the rule at once; a screen that turns
// its switch off while on a stack also makes that stack adopt it, so a stack made elsewhere still
// follows the switch. Adopting twice changes nothing.
//
// The rule's delegate is one stateless object for the process that finds the navigation
// controller through the gesture's view, so it holds no controller. Main thread only.
class NavigationControllerExtension {
public:
    NavigationControllerExtension() = delete;

    static void adoptGesturePopRule(ui::NavigationController& navigation);
    // A navigation stack on the root page (none: an empty stack) that has adopted the rule: how the
    // app makes its stacks.
    [[nodiscard]] static std::shared_ptr<ui::NavigationController> makeNavigationController(
        std::shared_ptr<ui::ViewController> root);
    [[nodiscard]] static bool hasAdoptedGesturePopRule(const ui::NavigationController& navigation);

    // The rule itself, for the stack as it is: one screen: false; no screen: true; otherwise the
    // allowGesturePop switch of the top (last) screen.
    [[nodiscard]] static bool gestureRecognizerShouldBegin(const ui::NavigationController& navigation);
};
