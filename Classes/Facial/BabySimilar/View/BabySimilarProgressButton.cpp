/*
 * Moves a percentage and a thin bar by one step per display-link tick and reports the end of a run
 * to a weakly held delegate. startProgressTimer() makes the link, whose ticks go to
 * requestTimerAction() or normalTimerAction(); both change the value through advanceProgress() and
 * then test for the end. The value lives in progressV_->progress, so it outlasts a stopped link
 * and the next start goes on from there. isButtonAnimation follows the run, so that taps count
 * only while idle.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarProgressButton.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BabySimilarProgressButton::BabySimilarProgressButton(const gfx::Rect& frame) : View(frame) {
    progressL_ = ui::make<ui::Label>();
    progressL_->setText("0%");
    progressL_->setTextColor(ColorExtension::initWithHex(kLabelHex));
    progressL_->setFont(babysimilar::font(kFontName, kFontSize));
    progressV_ = ui::make<BabySimilarProgressView>();
    setupSubviews();
    // This runs with the default flags. An owner that changes isBackflow or normalString has to
    // call prepareProgress() again for the change to show.
    prepareProgress();
}

BabySimilarProgressButton::~BabySimilarProgressButton() {
    stopLink();
}

void BabySimilarProgressButton::setupSubviews() {
    addSubview(progressL_);
    progressL_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this);
        make.centerX().equalTo(*this);
    });
    addSubview(progressV_);
    progressV_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(progressL_->bottom()).offset(kBarGap);
        make.width().equalTo(*this);
        make.bottom().equalTo(*this);
        make.height().equalTo(static_cast<double>(screenScaled(static_cast<int>(kBarHeight))));
    });
}

// A forward run changes only the read-out here; the stored value is not rewound to 0.
void BabySimilarProgressButton::prepareProgress() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isBackflow) {
        progressV_->progress = 1;
        ui::Transaction::withoutActions([&] { progressV_->Progress_ShapeLayer()->setStrokeEnd(1); });
    }
    progressL_->setText(normalString);
}

void BabySimilarProgressButton::startProgressTimer() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isButtonAnimation = true;
    if (link_) {
        return;
    }
    // The mode is fixed for the life of this link. startSecondAnimation is read on every tick
    // instead, so setting it during the first phase changes the pace without a restart, while
    // after the stop at 80 % a new start is needed.
    const bool request = type == ProgressType::Progress_Request;
    // The button must already be owned by a shared_ptr: inside the constructor this pointer would
    // be empty and the ticks would do nothing.
    const std::weak_ptr<BabySimilarProgressButton> weak =
        std::static_pointer_cast<BabySimilarProgressButton>(weak_from_this().lock());
    link_ = ui::DisplayLink::create([weak, request](ui::DisplayLink&) {
        auto button = weak.lock();
        if (!button) {
            return;
        }
        if (request) {
            button->requestTimerAction();
        } else {
            button->normalTimerAction();
        }
    });
}

// Does nothing without a link. Clearing link_ is also what lets startProgressTimer() make a new
// one.
void BabySimilarProgressButton::stopLink() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
}

std::string BabySimilarProgressButton::progressText(double p) const {
    if (isHideProcessChangeLabel) {
        return animationString;
    }
    // Whole percent, truncated; the allowance keeps a sum that lands a hair under 0.8 at 80.
    const int percent = static_cast<int>(p * 100 + (p >= 0 ? 1e-6 : -1e-6));
    return animationString + std::to_string(percent) + "%";
}

// The pace is chosen from the value before the step. With the default first step, a request run
// takes 90 frames of 1/150 to reach 0.6 and then 600 frames of 1/3000 to reach 0.8; within that
// band `step` is ignored.
void BabySimilarProgressButton::advanceProgress(double step) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double p = progressV_->progress;
    double value = p + step;
    if (isBackflow) {
        // Going backwards from 1, about 30 frames of 1/300 lead to 0.9, then `step` applies until
        // the value is 0.12 or less, where 1/300 takes over again.
        const bool fastEnd = p > kBackflowFastAbove + kTolerance || p <= kBackflowFastBelow + kTolerance;
        value = p - (fastEnd ? kBackflowFastStep : step);
    } else if (type == ProgressType::Progress_Request && p >= kCreepStart - kTolerance &&
               p < kFirstPhaseEnd - kTolerance) {
        value = p + kCreepStep;
    }
    progressV_->progress = value;
    // An implicit animation of the stroke would trail behind values that change on every frame.
    ui::Transaction::withoutActions([&] { progressV_->Progress_ShapeLayer()->setStrokeEnd(value); });
    progressL_->setText(progressText(value));
}

void BabySimilarProgressButton::finish(void (ProgressButtonDelegate::*finished)()) {
    stopLink();
    isButtonAnimation = false;
    // The weak pointer is copied now but locked only when the block runs, so a delegate destroyed
    // in between is not called.
    foundation::DispatchQueue::main().async([target = delegate, finished] {
        if (auto d = target.lock()) {
            (d.get()->*finished)();
        }
    });
}

void BabySimilarProgressButton::requestTimerAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!startSecondAnimation) {
        advanceProgress(menberStepFirst);
        // The value stays at about 0.8 after the link stops, so the second phase needs only some
        // 40 steps of 1/200 to fill the bar.
        if (progressV_->progress >= kFirstPhaseEnd - kTolerance) {
            stopLink();
            isButtonAnimation = false;
        }
        return;
    }
    advanceProgress(menberStepSecond);
    if (progressV_->progress >= 1 - kTolerance) {
        finish(&ProgressButtonDelegate::progressButtonRequestDidFinish);
    }
}

void BabySimilarProgressButton::normalTimerAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    advanceProgress(normalStep);
    const double p = progressV_->progress;
    // The last step may land slightly past the limit or a hair short of it, so this is an
    // inequality with an allowance.
    if (isBackflow ? p <= kTolerance : p >= 1 - kTolerance) {
        finish(&ProgressButtonDelegate::progressButtonDidFinish);
    }
}

void BabySimilarProgressButton::onClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isButtonAnimation) {
        return;
    }
    if (auto d = delegate.lock()) {
        d->progressButtonDidClick();
    }
}
