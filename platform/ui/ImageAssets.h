#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/Image.h"

namespace foundation {
class Bundle;
}

namespace ui {

// An image of the app bundle by name, the way screens ask for their artwork: "icon" finds
// "icon@3x.png", "icon@2x.png" or "icon.png" (the variant nearest the screen's scale first, then
// larger, then smaller), also as ".jpg", in the bundle's top folder or its "images" folder; a name
// with an extension is taken as it is. Decoded images are kept by name for the process (tests
// clear them with resetImageCacheForTesting). None when no file matches. Main thread only.
[[nodiscard]] std::optional<gfx::Image> imageNamed(std::string_view name);
[[nodiscard]] std::optional<gfx::Image> imageNamed(std::string_view name,
                                                   const foundation::Bundle& bundle,
                                                   double screenScale);
void resetImageCacheForTesting();

}  // namespace ui
