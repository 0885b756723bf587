#pragma once

#include <cstddef>
#include <memory>

#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Geometry.h"

namespace gfx {

class Canvas;

// Attributed text broken into lines for a width and a line limit: what a label measures and
// draws. The paragraph style's line break mode decides what happens past the limit (truncation
// with an ellipsis, or lines cut off).
//
// Measurement is independent of the canvas it is later drawn on: text is shaped at 72 dpi with
// hinting off, so sizes are in points and equal at every screen scale.
//
// Immutable once made; copies share the layout. A layout is used on the thread that made it
// (Pango contexts are per thread).
class TextLayout {
public:
    // width <= 0 (or infinite) lays every paragraph out on one line; numberOfLines 0 is no limit.
    explicit TextLayout(const AttributedText& text, double width = 0, int numberOfLines = 0);

    // Shrinks the text's fonts uniformly, not below minimumScaleFactor of their size, until it
    // fits bounds (its width, and its height when positive) within numberOfLines; then lays it
    // out as the constructor does (truncating if it still does not fit).
    [[nodiscard]] static TextLayout fitting(const AttributedText& text,
                                            Size bounds,
                                            int numberOfLines,
                                            double minimumScaleFactor);

    // The width of the widest line and the height of the visible lines; zero for empty text.
    [[nodiscard]] Size size() const;
    [[nodiscard]] int lineCount() const;
    // Distances from the layout's top to the first and the last visible line's baseline.
    [[nodiscard]] double firstBaseline() const;
    [[nodiscard]] double lastBaseline() const;
    // Whether some text is not shown (ellipsized or past the line limit).
    [[nodiscard]] bool isTruncated() const;
    // The factor fitting() applied to the fonts; 1 for a layout made by the constructor.
    [[nodiscard]] double appliedScale() const;
    // The width lines are broken and aligned in (0 when unlimited).
    [[nodiscard]] double width() const;

    // For editing and for taps on ranges, in the layout's coordinates (its top-left corner at
    // 0, 0): the byte offset of the character boundary nearest to a point (a point beside a line
    // gives that line's start or end), and the caret before a byte offset, as a rectangle of no
    // width and the line's height.
    [[nodiscard]] std::size_t indexAtPoint(Point point) const;
    [[nodiscard]] Rect caretRect(std::size_t index) const;

    // Draws with the layout's top-left corner at origin; with a width, lines are aligned in
    // (origin.x, origin.x + width).
    void draw(Canvas& canvas, Point origin) const;

    struct Impl;

private:
    explicit TextLayout(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

}  // namespace gfx
