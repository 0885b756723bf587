#pragma once

#include <string>
#include <string_view>

namespace web {

// A page's style text rewritten so that litehtml (0.6) can read any of it in bounded time, with the
// meaning of well-formed style kept. HtmlDocument hands litehtml only prepared text: the contents
// of every <style> element and every style attribute.
//
// litehtml has loops that never end on some text, all of them reached from what a server sends:
// - Its style-sheet parser strips comments with a loop that erases a miscounted range when a "/*"
//   has no "*/" after it: at the sheet's second character it erases nothing and finds the same
//   "/*" again for ever ("a/*"); at the first it erases only the "/", which can leave a "/*" at the
//   second ("/*/*"). Prepared text holds no "/*" at all, so that loop never runs. Comments are
//   removed as CSS reads them: not inside strings or url(), and an unterminated one runs to the end
//   of the text. A "/*" inside a string is written "/\2a " (the same string in CSS; litehtml's
//   generated content reads the escape); inside url() it is written "/%2A".
// - Its var() substitution looks each name up again in what it substituted, with no end while a
//   stored value refers back to itself ("--a: var(--a)" inherited by an element that uses var(--a)),
//   through any chain of names, and it looks up ordinary properties too ("var(color)"). Prepared
//   text never lets a stored value hold a var(): a custom property defined through var() is written
//   "var-(" (invalid, as the property then is), a var() of a name that is not a custom property
//   ("--...") likewise, and a space separates a var()'s ")" from a following letter, digit or "(",
//   so that a substituted value never forms a new "var(" with the text after it. Custom properties
//   with plain values and their var() uses are kept.
// - @media blocks nest by recursion, each level copying the rest of the sheet: blocks nested deeper
//   than kMaxMediaNesting are dropped. @import rules are dropped (linked sheets are never fetched;
//   litehtml misreads a bare "@import" at the end of a sheet).
//
// The rules for where blocks and declarations start are litehtml's own, so what is rewritten is
// exactly what litehtml would have read as a custom property or an @media block.
[[nodiscard]] std::string prepareStyleSheet(std::string_view text);
// The same for the declarations of a style attribute ("color: red; --gap: 4px").
[[nodiscard]] std::string prepareStyleAttribute(std::string_view text);

inline constexpr int kMaxMediaNesting = 16;

}  // namespace web
