#pragma once

#include <string_view>

#include "platform/graphics/Color.h"

// Colours from the hex texts the screens write them as ("4558FF", "#3532A1"), read the way the
// platform's text scanner reads a hexadecimal number: white space and line breaks around the text
// are trimmed, one leading "#" is skipped, an optional "0x" is accepted and digits are read up to
// the first other character. Bits 16-23, 8-15 and 0-7 give red, green and blue; higher bits are
// ignored and no length is checked, so "#FFF" is the number 0xFFF (red 0, green 15/255, blue 1),
// "FF4558FF" is the colour of "4558FF", and a text without digits is black.
//
// Stateless; callable from any thread.
class ColorExtension {
public:
    ColorExtension() = delete;

    [[nodiscard]] static gfx::Color initWithHex(std::string_view hex);
    [[nodiscard]] static gfx::Color initWithHexAlpha(std::string_view hex, double alpha);
};
