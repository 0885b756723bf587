/*
 * Builds underlined titles, passes touch margins through to the button and sets titles by
 * localisation key. Both underline setters share one helper and differ only in whether an
 * underline colour is given. The looked-up texts sit in one process-wide slot, which
 * setLocalizableKey writes and localizableKey reads for the given button.
 */
#include "Extensions/ButtonExtension.h"

#include <optional>

#include "Extensions/internal/ViewTextSlot.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"

namespace {

// A function-local static is made on first use, so it does not depend on the order in which source
// files are initialised.
ViewTextSlot& localizedTitles() {
    static ViewTextSlot slot;
    return slot;
}

void underline(ui::Button& button,
               const gfx::Font& font,
               const gfx::Color& color,
               const std::optional<gfx::Color>& underlineColor) {
    const auto& label = button.titleLabel();
    if (!label || label->text().empty()) {
        return;
    }
    gfx::TextStyle style;
    style.underline = gfx::UnderlineStyle::single;
    style.underlineColor = underlineColor;
    style.color = color;
    style.font = font;
    // The text is read from the label at this moment, so the title has to be set before the
    // underline is asked for.
    button.setAttributedTitle(gfx::AttributedText(label->text(), style), ui::ControlState::normal);
}

}  // namespace

void ButtonExtension::setUnderlineTitle(ui::Button& button, const gfx::Font& font, const gfx::Color& color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    underline(button, font, color, std::nullopt);
}

void ButtonExtension::setUnderlinedTitle(ui::Button& button,
                                         const gfx::Font& font,
                                         const gfx::Color& textColor,
                                         const gfx::Color& underlineColor) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    underline(button, font, textColor, underlineColor);
}

double ButtonExtension::enlarge(const ui::Button& button) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return button.hitTestOutset();
}

void ButtonExtension::setEnlarge(ui::Button& button, double enlarge) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    button.setHitTestOutset(enlarge);
}

gfx::EdgeInsets ButtonExtension::enlargeEdgeInset(const ui::Button& button) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return button.hitTestInsets();
}

void ButtonExtension::setEnlargeEdgeInset(ui::Button& button, const gfx::EdgeInsets& insets) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    button.setHitTestInsets(insets);
}

void ButtonExtension::setLocalizableKey(ui::Button& button, std::string_view key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The key doubles as the default, so a missing translation comes back as the key. A
    // translation spelled exactly like its key looks the same and also leaves the title alone.
    std::string text = localizedString(key, key);
    // Stored before the move below, which gives the text away.
    localizedTitles().set(button, text);
    if (text != key) {
        button.setTitle(std::move(text), ui::ControlState::normal);
    }
}

std::string ButtonExtension::localizableKey(const ui::Button& button) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return localizedTitles().get(button).value_or(std::string());
}
