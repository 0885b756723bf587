#pragma once

#include <string_view>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/graphics/Font.h"

// The similarity views' fonts by the app's font names; the app's text font when the font table has
// no face for the name, so a card never ends up without text. Main thread.
namespace babysimilar {

[[nodiscard]] inline gfx::Font font(std::string_view name, double size) {
    if (auto named = gfx::Font::named(name, size)) {
        return *named;
    }
    return WidgetStyle::appFont(size);
}

}  // namespace babysimilar
