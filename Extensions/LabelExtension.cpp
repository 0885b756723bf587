/*
 * Restyles a label's text and sets it by localisation key. Both line-spacing setters go through
 * applyLineSpacing, which rebuilds the attributed text from the plain text, while
 * addAttributesToSubstring starts from the attributed text already there. Apply the spacing first
 * and substring colours afterwards, or the rebuild drops the colours. Looked-up texts sit in a
 * process-wide slot, apart from what the label shows.
 */
#include "Extensions/LabelExtension.h"

#include "Extensions/ScreenScale.h"
#include "Extensions/internal/ViewTextSlot.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/ui/Screen.h"

namespace {

ViewTextSlot& localizedTexts() {
    static ViewTextSlot slot;
    return slot;
}

void applyLineSpacing(ui::Label& label,
                      double lineSpacing,
                      std::optional<double> kern,
                      const std::optional<gfx::Font>& font,
                      const gfx::Color& color,
                      std::optional<gfx::TextAlignment> alignment) {
    if (label.text().empty()) {
        return;
    }
    gfx::ParagraphStyle paragraph;
    // On a screen 414 points wide, a spacing of 5 becomes 414 / 375 × 5 = 5.52 points.
    paragraph.lineSpacing = ui::Screen::size().width / kDesignScreenWidth * lineSpacing;
    if (alignment) {
        paragraph.alignment = *alignment;
    }
    gfx::TextStyle style;
    // Without a kern the field stays unset, which is not the same as passing 0.
    style.kern = kern;
    style.color = color;
    style.font = font.value_or(label.font());
    label.setAttributedText(gfx::AttributedText(label.text(), style, paragraph));
}

}  // namespace

void LabelExtension::setLineSpacingText(ui::Label& label,
                                        double lineSpacing,
                                        double kern,
                                        const std::optional<gfx::Font>& font,
                                        const gfx::Color& color,
                                        gfx::TextAlignment alignment) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    applyLineSpacing(label, lineSpacing, kern, font, color, alignment);
}

void LabelExtension::setLineSpacingColor(ui::Label& label,
                                         double lineSpacing,
                                         const std::optional<gfx::Font>& font,
                                         const gfx::Color& color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    applyLineSpacing(label, lineSpacing, std::nullopt, font, color, std::nullopt);
}

void LabelExtension::addAttributesToSubstring(ui::Label& label,
                                              std::string_view substring,
                                              const gfx::Color& color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (label.text().empty() || substring.empty()) {
        return;
    }
    // Works on its own text object and writes it back only when the substring was found, so a miss
    // does not touch the label.
    gfx::AttributedText text = label.attributedText();
    gfx::TextStyle style;
    style.color = color;
    if (text.addStyleToFirst(substring, style)) {
        label.setAttributedText(std::move(text));
    }
}

void LabelExtension::setLocalizableKey(ui::Label& label, std::string_view key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The key comes back when there is no entry, so the comparison below tells whether a
    // translation exists. A label showing "Save" keeps that text after an unknown key, while
    // localizableKey returns the unknown key.
    std::string text = localizedString(key, key);
    localizedTexts().set(label, text);
    if (text != key) {
        label.setText(std::move(text));
    }
}

std::string LabelExtension::localizableKey(const ui::Label& label) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return localizedTexts().get(label).value_or(std::string());
}
