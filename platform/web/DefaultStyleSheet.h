#pragma once

#include <string_view>

namespace web {

// The style sheet every page starts from, before its own: the HTML rendering defaults (which
// elements are blocks, list items and table parts, heading sizes, margins, link colours, what is
// never shown) in the form litehtml reads, followed by the web view's own rules for a phone-sized
// page: pictures never grow wider than the page, because the page is laid out at the view's width
// and never zoomed out to fit wide content. The page itself has no background, so a view that is
// not opaque shows its own colour behind it, as the article screens want.
[[nodiscard]] std::string_view defaultStyleSheet();

// Default font size in CSS pixels (points here), as browsers start from.
inline constexpr int kDefaultFontSize = 16;

}  // namespace web
