#pragma once

#include <cmath>

#include "platform/graphics/AffineTransform.h"

namespace ui::internal {

// A transform taken apart into translation, rotation and scale, the way the "transform.*" key
// paths address it. Shear is dropped: the app's transforms are built from these three parts.
struct TransformParts {
    double translateX = 0;
    double translateY = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;

    [[nodiscard]] static TransformParts of(const gfx::AffineTransform& t) {
        TransformParts p;
        p.translateX = t.tx;
        p.translateY = t.ty;
        const double sx = std::hypot(t.a, t.b);
        if (sx > 0) {
            p.scaleX = sx;
            p.rotation = std::atan2(t.b, t.a);
            p.scaleY = t.determinant() / sx;
        } else {
            p.scaleX = 0;
            p.scaleY = std::hypot(t.c, t.d);
            p.rotation = 0;
        }
        return p;
    }

    [[nodiscard]] gfx::AffineTransform compose() const {
        return gfx::AffineTransform::identity()
            .translated(translateX, translateY)
            .rotated(rotation)
            .scaled(scaleX, scaleY);
    }
};

}  // namespace ui::internal
