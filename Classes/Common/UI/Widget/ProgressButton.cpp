/*
 * Runs a button that doubles as a progress bar, driven by a display link. startAnimation() creates
 * the link, each frame calls one of the two timer actions, and these call advance() to move the
 * bar and then check whether the fill has parked or ended. The bar's own progress is the only
 * record of how far the fill has come. link_ says whether a fill is being stepped, while
 * isButtonAnimation_ decides whether taps reach the delegate. Starting, parking, ending and
 * stopping must keep these two in step.
 */
#include "Classes/Common/UI/Widget/ProgressButton.h"

#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Transaction.h"

namespace {

// The enclosing ProgressButton of a view of its content, the owner the tap action goes to.
ProgressButton* enclosingProgressButton(ui::View* view) {
    // The walk starts at the view itself and stops at the nearest match; a view outside such a
    // button gives null and the tap is dropped.
    for (ui::View* v = view; v != nullptr; v = v->superview()) {
        if (auto* button = dynamic_cast<ProgressButton*>(v)) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

ProgressButton::LayoutFileContent ProgressButton::makeLayoutFileContent(const gfx::Rect& bounds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    LayoutFileContent content;
    const gfx::Rect area(0, 0, bounds.width(), bounds.height());
    const auto flexible = ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight;
    content.root = ui::make<ui::View>(area);
    content.root->setBackgroundColor(gfx::colors::clear);

    content.progressV = ui::make<ProgressGradientView>(area);
    content.progressV->setAutoresizingMask(flexible);
    content.root->addSubview(content.progressV);

    content.progressL = ui::make<ui::Label>(area);
    content.progressL->setAutoresizingMask(flexible);
    content.progressL->setTextColor(gfx::colors::white);
    content.progressL->setTextAlignment(gfx::TextAlignment::center);
    content.root->addSubview(content.progressL);

    // Added last, so it lies over the bar and the label and takes the taps across the whole area.
    content.button = ui::make<ui::Button>(area);
    content.button->setAutoresizingMask(flexible);
    // The content is built without knowing its button, so the owner is looked up at each tap.
    content.button->addAction(
        [](ui::Control& sender) {
            if (auto* owner = enclosingProgressButton(&sender)) {
                owner->onClick(sender);
            }
        },
        ui::ControlEvents::touchUpInside);
    content.root->addSubview(content.button);
    return content;
}

ProgressButton::ProgressButton() {
    setUp();
}

ProgressButton::ProgressButton(const gfx::Rect& frame) : View(frame) {
    setUp();
}

ProgressButton::~ProgressButton() {
    dropLink();
}

void ProgressButton::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, [](ui::InterfaceFileBuilder& file) {
        const auto* owner = dynamic_cast<const ui::View*>(file.owner());
        LayoutFileContent content = makeLayoutFileContent(owner ? owner->bounds() : gfx::Rect());
        file.connect("progressL", std::shared_ptr<ui::View>(content.progressL));
        file.connect("progressV", std::shared_ptr<ui::View>(content.progressV));
        file.addTopLevelObject(content.root);
    });
}

void ProgressButton::bindOutlets(ui::OutletBinder& binder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    binder.outlet("progressL", progressL_);
    binder.outlet("progressV", progressV_);
}

void ProgressButton::setUp() {
    // Without its file and outlets the button has no content; every operation then does nothing.
    widgetfile::loadContentView(*this, kInterfaceFileName, registerInterfaceFile);
    finishProgress();
}

double ProgressButton::progress() const {
    auto bar = progressV();
    return bar ? bar->progress() : 0;
}

void ProgressButton::dropLink() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
}

void ProgressButton::finishProgress() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isBackflow_) {
        if (auto bar = progressV()) {
            ui::Transaction::withoutActions([&] { bar->setProgress(1); });
        }
    }
    if (auto label = progressL()) {
        label->setText(normalString_);
        label->setFont(customizeFont_);
    }
}

