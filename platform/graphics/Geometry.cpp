/*
 * Rectangle arithmetic, corner radius limits and the placement of content inside bounds. The Rect
 * operations handle the null rectangle before doing any arithmetic, and most work from the minimum
 * and maximum edges or a standardized copy, so that negative sizes are accepted. Results are new
 * values; no operand is changed. contentModeRect first decides whether content is scaled, and
 * otherwise only positions it.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>

namespace gfx {

Rect Rect::standardized() const {
    if (isNull()) {
        return *this;
    }
    return Rect(minX(), minY(), std::fabs(size.width), std::fabs(size.height));
}

// Rounds the edges outward and derives the size from them, since rounding the size alone could cut
// off the far edge. Edges 0.6 and 2.4 become 0 and 3, a width of 3, though the original width is
// 1.8.
Rect Rect::integral() const {
    if (isNull()) {
        return *this;
    }
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    const Rect r = standardized();
    const double w = r.size.width - 2 * dx;
    const double h = r.size.height - 2 * dy;
    // Insets that exactly use up a side leave a zero size; only going past it gives null. For
    // width 10, dx 5 leaves 0, while dx 6 would leave -2. Negative insets enlarge the rectangle.
    if (w < 0 || h < 0) {
        return null();
    }
    return Rect(r.origin.x + dx, r.origin.y + dy, w, h);
}

Rect Rect::inset(const EdgeInsets& insets) const {
    if (isNull()) {
        return *this;
    }
    const Rect r = standardized();
    const double w = r.size.width - insets.left - insets.right;
    const double h = r.size.height - insets.top - insets.bottom;
    if (w < 0 || h < 0) {
        return null();
    }
    return Rect(r.origin.x + insets.left, r.origin.y + insets.top, w, h);
}

// Works on the stored origin and size, so a negative size keeps its sign.
Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

// Null is the neutral element: the union is then the other rectangle, standardized. A zero-sized
// rectangle that is not null still stretches the result to its position.
Rect Rect::unionWith(const Rect& other) const {
    if (isNull()) {
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    const double x1 = std::max(maxX(), other.maxX());
    const double y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // The comparison is strict, so rectangles that merely touch give a zero-sized result, not
    // null: spans 0 to 4 and 4 to 8 meet at x = 4 with width 0.
    if (x0 > x1 || y0 > y1) {
        return null();
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::intersects(const Rect& other) const {
    // Tests isEmpty, not isNull, because of that zero-sized result for touching edges.
    return !intersection(other).isEmpty();
}

bool Rect::contains(const Point& p) const {
    if (isEmpty()) {
        return false;
    }
    // The maximum edges are excluded, so a point on the border shared by two adjacent rectangles
    // belongs to just one of them.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    // Here the edges are inclusive, so a rectangle contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

CornerRadii CornerRadii::clampedTo(const Size& size) const {
    // Half the shorter side is the largest radius at which two corners on one side cannot overlap.
    // A size of 100 by 40 limits radii to 20, so 30 becomes 20. NaN is replaced by 0 because
    // std::clamp would let it through.
    const double limit = std::max(0.0, std::min(std::fabs(size.width), std::fabs(size.height)) / 2);
    auto clamp = [limit](double r) { return std::clamp(std::isnan(r) ? 0.0 : r, 0.0, limit); };
    return {clamp(topLeft), clamp(topRight), clamp(bottomLeft), clamp(bottomRight)};
}

Rect contentModeRect(ContentMode mode, const Size& contentSize, const Rect& boundsIn) {
    const Rect bounds = boundsIn.standardized();
    const double bw = bounds.size.width;
    const double bh = bounds.size.height;
    const double cw = contentSize.width;
    const double ch = contentSize.height;
    const bool emptyContent = contentSize.isEmpty();

    switch (mode) {
        case ContentMode::scaleToFill:
            return bounds;
        case ContentMode::scaleAspectFit:
        case ContentMode::scaleAspectFill: {
            // Guards the divisions by the content size below.
            if (emptyContent) {
                return bounds;
            }
            const double sx = bw / cw;
            const double sy = bh / ch;
            // The smaller factor keeps all content visible; the larger covers the bounds. Content
            // 50 by 50 in bounds 100 by 50 has factors 2 and 1: fit gives 50 by 50, placed 25 in
            // from the left, and fill gives 100 by 100, starting 25 above the bounds.
            const double k = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = cw * k;
            const double h = ch * k;
            return Rect(bounds.origin.x + (bw - w) / 2, bounds.origin.y + (bh - h) / 2, w, h);
        }
        default:
            break;
    }

    // The remaining modes keep the content's size and only choose where it sits.
    double x = bounds.origin.x + (bw - cw) / 2;
    // Both axes start out centred, and the modes below override only the axis they name. Content
    // larger than the bounds sticks out equally on both sides of a centred axis.
    double y = bounds.origin.y + (bh - ch) / 2;
    switch (mode) {
        case ContentMode::top:
            y = bounds.origin.y;
            break;
        case ContentMode::bottom:
            y = bounds.origin.y + bh - ch;
            break;
        case ContentMode::left:
            x = bounds.origin.x;
            break;
        case ContentMode::right:
            x = bounds.origin.x + bw - cw;
            break;
        case ContentMode::topLeft:
            x = bounds.origin.x;
            y = bounds.origin.y;
            break;
        case ContentMode::topRight:
            x = bounds.origin.x + bw - cw;
            y = bounds.origin.y;
            break;
        case ContentMode::bottomLeft:
            x = bounds.origin.x;
            y = bounds.origin.y + bh - ch;
            break;
        case ContentMode::bottomRight:
            x = bounds.origin.x + bw - cw;
            y = bounds.origin.y + bh - ch;
            break;
        default:
            break;
    }
    return Rect(x, y, cw, ch);
}

}  // namespace gfx
