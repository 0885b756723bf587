#pragma once

#include <pango/pango.h>

#include "platform/graphics/Font.h"
#include "platform/graphics/internal/Handles.h"

// The Pango side of text: one font map and context per thread (Pango objects are not thread
// safe), all set to 72 dpi with hinting off so that a point is one unit and measurements do not
// depend on where the text is drawn. Fonts registered by the app go into fontconfig's current
// configuration; each thread's font map notices the change before its next use.
namespace gfx::internal {

[[nodiscard]] PangoContext* textContext();
// The Pango description of a font (family list, absolute size, weight, style, stretch).
[[nodiscard]] PangoFontDescriptionHandle fontDescription(const Font& font);
// Tells every thread's font map that the set of fonts changed.
void fontsChanged();

}  // namespace gfx::internal
