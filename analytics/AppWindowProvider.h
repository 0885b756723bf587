#pragma once

#include <memory>
#include <vector>

// How the app-wide helpers see the application's windows and view controllers, without depending on
// the view layer: the UI wires a provider (adapters over its windows and controllers) at start-up.
// Until it does, there are no windows, and the helpers answer as they do before the first window
// exists.

// A view controller as the top-controller walk sees it.
class ControllerNode {
public:
    enum class Kind { Plain, TabBar, Navigation };

    virtual ~ControllerNode() = default;
    [[nodiscard]] virtual Kind kind() const { return Kind::Plain; }
    // The controller this one presents; none when it presents nothing.
    [[nodiscard]] virtual std::shared_ptr<ControllerNode> presentedViewController() const = 0;
    // A tab-bar controller's selected controller; none for other kinds.
    [[nodiscard]] virtual std::shared_ptr<ControllerNode> selectedViewController() const { return nullptr; }
    // A navigation controller's visible controller; none for other kinds.
    [[nodiscard]] virtual std::shared_ptr<ControllerNode> visibleViewController() const { return nullptr; }
};

// A window: its level and its root controller.
class WindowNode {
public:
    static constexpr double kNormalLevel = 0;

    virtual ~WindowNode() = default;
    [[nodiscard]] virtual double windowLevel() const = 0;
    [[nodiscard]] virtual std::shared_ptr<ControllerNode> rootViewController() const = 0;
};

// The application's windows. Main thread, like the windows themselves.
class AppWindowProvider {
public:
    virtual ~AppWindowProvider() = default;
    // None before a window has become key.
    [[nodiscard]] virtual std::shared_ptr<WindowNode> keyWindow() const = 0;
    // Every window, back to front.
    [[nodiscard]] virtual std::vector<std::shared_ptr<WindowNode>> windows() const = 0;

    // None until the UI installs one (tests get none between cases).
    [[nodiscard]] static std::shared_ptr<AppWindowProvider> shared();
    static void setShared(std::shared_ptr<AppWindowProvider> provider);
};
