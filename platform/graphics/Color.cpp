/*
 * Converts between Color components and hexadecimal text, and compares colours within a tolerance.
 * fromHex and scanHexNumber both trim their text and build a number through hexDigit, but the
 * first rejects malformed text while the second keeps the digits read so far. In the other
 * direction, hexString formats what toRGBA8 produces.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "platform/foundation/StringTrim.h"

namespace gfx {

namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

bool hasHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// NaN is caught first because std::clamp would pass it on to std::lround, whose result is then
// unspecified. Halves round up: 0.5 gives 127.5 and so 128.
std::uint8_t channel(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    text = foundation::trimmed(text);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    } else if (hasHexPrefix(text)) {
        text.remove_prefix(2);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char ch : text) {
        const int digit = hexDigit(ch);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 6) {
        return fromRGBValue(value);
    }
    // Eight digits carry alpha in the low byte: 11223380 gives 0x112233 as the colour and 0x80 /
    // 255, about 0.502, as alpha.
    return fromRGBValue(value >> 8, (value & 0xFF) / 255.0);
}

std::uint32_t Color::scanHexNumber(std::string_view text) {
    text = foundation::trimmed(text);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    while (!text.empty() && foundation::isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    if (hasHexPrefix(text)) {
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (char ch : text) {
        const int digit = hexDigit(ch);
        if (digit < 0) {
            break;
        }
        // In 64 bits a ninth significant digit shows up as a value beyond 32 bits. The mask below
        // keeps long texts from overflowing 64 bits as well, so the flag has to remember the
        // event.
        value = value << 4 | static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value &= 0xFFFFFFFFu;
        }
    }
    return overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

RGBA8 Color::toRGBA8() const {
    return {channel(red), channel(green), channel(blue), channel(alpha)};
}

std::string Color::hexString() const {
    const RGBA8 p = toRGBA8();
    char buffer[12];
    // Opacity is judged after rounding: alpha 0.999 becomes 255 and prints six digits, although
    // isOpaque is false.
    if (p.a == 255) {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", p.r, p.g, p.b);
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", p.r, p.g, p.b, p.a);
    }
    return buffer;
}

bool nearlyEqual(const Color& a, const Color& b, double epsilon) {
    return std::fabs(a.red - b.red) <= epsilon && std::fabs(a.green - b.green) <= epsilon &&
           std::fabs(a.blue - b.blue) <= epsilon && std::fabs(a.alpha - b.alpha) <= epsilon;
}

}  // namespace gfx
