/*
 * Shows presses by fading a tinted overlay and delays the button's actions until the release fade
 * is over. Every method reaches the overlay through selectView(), which creates it on demand, so
 * no call order is needed. The touch hooks only change its alpha; layoutSubviews keeps its frame
 * equal to the bounds.
 */
#include "Classes/Common/UI/Widget/ColorEffectButton.h"

#include "Extensions/ColorExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

const std::shared_ptr<ui::View>& ColorEffectButton::selectView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!selectView_) {
        selectView_ = ui::make<ui::View>(bounds());
        selectView_->setAlpha(0);
        selectView_->setBackgroundColor(ColorExtension::initWithHexAlpha("#173264", 0.06));
        // The overlay only shows the press; the touch stays with the button.
        selectView_->setUserInteractionEnabled(false);
        // The base call bypasses this class's override, which would ask for the overlay again
        // while it is still being set up.
        ui::View::addSubview(selectView_);
    }
    return selectView_;
}

std::optional<gfx::Color> ColorEffectButton::selectColor() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return selectView()->backgroundColor();
}

void ColorEffectButton::setSelectColor(std::optional<gfx::Color> color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selectView()->setBackgroundColor(color);
}

void ColorEffectButton::addSubview(std::shared_ptr<ui::View> view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::View::addSubview(std::move(view));
    // Runs after the insertion, because a newly added view would otherwise cover the overlay.
    bringSubviewToFront(selectView().get());
}

void ColorEffectButton::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    BaseEffectButton::layoutSubviews();
    selectView()->setFrame(bounds());
}

void ColorEffectButton::pressTouchDown() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& overlay = selectView();
    ui::View::animate(duration(), [&overlay] { overlay->setAlpha(1); });
}

void ColorEffectButton::pressTouchCancel() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& overlay = selectView();
    ui::View::animate(duration(), [&overlay] { overlay->setAlpha(0); });
}

void ColorEffectButton::pressTouchUpInside() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& overlay = selectView();
    // A quick tap can end while the fade-in is still running. Dropping that animation and setting
    // alpha 1 without a new one makes the fade-out start from the full tint.
    overlay->layer().removeAnimation(kOpacityKey);
    ui::View::performWithoutAnimation([&overlay] { overlay->setAlpha(1); });
    std::weak_ptr<ui::View> weak = sharedView();
    // The completion ignores its flag, so the actions are queued even if the fade was cut short,
    // and it holds the button weakly.
    ui::View::animate(
        duration(), [&overlay] { overlay->setAlpha(0); },
        [weak](bool) {
            if (auto button = std::static_pointer_cast<ColorEffectButton>(weak.lock())) {
                button->performTargetActionsOnNextTurn();
            }
        });
}
