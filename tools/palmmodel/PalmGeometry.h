#pragma once

#include <array>
#include <vector>

namespace palmmodel {

// The model's grid, and where its three lines lie on an open palm that fills it, thumb on the left:
// the model's positional priors and the synthetic palms share these curves, each a quadratic Bézier
// (start, control, end) in grid pixels.
constexpr int kSide = 192;
constexpr int kOutputChannels = 6;

struct Point {
    double x = 0;
    double y = 0;
};

struct Curve {
    Point start;
    Point control;
    Point end;
};

// Heart (channel 1), head (2) and life (3) lines, in that order.
inline constexpr std::array<Curve, 3> kLineCurves{{
    {{158, 72}, {110, 58}, {64, 66}},
    {{54, 92}, {96, 96}, {146, 112}},
    {{68, 114}, {58, 150}, {90, 176}},
}};

// Points along the curve, `segments` + 1 of them.
std::vector<Point> sampleCurve(const Curve& curve, int segments = 48);
// The distance from p to the polyline through the points.
double distanceToPolyline(const Point& p, const std::vector<Point>& polyline);

}  // namespace palmmodel
