#pragma once

#include <string_view>

#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

// The few look rules the common widgets share: the app's font, colours written as hex texts, and
// design sizes scaled to the screen's width. Stateless; main thread (the screen size comes from
// the device facts).
struct WidgetStyle {
    // The app's text font, "GothamRounded-Book", at a size; the system font when the font table
    // cannot draw it, so that a widget never ends up without text.
    [[nodiscard]] static gfx::Font appFont(double size) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        if (auto font = gfx::Font::named("GothamRounded-Book", size)) {
            return *font;
        }
        return gfx::Font::system(size);
    }

    // A colour written "#RRGGBB" (or "RRGGBB") at an alpha, read as the app's colour helper reads it.
    [[nodiscard]] static gfx::Color hexColor(std::string_view hex, double alpha = 1) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        return ColorExtension::initWithHexAlpha(hex, alpha);
    }

    // A length of a design drawn for the 414-point-wide screen, on this screen.
    [[nodiscard]] static double wideDesignScaled(double value) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        return value * screenWidthScale();
    }
};
