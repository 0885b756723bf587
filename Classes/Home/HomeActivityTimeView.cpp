/*
 * Counts down 1800 seconds from a start time kept in user defaults, shown as a floating ball that
 * opens a card. updateVisibility drives it: refreshRemainingTime works out the seconds left and
 * sets at most one of two flags, then the card is opened, which stores the start, or the ball is
 * shown, and a one-second timer runs. Each tick lowers surplusTime and passes the ball to the open
 * card through the weak delegate. The stored start is the reference, and surplusTime is worked out
 * from it again when the app becomes active.
 */
#include "Classes/Home/HomeActivityTimeView.h"

#include <cmath>
#include <cstdio>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

namespace {

using ui::layout::ConstraintMaker;

std::int64_t nowWholeSeconds() {
    return static_cast<std::int64_t>(std::floor(foundation::nowSeconds()));
}

// A missing value and one that is not an integer both count as an activity that has not started,
// so callers need a single check.
std::optional<std::int64_t> storedStart() {
    const auto value =
        foundation::UserDefaults::standard().objectForKey(HomeActivityTimeView::kActivityTimeKey);
    if (!value || !value->is_number_integer()) {
        return std::nullopt;
    }
    return value->get<std::int64_t>();
}

}  // namespace

HomeActivityTimeView::HomeActivityTimeView() {
    setupUI();
    makeConstraints();
}

HomeActivityTimeView::HomeActivityTimeView(ui::FromInterfaceFile) {
    setupUI();
    makeConstraints();
}

// The leading zero for minutes is decided on the total seconds: 599 splits into 9 and 59 and gives
// "09:59", while 600 gives "10:00". Seconds are padded on their own, so 65 reads "01:05".
std::string HomeActivityTimeView::timeText(std::int64_t surplusTime) {
    const std::int64_t minutes = surplusTime / 60;
    const std::int64_t seconds = surplusTime % 60;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld:%s%lld", surplusTime <= 599 ? "0" : "",
                  static_cast<long long>(minutes), seconds < 10 ? "0" : "", static_cast<long long>(seconds));
    return text;
}

const std::shared_ptr<ui::View>& HomeActivityTimeView::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::View>();
        bgView_->setBackgroundColor(WidgetStyle::hexColor("4391FF"));
        // Half the 48-point height set in makeConstraints, so the ends are fully round; change
        // both together.
        bgView_->layer().setCornerRadius(24);
        bgView_->setClipsToBounds(true);
    }
    return bgView_;
}

const std::shared_ptr<ui::Label>& HomeActivityTimeView::timeLab() {
    if (!timeLab_) {
        timeLab_ = ui::make<ui::Label>();
        timeLab_->setTextColor(gfx::colors::white);
        timeLab_->setFont(WidgetStyle::appFont(18));
        timeLab_->setTextAlignment(gfx::TextAlignment::center);
    }
    return timeLab_;
}

const std::shared_ptr<ui::ImageView>& HomeActivityTimeView::iconImageView() {
    if (!iconImageView_) {
        iconImageView_ = ui::make<ui::ImageView>(ui::imageNamed("home_gifi"));
    }
    return iconImageView_;
}

void HomeActivityTimeView::setupUI() {
    // The top offset alone follows the screen width, on a 414-point design: a width of 207 puts it
    // at 112, while the view's own size stays fixed.
    setFrame({0, ui::Screen::size().width / 414 * kDesignTop, kWidth, kHeight});
    setBackgroundColor(gfx::colors::clear);
    setAlpha(0);
    setUserInteractionEnabled(false);
    // The icon is added after the background so that it draws over it, and all subviews are in
    // place before makeConstraints ties them to each other.
    addSubview(bgView());
    addSubview(iconImageView());
    bgView()->addSubview(timeLab());
    activeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationDidBecomeActiveNotification,
        [this](const foundation::Notification&) { appDidBecomeActiveWithNotification(); });
}

// Also runs on removal, when superview() is null. The check on tap_ keeps a later move to another
// superview from adding a second recognizer.
void HomeActivityTimeView::didMoveToSuperview() {
    // A recognizer needs the shared view, which a constructor does not have yet.
    if (tap_ || !superview()) {
        return;
    }
    tap_ = ui::make<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& tap) {
        if (tap.state() == ui::GestureRecognizerState::ended) {
            tapClick();
        }
    });
    addGestureRecognizer(tap_);
}

void HomeActivityTimeView::makeConstraints() {
    bgView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*this);
        make.height().equalTo(48.0);
    });
    timeLab()->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*bgView()).offset(-16);
        make.centerY().equalTo(*bgView());
        make.size().equalTo(gfx::Size{60, 18});
    });
    iconImageView()->makeConstraints([&](ConstraintMaker& make) { make.left().bottom().equalTo(*this); });
}

