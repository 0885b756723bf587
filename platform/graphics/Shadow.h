#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace gfx {

// A blurred, offset copy of what is drawn, in the shadow's colour: a layer's shadow and a text
// run's shadow. The blur radius is a layer's shadow radius; the Gaussian's standard deviation is
// half of it.
struct Shadow {
    Size offset{0, -3};
    double blurRadius = 3;
    Color color = colors::black;
    double opacity = 1;

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

}  // namespace gfx
