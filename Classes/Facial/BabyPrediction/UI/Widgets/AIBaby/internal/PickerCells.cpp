/*
 * Makes the two layers of a chip, a tinted capsule and an outline, as a new pair of views on each
 * call. Both use kChipCornerRadius, so the outline follows the capsule's edge when the two share a
 * frame.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/internal/PickerCells.h"

#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/ui/Make.h"

namespace babypicker {

std::shared_ptr<ui::ImageView> chipBackground() {
    auto background = ui::make<ui::ImageView>();
    background->setBackgroundColor(ColorExtension::initWithHexAlpha("B9A8FF", 0.15));
    ViewExtension::setCornerRadius(*background, kChipCornerRadius);
    return background;
}

std::shared_ptr<ui::View> chipRing() {
    auto ring = ui::make<ui::View>();
    ring->layer().setBorderWidth(1.5);
    ring->layer().setBorderColor(ColorExtension::initWithHex("41E7DA"));
    ViewExtension::setCornerRadius(*ring, kChipCornerRadius);
    ring->setHidden(true);
    ring->setUserInteractionEnabled(false);
    return ring;
}

}  // namespace babypicker
