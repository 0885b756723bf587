/*
 * Builds the pending-report panel in code and drives its clock. The constructor stacks headline,
 * time and waiting text, each pinned to the bottom of the one above, then starts the timer whose
 * ticks run timerAction(). Each tick compares the shared baby countdown's deadline with the
 * current time and either rewrites the time label or ends the countdown. The deadline and the
 * finished flag live in CountDownHelper, not here, so a panel made later picks up the same
 * countdown.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyResultAnaylsisView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kGap = 15;
// Lets the picture's tie to the waiting text give way: its top and fixed height already decide its
// bottom edge.
constexpr double kExpertBottomPriority = 740;

}  // namespace

BabyResultAnaylsisView::BabyResultAnaylsisView(const gfx::Rect& frame) : ui::View(frame) {
    const double scale = babystyle::widthOver375();
    auto s = [scale](double x) { return x * scale; };

    gfx::TextStyle headline;
    headline.font = babystyle::font(babystyle::kBook, 18);
    headline.color = gfx::Color{0.25, 0.9, 0.85, 1};
    label_ = ui::make<ui::Label>();
    label_->setAttributedText(
        gfx::AttributedText(localizedString("BP_Result_ExclusiveLabel_Report", ""), headline));
    label_->setNumberOfLines(0);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumScaleFactor(0.5);
    addSubview(label_);
    label_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this).offset(24);
        make.left().equalTo(*this).offset(s(166));
        make.right().equalTo(*this).offset(-s(34));
    });

    timeImageView_ = ui::make<ui::ImageView>();
    timeImageView_->setImage(ui::imageNamed("timer"));
    addSubview(timeImageView_);
    timeImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{s(25), s(25)});
        make.top().equalTo(label_->bottom()).offset(kGap);
        // Placed from the middle of the screen, not of the panel: on a 375-point screen the left
        // edge is at 187.5 - 25 = 162.5.
        make.left().equalTo(*this).offset(ui::Screen::size().width / 2 - s(25));
    });

    timeLabel_ =
        babystyle::label(babystyle::kBook, 27, gfx::colors::white, gfx::TextAlignment::natural, false);
    timeLabel_->setNumberOfLines(0);
    addSubview(timeLabel_);
    timeLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(label_->bottom()).offset(kGap);
        make.left().equalTo(timeImageView_->right()).offset(s(8));
    });

    gfx::TextStyle waiting;
    waiting.font = babystyle::font(babystyle::kBook, 12);
    waiting.color = gfx::colors::white;
    gfx::ParagraphStyle paragraph;
    // Scaled from the 414-point design, unlike the distances here: a 375-point screen gives 18 ×
    // 375 / 414, about 16.3 points.
    paragraph.minimumLineHeight = 18 * babystyle::widthOver414();
    tipLabel_ = ui::make<ui::Label>();
    tipLabel_->setAttributedText(gfx::AttributedText(
        localizedString("BP_Result_ExclusiveWaitingLabel_Report", ""), waiting, paragraph));
    tipLabel_->setNumberOfLines(0);
    addSubview(tipLabel_);
    tipLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(timeLabel_->bottom()).offset(kGap);
        make.left().equalTo(*this).offset(s(153));
        make.right().equalTo(*this).offset(-10);
        // Below required priority, so a panel height set from outside wins over the height the
        // texts would ask for.
        make.bottom().equalTo(*this).offset(-kGap).priorityHigh();
    });

    expertImageView_ = ui::make<ui::ImageView>();
    expertImageView_->setImage(ui::imageNamed("expert"));
    expertImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    addSubview(expertImageView_);
    expertImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(*this);
        // Left, right and width agree only in a panel 351 × scale points wide, since 351 - 201 =
        // 150; another width makes them conflict.
        make.right().equalTo(*this).offset(-s(201));
        make.width().equalTo(s(150));
        make.height().equalTo(kDesignHeight);
        make.bottom().equalTo(tipLabel_->bottom()).offset(20).priority(kExpertBottomPriority);
    });

    // The timer is the panel's own, so the raw pointer never outlives it.
    if (!timer_) {
        // Nothing here calls timerAction() directly, so the time label has no text until the first
        // tick.
        timer_ = foundation::Timer::scheduled(1, foundation::Repeats::Yes, [this] { timerAction(); });
    }
}

// Does not return, so no panel exists with its label and image pointers left null.
BabyResultAnaylsisView::BabyResultAnaylsisView(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

void BabyResultAnaylsisView::timerAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& countDown = CountDownHelper::shared().babyCountDown;
    // A deadline equal to the current time already counts as passed.
    if (countDown.deadLine > foundation::nowSeconds()) {
        timeLabel_->setText(countDown.remainingTime(false));
        return;
    }
    // Stopped before the delegate hears of it, so the end is reported once.
    if (timer_) {
        // The timer object is kept and only loses its validity, which is what turns isTicking()
        // false.
        timer_->invalidate();
    }
    // The lock keeps the receiver alive through the call. The finished flag is set and saved after
    // the callback returns, and only when there was a receiver.
    if (auto receiver = delegate.lock()) {
        receiver->countDownDidFinish();
        auto& finished = CountDownHelper::shared().babyCountDown;
        finished.finish = true;
        finished.save(pendingBabyReportPath());
    }
}
