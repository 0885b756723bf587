#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/InterfaceFile.h"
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

// The gender, height and weight columns of a card's interface file, across `card` from `top`: each
// caption ("BP_Result_Gender", "BP_Result_Height", "BP_Result_Weight", given its text by `caption`) a
// third of the card's width, left to right, with its value ("-" until filled) centred under it.
struct InfoColumns {
    std::shared_ptr<ui::Label> captions[3];
    std::shared_ptr<ui::Label> values[3];
};
InfoColumns infoColumns(ui::InterfaceFileBuilder& file,
                        ui::View& card,
                        double top,
                        const std::function<void(ui::Label& caption, const char* key)>& caption);

// The screen's width over the 375-point design, and over the 414-point one.
[[nodiscard]] double widthOver375();
[[nodiscard]] double widthOver414();

// Views of this feature that are made in code stop the program when an interface file makes them:
// such a file is a programming error, not a state to carry on in.
[[noreturn]] void initFromInterfaceFileNotImplemented();

}  // namespace babystyle
