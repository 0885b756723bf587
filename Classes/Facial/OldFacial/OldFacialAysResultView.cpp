/*
 * Provides a result panel whose answer is either readable or covered by a picture, and a button
 * that hands its tap to a callback. The panel creates all its views at once, and locking only
 * switches which are visible, so the answer and the lock state can be set in either order.
 */
#include "Classes/Facial/OldFacial/OldFacialAysResultView.h"

#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"

namespace {

constexpr double kInset = 16;
constexpr gfx::Color kPanelColor = gfx::Color::fromRGBValue(0x2F2881);

// A font name that cannot be resolved falls back to the system font at the same size.
gfx::Font font(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::system(size));
}

}  // namespace

// ---- OldFacialAysResultView

OldFacialAysResultView::OldFacialAysResultView(const gfx::Rect& frame)
    : ui::View(frame),
      titleLabel(ui::make<ui::Label>()),
      contentLabel(ui::make<ui::Label>()),
      blurryImageView(ui::make<ui::ImageView>(ui::imageNamed(kBlurImageName))),
      bottomLabel(ui::make<ui::Label>()) {
    setBackgroundColor(kPanelColor);
    layer().setCornerRadius(12);
    setClipsToBounds(true);
    titleLabel->setText(localizedString(kTitleKey));
    titleLabel->setFont(font("GothamRounded-Bold", 16));
    titleLabel->setTextColor(gfx::colors::white);
    contentLabel->setFont(font("GothamRounded-Book", 14));
    contentLabel->setTextColor(gfx::colors::white);
    contentLabel->setNumberOfLines(0);
    blurryImageView->setContentMode(ui::ContentMode::scaleToFill);
    bottomLabel->setText(localizedString(kTipKey));
    bottomLabel->setFont(font("GothamRounded-Book", 11));
    bottomLabel->setTextColor(gfx::colors::white.withAlpha(0.5));
    for (const auto& view :
         {std::shared_ptr<ui::View>(titleLabel), std::shared_ptr<ui::View>(contentLabel),
          std::shared_ptr<ui::View>(blurryImageView), std::shared_ptr<ui::View>(bottomLabel)}) {
        addSubview(view);
    }
    // Starts locked, which also brings the flag and the three dependent views into agreement
    // before first display.
    setLocked(true);
}

void OldFacialAysResultView::setAnswerKey(const std::string& key) {
    answerKey_ = key;
    // The text is set even while the label is hidden, so a later unlock shows it without another
    // call.
    contentLabel->setText(localizedString(key));
}

void OldFacialAysResultView::setLocked(bool locked) {
    isLock = locked;
    contentLabel->setHidden(locked);
    blurryImageView->setHidden(!locked);
    bottomLabel->setHidden(locked);
}

void OldFacialAysResultView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const double width = size.width - 2 * kInset;
    titleLabel->setFrame({kInset, 12, width, 22});
    // Answer and cover share this rectangle, so unlocking moves nothing. In a 300 × 160 panel it
    // is {16, 40, 268, 90}, ending at y 130, 4 points above the tip line.
    const gfx::Rect body{kInset, 40, width, size.height - 40 - 30};
    contentLabel->setFrame(body);
    blurryImageView->setFrame(body);
    bottomLabel->setFrame({kInset, size.height - 26, width, 16});
}

// ---- OldFacialUnlockButtonView

OldFacialUnlockButtonView::OldFacialUnlockButtonView(const gfx::Rect& frame)
    : ui::View(frame), unlockButton(ui::make<ui::Button>()) {
    unlockButton->setTitle(localizedString(kTitleKey));
    unlockButton->setTitleColor(gfx::colors::white);
    unlockButton->setBackgroundColor(gfx::Color::fromRGBValue(0x7B61FF));
    // Half the height gives round ends, provided the view is laid out kHeight tall, as the button
    // fills its bounds.
    unlockButton->layer().setCornerRadius(kHeight / 2);
    unlockButton->addAction(
        [this](ui::Control&) {
            // Read at the moment of the tap, so the callback may be set or replaced after
            // construction; while it is empty a tap does nothing.
            if (unlockBlock) {
                unlockBlock();
            }
        },
        ui::ControlEvents::touchUpInside);
    addSubview(unlockButton);
}

void OldFacialUnlockButtonView::layoutSubviews() {
    ui::View::layoutSubviews();
    unlockButton->setFrame(bounds());
}
