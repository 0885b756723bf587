#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/Common/Grade/StoreReviewMonitor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// The kind of rating alert: the general one turns to the feedback page on "dislike"; the palm
// analysis one has no second page and hands back to its screen.
enum class IllegalGradeType { NoramlIllegalGrade, HandIllegalGrade };

// The screen that asked for the palm-analysis alert hears here that the rating closed (the review
// went away, or the alert was left without one). Held weakly.
class GradeUtilDelegate {
public:
    virtual ~GradeUtilDelegate() = default;
    virtual void gradeDidClose() = 0;
};

// How the rating alert reaches the logic that showed it. Held weakly.
class IllegalGradeAlertDelegate {
public:
    virtual ~IllegalGradeAlertDelegate() = default;
    virtual bool canShowSystemGrade(bool immediately) = 0;
    virtual void uploadSystemRateEvent(const std::string& enter, const std::string& tab) = 0;
    [[nodiscard]] virtual std::string gradeTab() const = 0;
    // The palm-analysis alert was left without a review.
    virtual void gradeClosedWithoutReview() = 0;
};

// What the rating logic needs of the screens and ads above it, which it may not include: the app
// installs these at launch. Empty members do nothing (the activity test then says no).
struct GradeConnections {
    // Pushes the feedback screen with `emailContent` onto `navigation`.
    std::function<void(ui::NavigationController& navigation, const std::string& emailContent)> openFeedback;
    // Whether `top` is the home screen while it shows the rewarded-video activity.
    std::function<bool(ui::ViewController& top)> isHomeShowingActivity;
    // The ad manager's flag that a system rating prompt is on screen.
    std::function<bool()> isShowScore;
    std::function<void(bool)> setShowScore;
    // A ready app-open ad over the top screen half a second from now.
    std::function<void()> showOpenAdAfterDelay;
};
GradeConnections& gradeConnections();

// When the app may ask for a rating, and asking: the system's store-review prompt (at most three
// ever, one a day, none once the user is taken to have rated) and the app's own two-page alert (at
// most three, one a day, only for paid-acquisition users, none after a rating or feedback). The
// counters and dates live in the user defaults; each write is synchronised.
//
// One shared instance per environment, created on first use. Main thread only; the delayed prompt
// runs on the main queue.
class GradeUtil : public StoreReviewStatusChangeDelegate,
                  public IllegalGradeAlertDelegate,
                  public std::enable_shared_from_this<GradeUtil> {
public:
    static constexpr const char* kLastGradeDateKey = "ZVLastGradeDateKey";
    static constexpr const char* kSystemGradeTimesKey = "ZVSystemGradeTimesKey";
    static constexpr const char* kUserDidGradeKey = "ZVUserDidGradeKey";
    static constexpr const char* kIllegalGradeTimesKey = "ZVIllegalGradeTimesKey";
    static constexpr const char* kLastIllegalGradeDateKey = "ZVIllegalGradeDate";
    static constexpr const char* kUserDidFeedbackKey = "ZVUserDidFeedbackKey";
    static constexpr double kOneDay = 86400;
    static constexpr std::int64_t kMostTimes = 2;
    static constexpr double kPromptDelay = 2;
    // A review on screen this long counts as a rating.
    static constexpr double kGradedSeconds = 3;

    static GradeUtil& shared();

    bool canShowSystemGrade(bool immediately) override;
    bool canShowGradeGuide(const std::string& tab,
                           IllegalGradeType type,
                           const std::shared_ptr<GradeUtilDelegate>& delegate);
    [[nodiscard]] bool canShowIllegalGrade() const;
    static void uploadRateLikeClick(const std::string& tab);
    void uploadSystemRateEvent(const std::string& enter, const std::string& tab) override;

    // StoreReviewStatusChangeDelegate
    void onSysStoreReviewShow() override;
    void onSysStoreReviewHidden() override;
    void onStoreReviewDismiss(bool flag, double seconds) override;
    // IllegalGradeAlertDelegate
    [[nodiscard]] std::string gradeTab() const override { return tab; }
    void gradeClosedWithoutReview() override;

    // Marks that the user sent feedback from the alert: no alert from then on.
    static void markFeedbackGiven();

    std::shared_ptr<StoreReviewMonitor> monitor;
    std::weak_ptr<GradeUtilDelegate> delegate;
    std::string tab;

    GradeUtil();

private:
    void tellDelegateClosed();
};
