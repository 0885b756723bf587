/*
 * Runs a rating request down one of two paths and times how long it lasts. With the in-app prompt,
 * showGradePage registers a window observer through startMonitor before it requests the review;
 * windowChange swaps that observer for a repeating poll, and tick ends the wait once the window is
 * gone. Without the prompt, the store page opens and a foreground observer ends the wait. Both
 * paths start the clock in goAppStoreDate and finish with onStoreReviewDismiss.
 */
#include "Classes/Common/Grade/StoreReviewMonitor.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/StoreReview.h"
#include "platform/ui/Application.h"
#include "platform/ui/RuntimeClass.h"

std::string StoreReviewMonitor::writeReviewURL(const std::string& appStoreId) {
    return "itms-apps://itunes.apple.com/app/id" + appStoreId + "?action=write-review";
}

// strtol stops at the first non-digit, so "10.3.1" gives major 10 and minor 3 and passes, while
// "10.2" fails. "11" has no dot, leaves minor at 0 and passes on the major alone.
bool StoreReviewMonitor::hasInAppReview() {
    const std::string version = foundation::DeviceInfo::current().systemVersion();
    char* end = nullptr;
    const long major = std::strtol(version.c_str(), &end, 10);
    long minor = 0;
    if (end && *end == '.') {
        minor = std::strtol(end + 1, nullptr, 10);
    }
    return major > 10 || (major == 10 && minor >= 3);
}

void StoreReviewMonitor::showGradePage(const std::string& appStoreId) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (hasInAppReview()) {
        // Without a listener nothing is watched, though the review is still requested. The
        // observer has to be in place before the request, or the prompt's window could appear
        // unnoticed.
        if (delegate.lock()) {
            startMonitor();
        }
        if (auto key = ui::Application::shared().keyWindow(); key && key->firstResponder()) {
            key->firstResponder()->resignFirstResponder();
        }
        sys::StoreReviewController::requestReview();
        return;
    }
    ui::Application::shared().openURL(writeReviewURL(appStoreId));
    goAppStoreDate = foundation::nowSeconds();
    if (auto listener = delegate.lock()) {
        listener->onStoreReviewShow();
    }
    const std::weak_ptr<StoreReviewMonitor> weak = weak_from_this();
    foregroundObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationWillEnterForegroundNotification, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                self->appWillEnterForeground();
            }
        });
}

void StoreReviewMonitor::startMonitor() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::weak_ptr<StoreReviewMonitor> weak = weak_from_this();
    windowObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::UIWindowDidBecomeVisibleNotification, [weak](const foundation::Notification& notification) {
            if (auto self = weak.lock()) {
                self->windowChange(notification);
            }
        });
}

void StoreReviewMonitor::windowChange(const foundation::Notification& notification) {
    const auto shown = ui::Application::shared().windowForObject(notification.object);
    // Other windows that become visible leave the observer registered, so the wait for the prompt
    // goes on.
    if (!shown || ui::runtimeClassName(*shown) != kPresentationWindowClass) {
        return;
    }
    windowObserver_ = {};
    window = shown;
    if (auto listener = delegate.lock()) {
        listener->onSysStoreReviewShow();
    }
    // The timer captures a bare this, so the hold is taken before the timer starts.
    // shared_from_this needs a monitor that is already owned by a shared_ptr.
    keepAlive_ = shared_from_this();
    poll_ = foundation::Timer::scheduled(kPollInterval, foundation::Repeats::Yes, [this] { tick(); });
    goAppStoreDate = foundation::nowSeconds();
    if (auto listener = delegate.lock()) {
        listener->onStoreReviewShow();
    }
}

// The window is held weakly, so the prompt counts as gone when its last owner releases it, not
// when it is merely hidden.
void StoreReviewMonitor::tick() {
    if (!window.expired()) {
        return;
    }
    poll_->invalidate();
    // The timer may not be destroyed from inside its own callback; the hold goes on the next turn.
    foundation::DispatchQueue::main().async(
        [timer = std::shared_ptr<foundation::Timer>(std::move(poll_)), hold = std::move(keepAlive_)] {});
    // The queued block still holds the monitor here, so a listener may drop its own reference
    // during these calls.
    if (auto listener = delegate.lock()) {
        listener->onSysStoreReviewHidden();
        listener->onStoreReviewDismiss(false, secondsShown());
    }
}

void StoreReviewMonitor::appWillEnterForeground() {
    foregroundObserver_ = {};
    if (!goAppStoreDate) {
        return;
    }
    if (auto listener = delegate.lock()) {
        listener->onStoreReviewDismiss(false, secondsShown());
    }
}

// To the millisecond: a difference of two times since 1970 carries noise far below that, which must
// not decide whether a review lasted its three seconds.
double StoreReviewMonitor::secondsShown() const {
    // A raw difference of 2.9999998 becomes 2999.9998, rounds to 3000 and returns as 3. Without a
    // start time the answer is 0.
    return goAppStoreDate ? std::round((foundation::nowSeconds() - *goAppStoreDate) * 1000) / 1000 : 0;
}
