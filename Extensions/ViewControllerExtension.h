#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/ViewController.h"

// The app's additions to view controllers: the per-screen swipe-back switch, the walk to the
// screen the user sees, and the app's full-screen background picture.
//
// Main thread only, like the controllers.
class ViewControllerExtension {
public:
    ViewControllerExtension() = delete;

    // The key the switch is stored under on each controller, as a boolean.
    static constexpr std::string_view kAllowGesturePopKey = "allGesturePop";
    // The app image behind the settings, feedback, help-centre and brain-teaser question screens.
    static constexpr std::string_view kBackgroundImageName = "bg";

    // Whether the navigation stack may pop this screen by a swipe from the left edge. True when
    // never set, and when the stored value is not a boolean.
    [[nodiscard]] static bool allowGesturePop(const ui::ViewController& controller);
    // Stores the switch. Screens that must not be left by a swipe (the camera, the photo editor,
    // the quiz page) turn it off when their view loads. When the screen already sits on a
    // navigation stack, that stack is made to follow the switch (NavigationControllerExtension).
    static void setAllowGesturePop(ui::ViewController& controller, bool allow);

    // The controller the user sees, starting from `controller` (none gives none): a navigation
    // controller stands for its visible controller, a tab-bar controller for its selected one, a
    // controller that presents another (itself or through an ancestor) for the presented one, each
    // followed on down; any other controller is the answer. The banner ad, the rewarded ad and the
    // home video card present from it. The usage events' topViewController (analytics/
    // StatisticShortcuts.h) is the other walk: it starts from a window of the normal level and
    // follows what a controller presents before a container's child, the order the event records
    // were written against; screens present from this one.
    [[nodiscard]] static std::shared_ptr<ui::ViewController> topViewController(
        std::shared_ptr<ui::ViewController> controller);

    // Puts an image view showing the app image "bg" at index 0 of the controller's view (behind
    // every existing subview, the view loaded first when needed), with its four edges pinned to
    // the view's edges. Screens call it when their view has loaded.
    static void addBackgroundImage(ui::ViewController& controller);
};
