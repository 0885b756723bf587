#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Window.h"

// Hears what became of a rating request. Each call has a default that does nothing, so a listener
// takes only the moments it cares for.
class StoreReviewStatusChangeDelegate {
public:
    virtual ~StoreReviewStatusChangeDelegate() = default;
    // A prompt or the store's review page was shown.
    virtual void onStoreReviewShow() {}
    // The system's in-app prompt became visible.
    virtual void onSysStoreReviewShow() {}
    // The system's in-app prompt went away.
    virtual void onSysStoreReviewHidden() {}
    // The prompt or the visit to the store ended; `seconds` since it was shown (to the millisecond).
    // `flag` is always
    // false.
    virtual void onStoreReviewDismiss(bool flag, double seconds) {}
};

// Asks the store for a rating and watches the prompt: the system decides whether a prompt shows,
// so the monitor waits for the prompt's window to become visible, then polls every tenth of a
// second until the system lets the window go. Systems before 10.3 have no in-app prompt: the
// store's write-review page opens instead and the time away ends on the return to the foreground.
// It keeps no counters. While the prompt is up the poll holds the monitor. Main thread only.
class StoreReviewMonitor : public std::enable_shared_from_this<StoreReviewMonitor> {
public:
    static constexpr double kPollInterval = 0.1;
    static constexpr const char* kPresentationWindowClass = "SKStoreReviewPresentationWindow";

    // The store page of an app for writing a review.
    [[nodiscard]] static std::string writeReviewURL(const std::string& appStoreId);
    // Whether the system has the in-app prompt (10.3 and later).
    [[nodiscard]] static bool hasInAppReview();

    void showGradePage(const std::string& appStoreId);
    void startMonitor();

    std::weak_ptr<StoreReviewStatusChangeDelegate> delegate;
    std::weak_ptr<ui::Window> window;
    std::optional<double> goAppStoreDate;

    [[nodiscard]] bool isWatchingWindows() const { return windowObserver_.isRegistered(); }
    [[nodiscard]] bool isPolling() const { return static_cast<bool>(poll_); }

private:
    void windowChange(const foundation::Notification& notification);
    void appWillEnterForeground();
    void tick();
    [[nodiscard]] double secondsShown() const;

    foundation::ObserverToken windowObserver_;
    foundation::ObserverToken foregroundObserver_;
    std::unique_ptr<foundation::Timer> poll_;
    // The poll's own hold on the monitor while the prompt is visible.
    std::shared_ptr<StoreReviewMonitor> keepAlive_;
};
