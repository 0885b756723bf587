#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// One pixel as four 8-bit channels in the order red, green, blue, alpha.
struct RGBA8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const RGBA8&, const RGBA8&) = default;
};

// A colour in the device RGB space: red, green, blue and alpha from 0 to 1, not premultiplied.
// Components outside 0..1 (an overshooting animation) are kept and clamped when drawn.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    friend constexpr bool operator==(const Color&, const Color&) = default;

    [[nodiscard]] static constexpr Color rgb(double r, double g, double b, double a = 1) {
        return {r, g, b, a};
    }
    // A shade of grey: white = 0 is black, 1 is white.
    [[nodiscard]] static constexpr Color gray(double white, double a = 1) { return {white, white, white, a}; }
    [[nodiscard]] static constexpr Color fromRGBA8(RGBA8 p) {
        return {p.r / 255.0, p.g / 255.0, p.b / 255.0, p.a / 255.0};
    }

    // Strict parser for colour texts in settings and resources: an optional "#" or "0x" prefix,
    // then exactly 6 (RRGGBB) or 8 (RRGGBBAA) hexadecimal digits, upper or lower case, with
    // surrounding white space allowed. Anything else gives none.
    [[nodiscard]] static std::optional<Color> fromHex(std::string_view text);

    // The number a hex colour text of the app's screens stands for, read the way those screens
    // read it: white space and line breaks are trimmed from both ends, one leading "#" is
    // skipped, white space is skipped again, an optional "0x"/"0X" prefix is accepted, and hex
    // digits are read up to the first other character. No digits give 0; a number beyond 32 bits
    // gives 0xFFFFFFFF. No length is checked: "#FFF" is 0xFFF.
    [[nodiscard]] static std::uint32_t scanHexNumber(std::string_view text);
    // The colour of bits 16-23 (red), 8-15 (green) and 0-7 (blue) of value; bits 24-31 are
    // ignored. Together with scanHexNumber this is the screens' colour-from-hex rule.
    [[nodiscard]] static constexpr Color fromRGBValue(std::uint32_t value, double a = 1) {
        return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, a};
    }

    [[nodiscard]] constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    // Component-wise interpolation, t = 0 gives a and t = 1 gives b; used by colour animations.
    [[nodiscard]] static constexpr Color lerp(const Color& a, const Color& b, double t) {
        return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t};
    }
    // Rounded to 8 bits per channel, components clamped to 0..1.
    [[nodiscard]] RGBA8 toRGBA8() const;
    // "#RRGGBB", or "#RRGGBBAA" when not opaque; for logs and test messages.
    [[nodiscard]] std::string hexString() const;
    [[nodiscard]] constexpr bool isOpaque() const { return alpha >= 1; }
};

[[nodiscard]] bool nearlyEqual(const Color& a, const Color& b, double epsilon = 1e-9);

// The platform's named colours.
namespace colors {
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color darkGray = Color::gray(1.0 / 3);
inline constexpr Color gray = Color::gray(0.5);
inline constexpr Color lightGray = Color::gray(2.0 / 3);
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 1, 0, 1};
inline constexpr Color cyan{0, 1, 1, 1};
inline constexpr Color magenta{1, 0, 1, 1};
inline constexpr Color orange{1, 0.5, 0, 1};
inline constexpr Color purple{0.5, 0, 0.5, 1};
inline constexpr Color brown{0.6, 0.4, 0.2, 1};
}  // namespace colors

}  // namespace gfx
