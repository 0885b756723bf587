/*
 * Builds the button's whole look once, in the constructor, from the images, font size and title
 * key of the header.
 */
#include "Classes/RewardAd/ActivityButton.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ButtonExtension.h"
#include "platform/ui/ImageAssets.h"

ActivityButton::ActivityButton(ActivityButtonType type) : type(type) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    enableHighlight();
    highlightImage()->setImage(ui::imageNamed(kHighlightImageName));
    setBackgroundImage(ui::imageNamed(kBackgroundImageName));
    setTitleColor(gfx::colors::white);
    titleLabel()->setFont(WidgetStyle::appFont(kTitleFontSize));
    // Set by key, not as finished text.
    ButtonExtension::setLocalizableKey(*this, kTitleKey);
}
