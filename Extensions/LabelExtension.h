#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"

// The app's additions to labels: attributed text with line spacing scaled from the 375-point
// design width, colouring a substring, and a text given by its localisation key.
//
// A label without text is left unchanged by every helper. Main thread only.
class LabelExtension {
public:
    LabelExtension() = delete;

    // Replaces the label's text by attributed text over all of it: the kern (points), a paragraph
    // style of line spacing = lineSpacing × screen width / 375 (not rounded) and the alignment,
    // the colour and the font. Without a font the label's own font is kept.
    static void setLineSpacingText(ui::Label& label,
                                   double lineSpacing,
                                   double kern,
                                   const std::optional<gfx::Font>& font,
                                   const gfx::Color& color,
                                   gfx::TextAlignment alignment);
    // The same without kern, the paragraph alignment left at its default.
    static void setLineSpacingColor(ui::Label& label,
                                    double lineSpacing,
                                    const std::optional<gfx::Font>& font,
                                    const gfx::Color& color);
    // Colours the first occurrence of substring in the label's attributed text; a substring that
    // does not occur leaves the text as it was.
    static void addAttributesToSubstring(ui::Label& label,
                                         std::string_view substring,
                                         const gfx::Color& color);

    // Gives the label its text by localisation key: the key is looked up once, now, in the
    // default string table (localizedString, the key itself as the default); the looked-up text
    // is stored on the label and, unless it is the key itself (no translation), becomes the
    // label's text. A key without a translation leaves the label as it was.
    static void setLocalizableKey(ui::Label& label, std::string_view key);
    // The text the last setLocalizableKey looked up (not the key), or "" when none was set.
    [[nodiscard]] static std::string localizableKey(const ui::Label& label);
};
