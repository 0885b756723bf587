/*
 * Lays an image view over the button and moves it with a repeating layer animation. Enabling sets
 * a flag and adds the image; each layout pass parks the image just left of the button and tries to
 * start the sweep, which a second flag lets through once.
 */
#include "Classes/Common/UI/Widget/HighlightButton.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"

const std::shared_ptr<ui::ImageView>& HighlightButton::highlightImage() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Created on first use, then the same view is returned each time.
    if (!highlightImage_) {
        highlightImage_ = ui::make<ui::ImageView>(ui::imageNamed("highlight"));
    }
    return highlightImage_;
}

void HighlightButton::enableHighlight() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isAnimation_ = true;
    addSubview(highlightImage());
}

void HighlightButton::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ScaleEffectButton::awakeFromNib();
    enableHighlight();
}

void HighlightButton::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ScaleEffectButton::layoutSubviews();
    const auto& sweep = highlightImage();
    sweep->setFrame({-kHighlightWidth, 0, kHighlightWidth, bounds().height()});
    // Before the button has a height there is nothing to show, so the start waits for a later
    // pass.
    if (sweep->frame().height() > 0) {
        startAnimation();
    }
}

void HighlightButton::startAnimation() {
    if (!isAnimation_ || beginAnimation_) {
        return;
    }
    beginAnimation_ = true;
    const auto& sweep = highlightImage();
    const gfx::Rect from = sweep->frame();
    auto animation = ui::BasicAnimation::make("position.x");
    animation->setFromValue(from.x());
    // A 300-point-wide button gives a sweep from -183 to 300 + 183 = 483; from.y() adds 0 because
    // layout parks the image at y 0.
    animation->setToValue(frame().width() + from.width() + from.y());
    animation->setDuration(kSweepDuration);
    animation->setTimingFunction(ui::TimingFunction::easeIn());
    animation->setRepeatCount(1000000);
    animation->setRepeatDuration(0);
    animation->setRemovedOnCompletion(false);
    animation->setFillMode(ui::FillMode::forwards);
    sweep->layer().addAnimation(animation, kSweepAnimationKey);
}