void ProgressButton::startAnimation() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isButtonAnimation_ = true;
    // One link at a time: a second one would step the same bar twice per frame. A call during the
    // first stage is remembered only if the answer is already flagged.
    if (link_) {
        if (type_ == ProgressType::Progress_Request && linkStage_ == Stage::first && startSecondAnimation_) {
            secondStageRequested_ = true;
        }
        return;
    }
    const bool request = type_ == ProgressType::Progress_Request;
    // With the answer already flagged, the fill goes straight to the second stage and does not
    // park.
    linkStage_ = request && startSecondAnimation_ ? Stage::second : Stage::first;
    // This needs a button owned by a shared_ptr; otherwise the weak pointer is empty and every
    // frame returns without a step.
    const std::weak_ptr<ProgressButton> weak =
        std::static_pointer_cast<ProgressButton>(weak_from_this().lock());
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

void ProgressButton::stopAnimation() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    dropLink();
    isButtonAnimation_ = false;
    secondStageRequested_ = false;
    if (auto label = progressL()) {
        label->setText(normalString_);
    }
    if (auto bar = progressV()) {
        ui::Transaction::withoutActions([&] { bar->setProgress(0); });
    }
    // Cleared so that the next request fill parks again; reaching the end of a fill does not clear
    // it.
    startSecondAnimation_ = false;
}

void ProgressButton::onClick(ui::Control&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isButtonAnimation_) {
        return;
    }
    if (auto d = delegate()) {
        d->progressButtonDidClick();
    }
}

std::string ProgressButton::fillingText(double p) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isHideProcessChangeLabel_) {
        return animationString_;
    }
    // Whole percent, truncated; the small allowance keeps 0.42 from showing as 41.
    const int percent = static_cast<int>(p * 100 + 1e-6);
    return animationString_ + "(" + std::to_string(percent) + "%)";
}

void ProgressButton::advance(double step) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto bar = progressV();
    if (!bar) {
        return;
    }
    double p = bar->progress();
    if (isBackflow_) {
        // With the default step a backwards bar takes 30 fast frames from 1 to 0.9, 281 steps of
        // 1/360 to just under 0.12, then 36 fast ones to just below 0.
        if (p > kBackflowFastAbove + kTolerance || p <= kBackflowFastBelow + kTolerance) {
            p -= kBackflowFastStep;
        } else {
            p -= step;
        }
    } else if (type_ == ProgressType::Progress_Request && p >= kCrawlStart - kTolerance &&
               p < kParkPoint - kTolerance) {
        // Going from 0.4 to 0.6 at 1/3000 a frame takes 600 frames, whatever step was passed in.
        p += kCrawlStep;
    } else {
        p += step;
    }
    // Each frame sets the exact position, so implicit layer animations are kept out.
    ui::Transaction::withoutActions([&] { bar->setProgress(p); });
    if (auto label = progressL()) {
        label->setText(fillingText(p));
    }
}

void ProgressButton::normalTimerAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    advance(normalStep_);
    finishAtEnd(&ProgressButtonDelegate::progressButtonDidFinish);
}

void ProgressButton::finishAtEnd(void (ProgressButtonDelegate::*finished)()) {
    const double p = progress();
    // A backwards bar has nowhere to go past empty: that is where it ends.
    const bool ended = isBackflow_ ? p <= kTolerance : p >= 1 - kTolerance;
    if (!ended) {
        return;
    }
    // The button is idle before the delegate hears of the end, so the delegate can start a new
    // fill from its callback.
    dropLink();
    isButtonAnimation_ = false;
    // The queued call holds the delegate weakly and the button not at all, so it still arrives if
    // the button is gone by then.
    std::weak_ptr<ProgressButtonDelegate> delegate = delegate_;
    foundation::DispatchQueue::main().async([delegate, finished] {
        if (auto d = delegate.lock()) {
            (d.get()->*finished)();
        }
    });
}

void ProgressButton::requestTimerAction() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (linkStage_ == Stage::first) {
        advance(menberStepFirst_);
        if (progress() < kParkPoint - kTolerance) {
            return;
        }
        // Parked: the bar waits here for the answer, and taps reach the delegate again.
        dropLink();
        isButtonAnimation_ = false;
        if (secondStageRequested_) {
            secondStageRequested_ = false;
            // This works because the link is already dropped; with one in place startAnimation()
            // would return early.
            startAnimation();
        }
        return;
    }
    advance(menberStepSecond_);
    finishAtEnd(&ProgressButtonDelegate::progressButtonRequestDidFinish);
}
