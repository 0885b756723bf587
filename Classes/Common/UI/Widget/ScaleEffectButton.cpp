/*
 * Animates a button's transform as touches come and go, and holds its actions back until the
 * spring-back has ended. The press, cancel and release steps all drive the same transform, so each
 * starts from where the last one left it, except release, which first resets it.
 */
#include "Classes/Common/UI/Widget/ScaleEffectButton.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/ui/ImageAssets.h"

// No name returns early, keeping both the stored name and the pictures set before.
void ScaleEffectButton::setBackgroundImageName(std::optional<std::string> name) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!name) {
        return;
    }
    backgroundImageName_ = std::move(name);
    const auto image = ui::imageNamed(*backgroundImageName_);
    setBackgroundImage(image, ui::ControlState::normal);
    setBackgroundImage(image, ui::ControlState::highlighted);
}

void ScaleEffectButton::pressTouchDown() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto pressed = gfx::AffineTransform::scale(scale_, scale_);
    ui::View::animate(duration(), [this, pressed] { setTransform(pressed); });
}

void ScaleEffectButton::pressTouchCancel() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::View::animate(duration(), [this] { setTransform(gfx::AffineTransform::identity()); });
}

void ScaleEffectButton::playEffect() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Snap to the pressed look, whatever the press animation had reached, then spring back.
    layer().removeAnimation(kTransformKey);
    ui::View::performWithoutAnimation([this] { setTransform(gfx::AffineTransform::scale(scale_, scale_)); });
    // The completion may run after the button has left the screen, so it holds the button weakly;
    // if the button is gone, its actions are not fired.
    std::weak_ptr<ui::View> weak = sharedView();
    ui::View::animate(
        duration(), [this] { setTransform(gfx::AffineTransform::identity()); },
        [weak](bool) {
            if (auto button = std::static_pointer_cast<ScaleEffectButton>(weak.lock())) {
                button->performTargetActionsOnNextTurn();
            }
        });
}
