#include "Classes/Common/Grade/GradeUtil.h"

#include "Classes/Common/Grade/IllegalGradeAlert.h"
#include "analytics/StatisticShortcuts.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/ServiceSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATDeviceInfo.h"

namespace {

constexpr int kTabletPhoneType = 2;

struct GradeState {
    GradeConnections connections;
    std::shared_ptr<GradeUtil> util;
};

GradeState& state() {
    return foundation::Environment::current().shared<GradeState>(
        +[] { return std::make_unique<GradeState>(); });
}

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}

void store(std::string_view key, double value) {
    defaults().set(key, value);
    defaults().synchronize();
}

void store(std::string_view key, std::int64_t value) {
    defaults().set(key, value);
    defaults().synchronize();
}

void store(std::string_view key, bool value) {
    defaults().set(key, value);
    defaults().synchronize();
}

}  // namespace

GradeConnections& gradeConnections() {
    return state().connections;
}

GradeUtil& GradeUtil::shared() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& held = state().util;
    if (!held) {
        held = std::make_shared<GradeUtil>();
        held->monitor->delegate = held;
    }
    return *held;
}

GradeUtil::GradeUtil() : monitor(std::make_shared<StoreReviewMonitor>()) {}

bool GradeUtil::canShowSystemGrade(bool immediately) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double now = foundation::nowSeconds();
    if (defaults().boolForKey(kUserDidGradeKey)) {
        return false;
    }
    if (now - defaults().doubleForKey(kLastGradeDateKey) <= kOneDay) {
        return false;
    }
    if (defaults().integerForKey(kSystemGradeTimesKey) > kMostTimes) {
        return false;
    }
    const std::weak_ptr<GradeUtil> weak = weak_from_this();
    foundation::DispatchQueue::main().asyncAfter(immediately ? 0 : kPromptDelay, [weak, now] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        self->monitor->showGradePage(ServiceSettings::storeIdentifier());
        store(kLastGradeDateKey, now);
        store(kSystemGradeTimesKey, defaults().integerForKey(kSystemGradeTimesKey) + 1);
    });
    return true;
}

bool GradeUtil::canShowIllegalGrade() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (ATDeviceInfo::phoneType() == kTabletPhoneType) {
        return false;
    }
    if (const auto top = topViewController()) {
        const auto& isHomeShowingActivity = state().connections.isHomeShowingActivity;
        if (isHomeShowingActivity && isHomeShowingActivity(*top)) {
            printLog("在首页，显示激励视频活动页，不显示评分引导");
            return false;
        }
    }
    if (defaults().boolForKey(kUserDidGradeKey) || defaults().boolForKey(kUserDidFeedbackKey)) {
        return false;
    }
    if (foundation::nowSeconds() - defaults().doubleForKey(kLastIllegalGradeDateKey) <= kOneDay) {
        return false;
    }
    if (defaults().integerForKey(kIllegalGradeTimesKey) > kMostTimes ||
        defaults().integerForKey(kSystemGradeTimesKey) > kMostTimes) {
        return false;
    }
    return StatisticsManager::userType() == 2;
}

bool GradeUtil::canShowGradeGuide(const std::string& callerTab,
                                  IllegalGradeType type,
                                  const std::shared_ptr<GradeUtilDelegate>& listener) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!canShowIllegalGrade()) {
        return false;
    }
    delegate = listener;
    if (auto alert = IllegalGradeAlert::loadFromNib()) {
        alert->delegate = std::static_pointer_cast<IllegalGradeAlertDelegate>(shared_from_this());
        alert->type = type;
        alert->tap = callerTab;
        alert->show();
    }
    store(kIllegalGradeTimesKey, defaults().integerForKey(kIllegalGradeTimesKey) + 1);
    store(kLastIllegalGradeDateKey, foundation::nowSeconds());
    logOperationEvent("f000_rate_show", {}, callerTab);
    return true;
}

void GradeUtil::uploadRateLikeClick(const std::string& callerTab) {
    logOperationEvent("c000_rate_like_cli", {}, callerTab);
}

void GradeUtil::uploadSystemRateEvent(const std::string& enter, const std::string& callerTab) {
    logOperationEvent("f000_rate_sys", enter, callerTab);
}

void GradeUtil::onSysStoreReviewShow() {
    if (const auto& set = state().connections.setShowScore) {
        set(true);
    }
}

void GradeUtil::onSysStoreReviewHidden() {
    const auto& connections = state().connections;
    if (!connections.isShowScore || !connections.isShowScore()) {
        return;
    }
    if (connections.setShowScore) {
        connections.setShowScore(false);
    }
    if (connections.showOpenAdAfterDelay) {
        connections.showOpenAdAfterDelay();
    }
}

void GradeUtil::onStoreReviewDismiss(bool, double seconds) {
    if (seconds >= kGradedSeconds) {
        store(kUserDidGradeKey, true);
    }
    tellDelegateClosed();
}

void GradeUtil::gradeClosedWithoutReview() {
    tellDelegateClosed();
}

void GradeUtil::tellDelegateClosed() {
    if (auto listener = delegate.lock()) {
        listener->gradeDidClose();
    }
}

void GradeUtil::markFeedbackGiven() {
    store(kUserDidFeedbackKey, true);
}
