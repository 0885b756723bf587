/*
 * Supplies the CSS that a page is styled with before its own rules apply. The text is a
 * compile-time constant handed out as a view, and styleContext() in HtmlDocument.cpp loads it into
 * a litehtml context the first time a thread needs one. The compiler sees nothing but a string
 * here, so a mistake in the CSS shows up when a page is styled, not when the code is built.
 */
#include "platform/web/DefaultStyleSheet.h"

namespace web {

namespace {

// Heading margins are in em of the heading's own font size, so the two numbers belong together:
// from a 16px default an h1 is 2 * 16 = 32px with margins of 0.67 * 32 = 21.44px. Nested lists
// depend on specificity: "ul ul" outranks "ul", so an inner list drops its vertical margins and
// gets circles, and the three-name selectors outrank that to give squares at the third level.
constexpr std::string_view kStyleSheet = R"css(
html { display: block; position: relative; }
head, meta, title, link, style, script, noscript, template, base, param, area, datalist, [hidden] {
    display: none;
}
body { display: block; margin: 8px; }

address, article, aside, blockquote, center, details, dialog, dir, div, dl, dd, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, listing,
main, menu, nav, ol, p, plaintext, pre, section, summary, ul, xmp {
    display: block;
}
li { display: list-item; }

p, blockquote, figure, listing, plaintext, pre, xmp, dl { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
address { font-style: italic; }
center { text-align: center; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

hr { height: 0; border-top: 1px solid #c0c0c0; margin-top: 0.5em; margin-bottom: 0.5em; }

pre, xmp, plaintext, listing, code, kbd, samp, tt { font-family: monospace; }
pre, xmp, plaintext, listing { white-space: pre; }
b, strong, th { font-weight: bold; }
i, em, cite, dfn, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
nobr { white-space: nowrap; }

a:link { color: #0000ee; text-decoration: underline; cursor: pointer; }

ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul ul, ol ul, ul ol, ol ol { margin-top: 0; margin-bottom: 0; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }

img { display: inline-block; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }

input, button, select, textarea { display: inline-block; }

img { max-width: 100%; }
)css";

}  // namespace

// The view points into a string literal, which lives as long as the program, so it may be kept. A
// view promises no terminating NUL, so callers needing a C string copy it first.
std::string_view defaultStyleSheet() {
    return kStyleSheet;
}

}  // namespace web
