#pragma once

#include <string_view>

#include "platform/graphics/Font.h"

namespace settingfonts {

// The app font of that name at a size, or the system font of that size when the font table
// cannot draw it, so a label never ends up without text.
[[nodiscard]] inline gfx::Font named(std::string_view name, double size) {
    if (auto font = gfx::Font::named(name, size)) {
        return *font;
    }
    return gfx::Font::system(size);
}

}  // namespace settingfonts
