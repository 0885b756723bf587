#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class HomeActivityTimeView;

// The open video-activity card, told on every tick of the ball's countdown.
class HomeActivityTimeViewDelegate {
public:
    virtual ~HomeActivityTimeViewDelegate() = default;
    virtual void setCountdown(HomeActivityTimeView& timeView) = 0;
};

// The 30-minute video activity's floating ball on the home screen.
//
// The first time the home screen may offer its rewarded entrance the ball opens the card by itself
// and stores the activity's start under "kActivityTimeKey" (once, never cleared); from then on, for
// 1800 seconds, the ball shows the time left and reopens the card when tapped, and the open card
// follows its ticks. Past 1800 seconds the ball leaves its superview for good.
//
// The home screen's interface file makes it and the screen sets showVC. The one-second timer, the
// delayed removal and the did-become-active observer are the ball's own, so a ball that goes is
// never called. Main thread only.
class HomeActivityTimeView : public ui::View {
public:
    static constexpr const char* kActivityTimeKey = "kActivityTimeKey";
    static constexpr std::int64_t kActivityDuration = 1800;
    static constexpr double kWidth = 119;
    static constexpr double kHeight = 89;
    static constexpr double kDesignTop = 224;

    HomeActivityTimeView();
    explicit HomeActivityTimeView(ui::FromInterfaceFile);

    // Minutes and seconds, minutes with a leading 0 up to 599 seconds: 1800 is "30:00", 61 "01:01".
    [[nodiscard]] static std::string timeText(std::int64_t surplusTime);

    // The subviews' constraints, made once at creation.
    void makeConstraints();
    using ui::View::makeConstraints;
    void updateVisibility(bool isHome);
    void refreshRemainingTime();
    void openActivityView();
    void showOnHome();
    void tapClick();
    void timeAction();
    void appDidBecomeActiveWithNotification();

    [[nodiscard]] bool isCounting() const { return time_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<ui::View>& bgView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& timeLab();
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& iconImageView();

    void didMoveToSuperview() override;

    std::int64_t surplusTime = 0;
    std::weak_ptr<HomeActivityTimeViewDelegate> delegate;
    std::weak_ptr<ui::ViewController> showVC;
    bool isShowActivityView = false;
    bool isShowHomeView = false;

private:
    void setupUI();
    void stopTimer();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> timeLab_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::GestureRecognizer> tap_;
    std::unique_ptr<foundation::Timer> time_;
    foundation::TaskScope later_;
    foundation::ObserverToken activeObserver_;
};
