#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/AttributedText.h"

// The lie detector's white, centred texts with one phrase picked out in yellow. A phrase missing
// from its text leaves the text without emphasis.
namespace polygraphtext {

inline constexpr std::string_view kEmphasisHex = "#FFD535";

[[nodiscard]] gfx::AttributedText emphasised(const std::string& text,
                                             const std::string& sub,
                                             double minimumLineHeight,
                                             bool ignoreCase = false);

}  // namespace polygraphtext
