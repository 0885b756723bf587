/*
 * Builds, combines and inverts 2-D affine transforms and maps rectangles through them. The
 * step-by-step builders go through concatenating() with the new operation on the left, so a point
 * meets it before the existing transform. Nothing here changes an object; results come back as new
 * values, and inverted() gives an empty optional when there is no usable inverse.
 */
#include "platform/graphics/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace gfx {

AffineTransform AffineTransform::rotation(double radians) {
    const double s = std::sin(radians);
    const double k = std::cos(radians);
    return {k, s, -s, k, 0, 0};
}

// Example: scale(2, 2).translated(10, 0) gives tx = 10 * 2 = 20, because the step is taken in the
// already scaled units.
AffineTransform AffineTransform::translated(double x, double y) const {
    return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const {
    return scale(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotated(double radians) const {
    return rotation(radians).concatenating(*this);
}

AffineTransform AffineTransform::concatenating(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    const double det = determinant();
    // Relative to the size of the linear part, so that tiny but regular scales still invert.
    const double magnitude = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    // Example: a scale of 1e-8 has det 1e-16 against a limit of 1e-28, so it inverts, while {1, 1,
    // 1, 1} has det 0 and does not.
    if (!std::isfinite(det) || magnitude == 0 || std::fabs(det) <= 1e-12 * magnitude * magnitude) {
        return std::nullopt;
    }
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    // The old translation, run through the inverted linear part and negated. With scale 2 and tx
    // 10, ia is 0.5 and the new tx is -5, so 1 maps to 12 and back to 6 - 5 = 1.
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) {
        return r;
    }
    // All four corners are mapped because a rotation, skew or negative scale can make a different
    // one the extreme on each side.
    const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool nearlyEqual(const AffineTransform& x, const AffineTransform& y, double epsilon) {
    return nearlyEqual(x.a, y.a, epsilon) && nearlyEqual(x.b, y.b, epsilon) &&
           nearlyEqual(x.c, y.c, epsilon) && nearlyEqual(x.d, y.d, epsilon) &&
           nearlyEqual(x.tx, y.tx, epsilon) && nearlyEqual(x.ty, y.ty, epsilon);
}

}  // namespace gfx
