/*
 * Presents the view layer's key window and its controllers through the WindowNode and
 * ControllerNode interfaces that the top-controller walk reads. keyWindow() wraps the window, the
 * window node wraps its root controller on request, and each further step wraps the next
 * controller in a new node. Nodes hold weak references, so one whose window or controller is gone
 * answers null. controllerOf() leads back from a node to the real controller.
 */
#include "Extensions/AppWindows.h"

#include <utility>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {

// A controller as the top-controller walk sees it. Holds the controller weakly: a node kept by a
// helper never keeps a dismissed screen alive.
class ControllerAdapter final : public ControllerNode {
public:
    explicit ControllerAdapter(const std::shared_ptr<ui::ViewController>& controller)
        : controller_(controller) {}

    // Null in gives null out, so a walk ends on a missing node. Each call makes a new node, so two
    // nodes for one controller differ as pointers; compare the results of controllerOf() instead.
    [[nodiscard]] static std::shared_ptr<ControllerNode> wrap(const std::shared_ptr<ui::ViewController>& c) {
        return c ? std::make_shared<ControllerAdapter>(c) : nullptr;
    }

    [[nodiscard]] Kind kind() const override {
        // An expired controller locks to null, both casts then fail, and the kind comes out as
        // Plain.
        const auto controller = controller_.lock();
        if (std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
            return Kind::Navigation;
        }
        if (std::dynamic_pointer_cast<ui::TabBarController>(controller)) {
            return Kind::TabBar;
        }
        return Kind::Plain;
    }
    [[nodiscard]] std::shared_ptr<ControllerNode> presentedViewController() const override {
        const auto controller = controller_.lock();
        return controller ? wrap(controller->presentedViewController()) : nullptr;
    }
    [[nodiscard]] std::shared_ptr<ControllerNode> selectedViewController() const override {
        // Null for an expired controller and for one that is not a tab bar controller, so kind()
        // need not be checked first.
        const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller_.lock());
        return tabs ? wrap(tabs->selectedViewController()) : nullptr;
    }
    [[nodiscard]] std::shared_ptr<ControllerNode> visibleViewController() const override {
        const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller_.lock());
        return navigation ? wrap(navigation->visibleViewController()) : nullptr;
    }

    [[nodiscard]] std::shared_ptr<ui::ViewController> controller() const { return controller_.lock(); }

private:
    std::weak_ptr<ui::ViewController> controller_;
};

class WindowAdapter final : public WindowNode {
public:
    explicit WindowAdapter(const std::shared_ptr<ui::Window>& window) : window_(window) {}

    [[nodiscard]] double windowLevel() const override { return kNormalLevel; }
    [[nodiscard]] std::shared_ptr<ControllerNode> rootViewController() const override {
        const auto window = window_.lock();
        return window ? ControllerAdapter::wrap(window->rootViewController()) : nullptr;
    }

private:
    std::weak_ptr<ui::Window> window_;
};

}  // namespace

std::shared_ptr<WindowNode> AppWindows::keyWindow() const {
    const auto window = ui::Window::keyWindow();
    return window ? std::make_shared<WindowAdapter>(window) : nullptr;
}

std::vector<std::shared_ptr<WindowNode>> AppWindows::windows() const {
    std::vector<std::shared_ptr<WindowNode>> all;
    if (auto key = keyWindow()) {
        all.push_back(std::move(key));
    }
    return all;
}

std::shared_ptr<ui::ViewController> AppWindows::controllerOf(const std::shared_ptr<ControllerNode>& node) {
    // The cast fails for null and for other implementations of ControllerNode; both give null, as
    // does a node whose controller has been destroyed.
    const auto adapter = std::dynamic_pointer_cast<ControllerAdapter>(node);
    return adapter ? adapter->controller() : nullptr;
}

void installAppWindows() {
    AppWindowProvider::setShared(std::make_shared<AppWindows>());
}
