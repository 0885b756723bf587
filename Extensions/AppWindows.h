#pragma once

#include <memory>

#include "analytics/AppWindowProvider.h"
#include "platform/ui/ViewController.h"

// The app-wide helpers' view of the windows (analytics/AppWindowProvider.h), backed by the view
// layer: the key window of ui::Window and its controllers. installAppWindows() puts it in place at
// start-up; from then on the usage events' topViewController() and the cached key window see the
// same controllers as ViewControllerExtension::topViewController().
class AppWindows : public AppWindowProvider {
public:
    [[nodiscard]] std::shared_ptr<WindowNode> keyWindow() const override;
    // The view layer keeps one window: the key window, when there is one.
    [[nodiscard]] std::vector<std::shared_ptr<WindowNode>> windows() const override;

    // The controller behind a node this provider handed out; none for other nodes.
    [[nodiscard]] static std::shared_ptr<ui::ViewController> controllerOf(
        const std::shared_ptr<ControllerNode>& node);
};

void installAppWindows();
