#pragma once

#include <vector>

#include "platform/graphics/Color.h"

namespace gfx {

struct GradientStop {
    double location = 0;  // 0 at the gradient's start, 1 at its end
    Color color;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// The colours of a gradient, independent of its geometry (the canvas takes start and end points
// or circles when it paints one). Beyond the first and last stop the end colours continue.
// Colours are interpolated unpremultiplied in device RGB. A plain value.
class Gradient {
public:
    Gradient() = default;
    // Locations pair up with colours; without locations, or with a list of another length, the
    // colours are spread evenly from 0 to 1 (as a gradient layer does without locations).
    explicit Gradient(std::vector<Color> colors, std::vector<double> locations = {});
    explicit Gradient(std::vector<GradientStop> stops);

    friend bool operator==(const Gradient&, const Gradient&) = default;

    [[nodiscard]] const std::vector<GradientStop>& stops() const { return stops_; }
    [[nodiscard]] bool isEmpty() const { return stops_.empty(); }
    // The colour at a location, as the canvas paints it.
    [[nodiscard]] Color colorAt(double location) const;

private:
    std::vector<GradientStop> stops_;
};

}  // namespace gfx
