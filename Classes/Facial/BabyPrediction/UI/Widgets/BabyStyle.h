#pragma once

#include <memory>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"

// The look rules the baby result widgets share: the app's fonts by name (the system font when the
// font table cannot draw one, so no label is left without text) and labels made in one line. Main
// thread.
namespace babystyle {

inline constexpr const char* kBook = "GothamRounded-Book";
inline constexpr const char* kMedium = "GothamRounded-Medium";

[[nodiscard]] gfx::Font font(std::string_view name, double size);

// A label in the font and colour, aligned, shrinking its text to fit its width when asked.
[[nodiscard]] std::shared_ptr<ui::Label> label(std::string_view fontName,
                                               double size,
                                               const gfx::Color& color,
                                               gfx::TextAlignment alignment,
                                               bool shrinks);

// The screen's width over the 375-point design, and over the 414-point one.
[[nodiscard]] double widthOver375();
[[nodiscard]] double widthOver414();

// Views of this feature that are made in code stop the program when an interface file makes them:
// such a file is a programming error, not a state to carry on in.
[[noreturn]] void initFromInterfaceFileNotImplemented();

}  // namespace babystyle
