#pragma once

#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Told once when the pending baby report's countdown has run out.
class BabyResultAnaylsisViewDelegate {
public:
    virtual ~BabyResultAnaylsisViewDelegate() = default;
    virtual void countDownDidFinish() = 0;
};

// The pending-report panel shown in place of the analysis while the baby report's countdown runs:
// a headline, a clock with the time left, a waiting text and an expert picture. A one-second timer,
// owned by the panel (so a released panel leaves nothing on the run loop), updates the time from
// the baby countdown; when the deadline has passed it stops, tells the delegate once and stores the
// countdown as finished. The timer runs whether or not the panel is on screen. Made in code with
// the result area's width and 199 × screen width / 375 points of height. Main thread.
class BabyResultAnaylsisView : public ui::View {
public:
    static constexpr double kDesignHeight = 199;

    explicit BabyResultAnaylsisView(const gfx::Rect& frame);
    explicit BabyResultAnaylsisView(ui::FromInterfaceFile);

    [[nodiscard]] const std::shared_ptr<ui::Label>& label() const { return label_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& timeImageView() const { return timeImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& expertImageView() const { return expertImageView_; }
    // True while the tick is scheduled.
    [[nodiscard]] bool isTicking() const { return timer_ && timer_->isValid(); }

    std::weak_ptr<BabyResultAnaylsisViewDelegate> delegate;

    void timerAction();

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> timeImageView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ImageView> expertImageView_;
    std::unique_ptr<foundation::Timer> timer_;
};
