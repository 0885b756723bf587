/*
 * Counts a question's seconds down and shows them. A repeating one-second timer, started by the
 * constructor or restart(), drives autoScroll(); at zero timeOver() tells the delegate and posts a
 * notification. Leaving and re-entering the app are timed by the clock, and the time away is taken
 * off on return. A null `timer` marks a stopped countdown.
 */
#include "Classes/BrainTwists/QuestionTimeView.h"

#include <cmath>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

QuestionTimeView::QuestionTimeView(const gfx::Rect& frame) : ui::View(frame) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    activeToken_ = center.addObserver(foundation::UIApplicationDidBecomeActiveNotification,
                                      [this](const foundation::Notification&) { didBecomeActive(); });
    resignToken_ = center.addObserver(foundation::UIApplicationWillResignActiveNotification,
                                      [this](const foundation::Notification&) { becomeDeath(); });

    layer().setCornerRadius(13.5);
    setClipsToBounds(true);
    setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    addSubview(bgView());
    addSubview(numberLab());
    addSubview(secondLab());
    bgView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    numberLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(15);
        make.centerY().equalTo(*this);
    });
    // Tied to the number's right edge, so the "s" follows as the digits change width.
    secondLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(numberLab()->right()).offset(1);
        make.bottom().equalTo(numberLab()->bottom());
    });
    startTimer();
}

const std::shared_ptr<ui::View>& QuestionTimeView::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::View>();
        bgView_->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
    return bgView_;
}

const std::shared_ptr<ui::Label>& QuestionTimeView::numberLab() {
    if (!numberLab_) {
        numberLab_ = ui::make<ui::Label>();
        numberLab_->setTextColor(WidgetStyle::hexColor("41E7DA"));
        numberLab_->setFont(WidgetStyle::appFont(15));
        numberLab_->setText(twoDigits(kSeconds));
    }
    return numberLab_;
}

const std::shared_ptr<ui::Label>& QuestionTimeView::secondLab() {
    if (!secondLab_) {
        secondLab_ = ui::make<ui::Label>();
        secondLab_->setTextColor(WidgetStyle::hexColor("FFFFFF"));
        secondLab_->setFont(WidgetStyle::appFont(15));
        secondLab_->setText("s");
    }
    return secondLab_;
}

// 9 becomes "09", 10 stays "10".
std::string QuestionTimeView::twoDigits(int seconds) {
    return (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

// Does not stop an earlier timer; restart() invalidates the old one first, so that only one
// counts.
void QuestionTimeView::startTimer() {
    timer = foundation::Timer::scheduled(1.0, foundation::Repeats::Yes, [this] { autoScroll(); });
}

void QuestionTimeView::restart() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    numberLab()->setText(twoDigits(kSeconds));
    secondNumber = kSeconds;
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
    startTimer();
}

void QuestionTimeView::autoScroll() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    secondNumber -= 1;
    numberLab()->setText(twoDigits(secondNumber));
    // Tests for exactly 0, which a step of one cannot jump over.
    if (secondNumber == 0) {
        timeOver();
    }
}

void QuestionTimeView::timeOver() {
    // The timer may be the caller; it keeps its callback alive while that runs.
    timer.reset();
    // The local pointer keeps the delegate alive through the call. Without a delegate the
    // notification is not posted either.
    auto d = delegate();
    if (!d) {
        return;
    }
    d->questionTimeOver();
    foundation::NotificationCenter::defaultCenter().post(kTimeOverNotification);
}

void QuestionTimeView::becomeDeath() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isResignActive = true;
    becomeDeathTime = foundation::currentClock()->now();
}

void QuestionTimeView::didBecomeActive() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Becoming active without a recorded resign, as at launch, has no start time to measure from.
    if (!isResignActive) {
        return;
    }
    isResignActive = false;
    // A stopped countdown keeps the seconds it stopped at: the question has its result already.
    if (!timer) {
        return;
    }
    const double elapsed = foundation::currentClock()->now() - becomeDeathTime;
    // Part seconds are dropped: 20 left and 7.9 away give 13, and the fire() below then ticks once
    // more to 12.
    const int left = secondNumber - static_cast<int>(std::trunc(elapsed));
    // 5 left and 5.2 away give 0, so the question ends through the same timeOver() as a normal
    // countdown; a longer absence would go negative and is shown as 00 too.
    if (left < 1) {
        secondNumber = 0;
        numberLab()->setText(twoDigits(0));
        timeOver();
        return;
    }
    secondNumber = left;
    numberLab()->setText(twoDigits(secondNumber));
    timer->fire();
}
