/*
 * Turns quadratic Béziers into polylines and measures how far a point lies from one. Callers chain
 * the two: sample a curve once, then query many pixels against the points.
 */
#include "tools/palmmodel/PalmGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palmmodel {

std::vector<Point> sampleCurve(const Curve& curve, int segments) {
    std::vector<Point> points;
    for (int i = 0; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        const double a = (1 - t) * (1 - t);
        const double b = 2 * (1 - t) * t;
        const double c = t * t;
        points.push_back({a * curve.start.x + b * curve.control.x + c * curve.end.x,
                          a * curve.start.y + b * curve.control.y + c * curve.end.y});
    }
    return points;
}

double distanceToPolyline(const Point& p, const std::vector<Point>& polyline) {
    // With fewer than two points there is no segment to measure, so the result stays infinite.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point& a = polyline[i];
        const Point& b = polyline[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // The projection is clamped to the segment, so beyond an end the distance is to that end.
        // Two equal points would divide by zero; t = 0 makes them count as one point.
        const double t =
            length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

}  // namespace palmmodel
