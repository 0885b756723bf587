/*
 * Gathers free functions that any feature can call without holding an object. Two of them build
 * and upload a whole usage event from plain texts; the others name a type, find the controller on
 * screen and pass notifications to the default centre. For the controller, topViewController
 * chooses the window and leaves the walk down from its root to topOf.
 */
#include "analytics/StatisticShortcuts.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>

#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {

// Makes an owned string of a view, which need not end in a null character.
std::string text(std::string_view value) {
    return std::string(value);
}

// Presented first, then a container's child: see ViewControllerExtension::topViewController for the
// walk that takes the container's child first.
std::shared_ptr<ui::ViewController> topOf(std::shared_ptr<ui::ViewController> controller) {
    // A chain deeper than this is a cycle, not a screen.
    constexpr int kMaxDepth = 64;
    // Each pass goes one step down. A tab-bar controller whose selected navigation controller
    // shows a detail screen takes three passes: tab bar, navigation, then the detail screen, which
    // has no next and is returned.
    for (int depth = 0; controller && depth < kMaxDepth; ++depth) {
        // Asked before the container casts, so a sheet presented over a tab-bar controller wins
        // over the selected tab.
        std::shared_ptr<ui::ViewController> next = controller->presentedViewController();
        if (!next) {
            if (const auto* tabs = dynamic_cast<const ui::TabBarController*>(controller.get())) {
                next = tabs->selectedViewController();
            }
        }
        if (!next) {
            if (const auto* navigation = dynamic_cast<const ui::NavigationController*>(controller.get())) {
                next = navigation->visibleViewController();
            }
        }
        // A container with nothing selected or visible ends the walk as well and is itself the
        // answer.
        if (!next) {
            return controller;
        }
        controller = std::move(next);
    }
    // Reached with null only when the argument was null; otherwise the depth limit ran out and the
    // controller 64 steps down is returned.
    return controller;
}

}  // namespace

void logOperationEvent(std::string_view operateCode,
                       std::string_view enter,
                       std::string_view tab,
                       std::string_view position,
                       std::string_view associate,
                       std::string_view remark,
                       std::string_view object) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    // Only object has a fallback; the other texts are sent as given, even when empty.
    editor.userAction.operateCode(text(operateCode))
        .object(object.empty() ? std::string("1") : text(object))
        .enter(text(enter))
        .tab(text(tab))
        .position(text(position))
        .associate(text(associate))
        .remark(text(remark))
        .upload104();
}

std::string_view subAdvPositionText(std::size_t index) {
    constexpr std::array<std::string_view, 4> kTable = {"1", "4", "8", "9"};
    // Index 2 gives "8", and 4 or more gives an empty view instead of reading past the table. The
    // views point at string literals, so they stay valid after the local table is gone.
    return index < kTable.size() ? kTable[index] : std::string_view();
}

void logAdPositionEvent(std::string_view advPosition,
                        std::size_t subAdvPositionIndex,
                        std::string_view ac,
                        std::string_view se,
                        std::string_view sr,
                        std::string_view sa,
                        std::string_view pt) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.advPosition(text(advPosition))
        .subAdvPosition(text(subAdvPositionText(subAdvPositionIndex)))
        .acString(text(ac))
        .seString(text(se))
        .srString(text(sr))
        .saString(text(sa))
        .ptString(text(pt))
        .upload105();
}

std::string typeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free once the name
    // has been copied; on failure it is null, which free accepts, and the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments keep their own namespaces; only the outer name is cut.
    const std::size_t angle = name.find('<');
    // The search runs backwards from the first "<", or from the end when there is none. For
    // "a::Box<b::Item>" it finds the "::" at 1, and cutting three characters leaves
    // "Box<b::Item>".
    const std::size_t colons = name.rfind("::", angle);
    if (colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

std::shared_ptr<ui::ViewController> topViewController() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto window = ui::Window::keyWindow();
    if (!window || window->windowLevel() != ui::Window::kNormalLevel) {
        // Dropped before the search, so that a key window of another level isn't used when no
        // normal one is found.
        window.reset();
        for (const auto& candidate : ui::Application::shared().windows()) {
            if (candidate->windowLevel() == ui::Window::kNormalLevel) {
                window = candidate;
                break;
            }
        }
    }
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) {
        printLog("🌶： 找不到顶层控制器");
        return nullptr;
    }
    return topOf(std::move(root));
}

foundation::ObserverToken addNotificationObserver(std::string_view name,
                                                  foundation::NotificationHandler handler,
                                                  const void* object) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return foundation::NotificationCenter::defaultCenter().addObserver(name, std::move(handler), object);
}

void postNotification(std::string_view name, const void* object) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    foundation::NotificationCenter::defaultCenter().post(name, object);
}