void HomeActivityTimeView::refreshRemainingTime() {
    // Both flags are cleared first so that each early return below leaves them false, which
    // updateVisibility takes as nothing to show.
    isShowHomeView = false;
    isShowActivityView = false;
    if (!RewardADManager::shared().canShowHomeRewardEnter()) {
        return;
    }
    const auto stored = storedStart();
    const std::int64_t now = nowWholeSeconds();
    // Without a stored start, the current time stands in for it, so elapsed is 0 and the full 1800
    // seconds remain. A start 600 seconds ago leaves 1200.
    const std::int64_t start = stored.value_or(now);
    const std::int64_t elapsed = now - start;
    surplusTime = kActivityDuration - elapsed;
    if (elapsed >= kActivityDuration) {
        removeFromSuperview();
        return;
    }
    if (stored) {
        isShowHomeView = true;
    } else {
        isShowActivityView = true;
    }
}

void HomeActivityTimeView::updateVisibility(bool isHome) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto country = ATDeviceInfo::countryCode();
    if (country && (*country == "br" || *country == "BR")) {
        printLog("巴西不展示首页活动入口显示");
        return;
    }
    refreshRemainingTime();
    if (!isShowHomeView && !isShowActivityView) {
        printLog("不满足首页活动入口显示");
        return;
    }
    // The weak delegate locks only while a card is alive, so this call does not open a second card
    // or restart the timer that feeds the first.
    if (delegate.lock()) {
        printLog("活动页面正在展示");
        return;
    }
    auto& manager = RewardADManager::shared();
    if (isShowActivityView && !manager.isShowing) {
        // Set only while empty, so the first automatic opening decides the value that tapClick
        // maps later.
        if (!manager.activityAutoShowType()) {
            const std::string type = isHome ? "2" : "1";
            manager.setActivityAutoShowType(type);
            manager.activityShowType = type;
        }
        openActivityView();
    }
    if (isShowHomeView) {
        showOnHome();
    }
    if (isShowActivityView && manager.isShowing) {
        return;
    }
    // The old timer is invalidated before the new one is made, so surplusTime drops by one per
    // second however often this method runs.
    stopTimer();
    // The main run loop fires it while the home list scrolls, so the count never stalls.
    time_ = foundation::Timer::scheduled(1, foundation::Repeats::Yes, [this] { timeAction(); });
}

void HomeActivityTimeView::openActivityView() {
    // An existing start is kept, so reopening the card does not extend the 1800 seconds.
    if (const auto start = storedStart()) {
        printLog("start:", *start);
    } else {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.set(kActivityTimeKey, nowWholeSeconds());
        defaults.synchronize();
        // A stored start ends the quick action's rewarded entrance.
        Touch3DHook::setupShortcutItems();
    }
    setAlpha(0);
    setUserInteractionEnabled(false);
    auto card = ui::make<HomeVideoActivityView>();
    card->setTimeView(std::static_pointer_cast<HomeActivityTimeView>(sharedView()));
    if (auto screen = showVC.lock()) {
        const auto& host = screen->view();
        host->addSubview(card);
        card->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*host); });
    }
    // Held weakly, so the ball does not keep the card alive, and timeAction stops telling it once
    // it is gone.
    delegate = card;
    logOperationEvent("f000_ad_unlock_pop", {}, {}, RewardADManager::shared().activityShowType, {},
                      authorizationStatusText());
}

void HomeActivityTimeView::showOnHome() {
    timeLab()->setText(timeText(surplusTime));
    setAlpha(1);
    setUserInteractionEnabled(true);
}

void HomeActivityTimeView::timeAction() {
    surplusTime -= 1;
    timeLab()->setText(timeText(surplusTime));
    if (auto card = delegate.lock()) {
        card->setCountdown(*this);
    }
    if (surplusTime <= 0) {
        stopTimer();
        removeFromSuperview();
    }
}

void HomeActivityTimeView::tapClick() {
    auto& manager = RewardADManager::shared();
    if (const auto& autoType = manager.activityAutoShowType()) {
        // "1" becomes "3" and any other automatic type "4". This must come before
        // openActivityView, which logs activityShowType; the tap event itself logs the unmapped
        // type.
        manager.activityShowType = *autoType == "1" ? "3" : "4";
        logOperationEvent("c000_ad_unlock_ball", {}, {}, *autoType, {}, authorizationStatusText());
    }
    openActivityView();
}

void HomeActivityTimeView::appDidBecomeActiveWithNotification() {
    const auto start = storedStart();
    if (!start) {
        return;
    }
    // Ticks do not run while the app is suspended, so the time left comes from the clock: a start
    // 600 seconds ago gives 1200, whatever the count had reached.
    const std::int64_t elapsed = nowWholeSeconds() - *start;
    if (elapsed >= kActivityDuration) {
        surplusTime = 0;
        later_.postAfter(1, [this] {
            stopTimer();
            removeFromSuperview();
        });
    } else {
        surplusTime = kActivityDuration - elapsed;
    }
}

void HomeActivityTimeView::stopTimer() {
    // Repeated calls do nothing more, and the reset makes isCounting return false.
    if (time_) {
        time_->invalidate();
        time_.reset();
    }
}
