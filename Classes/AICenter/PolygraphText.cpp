/*
 * Builds a styled text and recolours the first match of a phrase inside it, with an optional
 * search that ignores case.
 */
#include "Classes/AICenter/PolygraphText.h"

#include <algorithm>
#include <cctype>

#include "Extensions/ColorExtension.h"

namespace polygraphtext {

gfx::AttributedText emphasised(const std::string& text,
                               const std::string& sub,
                               double minimumLineHeight,
                               bool ignoreCase) {
    gfx::TextStyle base;
    base.color = gfx::colors::white;
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = gfx::TextAlignment::center;
    paragraph.minimumLineHeight = minimumLineHeight;
    gfx::AttributedText out(text, base, paragraph);
    // Searching for an empty phrase would succeed at 0 and ask for a style of no length.
    if (sub.empty()) {
        return out;
    }
    gfx::TextStyle yellow;
    yellow.color = ColorExtension::initWithHex(std::string(kEmphasisHex));
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    // Lowering works byte by byte and keeps the length, so a position found in the lowered copy
    // also fits the original text.
    const auto at = ignoreCase ? lower(text).find(lower(sub)) : text.find(sub);
    if (at != std::string::npos) {
        out.addStyle(at, sub.size(), yellow);
    }
    return out;
}

}  // namespace polygraphtext
