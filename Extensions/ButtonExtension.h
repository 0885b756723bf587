#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Button.h"

// The app's additions to buttons: underlined titles, a touch area larger than the bounds, and a
// title given by its localisation key.
//
// The touch area. Every button's touch test (ui::Button::hitTest) takes a point that the standard
// test misses when it lies within `enlarge` points of the bounds on any side, or, failing that,
// inside the bounds inset by `enlargeEdgeInset` (negative insets grow it); a hidden button is never
// hit, and a button that sets neither value behaves as before. The two values live on the button
// itself (its hit-test outset and insets). Screens set `enlarge` to 5 to 25 points on small icons.
//
// Main thread only.
class ButtonExtension {
public:
    ButtonExtension() = delete;

    // An underlined attributed title for the normal state, of the button's current title text, in
    // the font and colour (and, for the second form, a separate underline colour). A button
    // without a title text is left unchanged.
    static void setUnderlineTitle(ui::Button& button, const gfx::Font& font, const gfx::Color& color);
    static void setUnderlinedTitle(ui::Button& button,
                                   const gfx::Font& font,
                                   const gfx::Color& textColor,
                                   const gfx::Color& underlineColor);

    // Extra touch margin in points on all four sides; 0 when never set.
    [[nodiscard]] static double enlarge(const ui::Button& button);
    static void setEnlarge(ui::Button& button, double enlarge);
    // Insets applied to the bounds for the touch test; all zero when never set.
    [[nodiscard]] static gfx::EdgeInsets enlargeEdgeInset(const ui::Button& button);
    static void setEnlargeEdgeInset(ui::Button& button, const gfx::EdgeInsets& insets);

    // Gives the button its normal-state title by localisation key, looked up once in the default
    // string table; a key without a translation leaves the title as it was (see LabelExtension).
    static void setLocalizableKey(ui::Button& button, std::string_view key);
    // The text the last setLocalizableKey looked up, or "" when none was set.
    [[nodiscard]] static std::string localizableKey(const ui::Button& button);
};
