/*
 * Adds a stored flag, a walk through nested controllers and a background image to view controllers
 * from outside their class. The flag's getter and setter meet only in the AssociatedValues table,
 * through the controller and the key. Setting it also brings in NavigationControllerExtension when
 * the controller is on a navigation stack.
 */
#include "Extensions/ViewControllerExtension.h"

#include <any>

#include "Extensions/NavigationControllerExtension.h"
#include "Extensions/internal/AssociatedValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

bool ViewControllerExtension::allowGesturePop(const ui::ViewController& controller) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::any* value = AssociatedValues::shared().get(controller, kAllowGesturePopKey);
    if (!value) {
        return true;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a stored
    // int 0 still reads as true.
    const bool* flag = std::any_cast<bool>(value);
    return flag ? *flag : true;
}

void ViewControllerExtension::setAllowGesturePop(ui::ViewController& controller, bool allow) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AssociatedValues::shared().set(controller, kAllowGesturePopKey, allow);
    // Adoption happens once per navigation controller. A controller that is not on a stack yet
    // only gets its flag stored.
    if (ui::NavigationController* navigation = controller.navigationController();
        navigation && !NavigationControllerExtension::hasAdoptedGesturePopRule(*navigation)) {
        NavigationControllerExtension::adoptGesturePopRule(*navigation);
    }
}

std::shared_ptr<ui::ViewController> ViewControllerExtension::topViewController(
    std::shared_ptr<ui::ViewController> controller) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!controller) {
        return nullptr;
    }
    // Containers come before the presented controller, so a tab-bar controller that presents
    // something is still followed through its selected one. An empty container ends the walk with
    // null.
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller.get())) {
        return topViewController(navigation->visibleViewController());
    }
    if (auto* tabBar = dynamic_cast<ui::TabBarController*>(controller.get())) {
        return topViewController(tabBar->selectedViewController());
    }
    if (auto presented = controller->presentedViewController()) {
        return topViewController(std::move(presented));
    }
    return controller;
}

void ViewControllerExtension::addBackgroundImage(ui::ViewController& controller) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& view = controller.view();
    auto background = ui::make<ui::ImageView>(ui::imageNamed(kBackgroundImageName));
    // Nothing looks for an earlier picture: a second call puts another one behind the first.
    view->insertSubview(background, 0);
    background->makeConstraints([&](ui::layout::ConstraintMaker& make) { make.edges().equalTo(*view); });
}
