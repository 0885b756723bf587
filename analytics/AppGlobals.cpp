/*
 * Serves app-wide values from one Values object per environment, with a single mutex over all its
 * fields. Values that are fixed after the first read go through once(), which fills an empty
 * optional under the lock. The key window and the notification flag take the lock themselves
 * because they can change. readIsAllowedNoti and userDefaults bypass the cache.
 */
#include "analytics/AppGlobals.h"

#include <mutex>
#include <optional>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"

namespace {

struct Values {
    std::mutex mutex;
    std::optional<bool> isFirstLaunch;
    std::optional<std::string> authorizationStatusText;
    // Weak: the cache never keeps a closed window alive.
    std::weak_ptr<ui::Window> keyWindow;
    std::optional<double> screenWidth;
    std::optional<double> screenHeight;
    // Has a setter, so it is a plain value that starts false, and readers get a copy made under
    // the lock.
    bool notificationAuthorized = false;
};

// Computed once per environment: a new one, like a new process, computes them again.
Values& values() {
    return foundation::Environment::current().shared<Values>(+[] { return std::make_unique<Values>(); });
}

// The returned reference outlives the lock, which holds up because a filled slot is not assigned
// again. compute runs with the mutex held and the mutex is not recursive, so it must not call
// another accessor that locks it.
template <typename T, typename Compute>
const T& once(std::optional<T>& slot, std::mutex& mutex, Compute compute) {
    std::lock_guard lock(mutex);
    if (!slot) {
        slot = compute();
    }
    return *slot;
}

}  // namespace

bool isFirstLaunch() {
    auto& v = values();
    return once(v.isFirstLaunch, v.mutex, [] {
        return foundation::UserDefaults::standard().optionalBool("FirstLaunchKey").value_or(true);
    });
}

bool readIsAllowedNoti() {
    return foundation::UserDefaults::standard().boolForKey("isAllowedNoti");
}

bool notificationAuthorized() {
    auto& v = values();
    std::lock_guard lock(v.mutex);
    return v.notificationAuthorized;
}

void setNotificationAuthorized(bool authorized) {
    auto& v = values();
    std::lock_guard lock(v.mutex);
    v.notificationAuthorized = authorized;
}

const std::string& authorizationStatusText() {
    auto& v = values();
    // An absent text is cached as "" too, so one stored after the first read is not seen in this
    // environment.
    return once(v.authorizationStatusText, v.mutex, [] {
        return foundation::UserDefaults::standard()
            .stringForKey("kAuthorizationStatusStringKey")
            .value_or("");
    });
}

std::shared_ptr<ui::Window> keyWindow() {
    auto& v = values();
    std::lock_guard lock(v.mutex);
    // Taking a strong pointer first keeps the window from going away between the check and the
    // return. If there is no key window yet, the cache stays empty and the next call asks again.
    auto window = v.keyWindow.lock();
    if (!window) {
        window = ui::Window::keyWindow();
        v.keyWindow = window;
    }
    return window;
}

double screenWidth() {
    auto& v = values();
    return once(v.screenWidth, v.mutex, [] { return foundation::DeviceInfo::current().screenWidth(); });
}

double screenHeight() {
    auto& v = values();
    return once(v.screenHeight, v.mutex, [] { return foundation::DeviceInfo::current().screenHeight(); });
}

// Takes the height as an argument so that it can be judged without the cached screen: 812 is tall,
// 811 is not.
bool isTallScreenHeight(double height) {
    return height >= 812;
}

bool isTallScreen() {
    return isTallScreenHeight(screenHeight());
}

foundation::UserDefaults& userDefaults() {
    return foundation::UserDefaults::standard();
}
