/*
 * Scans a hex text into a number and makes a colour of it, opaque by default.
 */
#include "Extensions/ColorExtension.h"

gfx::Color ColorExtension::initWithHex(std::string_view hex) {
    return initWithHexAlpha(hex, 1);
}

gfx::Color ColorExtension::initWithHexAlpha(std::string_view hex, double alpha) {
    return gfx::Color::fromRGBValue(gfx::Color::scanHexNumber(hex), alpha);
}
