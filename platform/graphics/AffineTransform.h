#pragma once

#include <optional>

#include "platform/graphics/Geometry.h"

namespace gfx {

// A 2-D affine transform in the platform's layout: a point (x, y) maps to
//   x' = a·x + c·y + tx,   y' = b·x + d·y + ty.
// With y pointing down, a positive rotation angle turns clockwise on screen.
//
// translated/scaled/rotated follow the platform's convention for building a transform step by
// step: the new operation is applied to a point first and the existing transform after it, so
// identity().translated(w, h).rotated(pi) rotates about the origin and then moves by (w, h) —
// the same order in which a canvas applies translate() then rotate().
// concatenating(other) applies this transform first and other second.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;

    [[nodiscard]] static constexpr AffineTransform identity() { return {}; }
    [[nodiscard]] static constexpr AffineTransform translation(double tx, double ty) {
        return {1, 0, 0, 1, tx, ty};
    }
    [[nodiscard]] static constexpr AffineTransform scale(double sx, double sy) {
        return {sx, 0, 0, sy, 0, 0};
    }
    [[nodiscard]] static AffineTransform rotation(double radians);

    [[nodiscard]] AffineTransform translated(double tx, double ty) const;
    [[nodiscard]] AffineTransform scaled(double sx, double sy) const;
    [[nodiscard]] AffineTransform rotated(double radians) const;
    [[nodiscard]] AffineTransform concatenating(const AffineTransform& other) const;
    // None for a singular transform (one that flattens the plane onto a line or a point).
    [[nodiscard]] std::optional<AffineTransform> inverted() const;

    [[nodiscard]] constexpr double determinant() const { return a * d - b * c; }
    [[nodiscard]] constexpr bool isIdentity() const { return *this == AffineTransform{}; }

    [[nodiscard]] constexpr Point apply(const Point& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // A size is a vector: the translation does not apply.
    [[nodiscard]] constexpr Size apply(const Size& s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // The bounding box of the transformed rectangle; the null rectangle stays null.
    [[nodiscard]] Rect apply(const Rect& r) const;
};

[[nodiscard]] bool nearlyEqual(const AffineTransform& x,
                               const AffineTransform& y,
                               double epsilon = kGeometryEpsilon);

}  // namespace gfx
