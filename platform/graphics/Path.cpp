/*
 * Builds outlines as a flat list of move, line, cubic and close elements, then measures, cuts,
 * bounds and hit tests that list. Drawing calls keep three pieces of state in step: elements_,
 * subpathStart_ and hasCurrentPoint_. Queries walk the elements from front to back carrying a
 * current point, since an element stores its end but not its start. Length and trimming first turn
 * the list into Segment and Subpath records, while hit testing works on the polylines from
 * flattened. The curve mathematics sits in the local Cubic type.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The handle length, relative to the radius, of a cubic curve matching a quarter circle.
constexpr double kQuarterArcHandle = 0.5522847498307936;

// Unlike a stored cubicTo element, this holds the start of the curve as well, so callers fill p0
// from the current point they track.
struct Cubic {
    Point p0, p1, p2, p3;

    // Weights the four points by the Bernstein polynomials, which add up to 1. At t = 0.5 the
    // weights are 0.125, 0.375, 0.375 and 0.125.
    [[nodiscard]] Point at(double t) const {
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
    }

    // The part of the curve between parameters t0 and t1 (de Casteljau, twice).
    [[nodiscard]] Cubic segment(double t0, double t1) const {
        // Repeated interpolation ends at m, the point on the curve at t. The part after t is
        // described by m, bc, cc and the old end; splitLeft takes the other half of the same
        // construction.
        auto splitRight = [](const Cubic& c, double t) {
            const Point a = Point::lerp(c.p0, c.p1, t);
            const Point b = Point::lerp(c.p1, c.p2, t);
            const Point cc = Point::lerp(c.p2, c.p3, t);
            const Point ab = Point::lerp(a, b, t);
            const Point bc = Point::lerp(b, cc, t);
            const Point m = Point::lerp(ab, bc, t);
            return Cubic{m, bc, cc, c.p3};
        };
        auto splitLeft = [](const Cubic& c, double t) {
            const Point a = Point::lerp(c.p0, c.p1, t);
            const Point b = Point::lerp(c.p1, c.p2, t);
            const Point cc = Point::lerp(c.p2, c.p3, t);
            const Point ab = Point::lerp(a, b, t);
            const Point bc = Point::lerp(b, cc, t);
            const Point m = Point::lerp(ab, bc, t);
            return Cubic{c.p0, a, ab, m};
        };
        // Skipping the split at either end of the range keeps the original end point unchanged, so
        // an uncut end still meets its neighbour exactly.
        Cubic right = t0 > 0 ? splitRight(*this, t0) : *this;
        if (t1 >= 1) {
            return right;
        }
        // The right part has its own 0 to 1 range, so t1 must be mapped into it. For t0 = 0.25 and
        // t1 = 0.75 that is 0.5 / 0.75, about 0.667.
        const double local = t0 >= 1 ? 0 : (t1 - t0) / (1 - t0);
        return splitLeft(right, local);
    }

    // Parameters in (0, 1) where the curve turns in x or y, for tight bounds.
    void extrema(std::vector<double>& out) const {
        // Handles one coordinate and adds up to two roots. They are not limited to the curve's
        // range here, so the caller has to drop those outside it, as bounds does.
        auto solve = [&out](double a0, double a1, double a2, double a3) {
            // Derivative of the 1-D cubic: 3(at² + bt + c).
            const double a = -a0 + 3 * a1 - 3 * a2 + a3;
            const double b = 2 * (a0 - 2 * a1 + a2);
            const double c = a1 - a0;
            // Without a square term the quadratic formula would divide by zero, so the linear
            // equation is solved instead. Values 0, 1, 1, 0 give a = 0, b = -2, c = 1 and the turn
            // at t = 0.5.
            if (std::fabs(a) < 1e-12) {
                if (std::fabs(b) > 1e-12) {
                    out.push_back(-c / b);
                }
                return;
            }
            const double disc = b * b - 4 * a * c;
            if (disc < 0) {
                return;
            }
            const double root = std::sqrt(disc);
            out.push_back((-b + root) / (2 * a));
            out.push_back((-b - root) / (2 * a));
        };
        solve(p0.x, p1.x, p2.x, p3.x);
        solve(p0.y, p1.y, p2.y, p3.y);
    }
};

// Flattens a cubic into points (excluding its start) so that no chord strays further than
// tolerance from the curve.
void flattenCubic(const Cubic& c, double tolerance, std::vector<Point>& out) {
    // Bound on the second difference gives a safe subdivision count (Wang's formula).
    const double ddx =
        std::max(std::fabs(c.p0.x - 2 * c.p1.x + c.p2.x), std::fabs(c.p1.x - 2 * c.p2.x + c.p3.x));
    const double ddy =
        std::max(std::fabs(c.p0.y - 2 * c.p1.y + c.p2.y), std::fabs(c.p1.y - 2 * c.p2.y + c.p3.y));
    const double dd = std::hypot(ddx, ddy);
    // The factor 0.75 is the formula's 3 * 2 / 8 for a cubic. A second difference of 100 with a
    // tolerance of 0.05 gives sqrt(1500), about 38.7, so 39 chords. The floor on the tolerance
    // avoids a division by zero.
    int n = static_cast<int>(std::ceil(std::sqrt(dd * 0.75 / std::max(tolerance, 1e-6))));
    // A straight curve with evenly spaced control points yields 0, yet needs one chord to reach
    // its end. The upper limit caps the number of points and takes precedence over the tolerance
    // on huge curves.
    n = std::clamp(n, 1, 4096);
    for (int i = 1; i <= n; ++i) {
        out.push_back(c.at(static_cast<double>(i) / n));
    }
}

// One measurable part of an outline: a line or a cubic, with the subpath it belongs to.
struct Segment {
    bool isCurve = false;
    Cubic cubic;  // for lines only p0 and p3 are used
    int subpath = 0;
    // Marks the line that a close draws back to the start. trimmed turns it into a close again
    // when the whole subpath survives.
    bool closing = false;
    double length = 0;
    // For curves: cumulative arc length at evenly spaced parameters, to map length to t.
    std::vector<double> table;
};

constexpr int kTableSteps = 64;

// Adds up 256 short chords, four for each table step, and notes the running total after each step.
// Entry 0 stays 0 and the last entry equals the returned length; parameterAtLength relies on both.
double cubicLengthTable(const Cubic& c, std::vector<double>& table) {
    table.assign(kTableSteps + 1, 0.0);
    Point previous = c.p0;
    double total = 0;
    for (int i = 1; i <= kTableSteps; ++i) {
        // Each step is flattened finely so that the table stays accurate on tight curves.
        const double t0 = static_cast<double>(i - 1) / kTableSteps;
        const double t1 = static_cast<double>(i) / kTableSteps;
        for (int k = 1; k <= 4; ++k) {
            const Point p = c.at(t0 + (t1 - t0) * k / 4);
            total += previous.distanceTo(p);
            previous = p;
        }
        table[i] = total;
    }
    return total;
}

// Inverts the length table: finds the first entry that reaches the length, then interpolates
// linearly within that step. A length halfway between entries 15 and 16 gives 15.5 / 64, about
// 0.242. Only curves fill the table; trimmed cuts lines by plain proportion.
double parameterAtLength(const Segment& s, double length) {
    if (length <= 0) {
        return 0;
    }
    if (length >= s.length) {
        return 1;
    }
    const auto it = std::lower_bound(s.table.begin(), s.table.end(), length);
    const auto index = static_cast<int>(it - s.table.begin());
    if (index <= 0) {
        return 0;
    }
    const double before = s.table[index - 1];
    const double after = s.table[index];
    const double fraction = after > before ? (length - before) / (after - before) : 0;
    return (index - 1 + fraction) / kTableSteps;
}

// Segments are held as indices because they stay valid when the shared segment vector grows and
// moves its contents.
struct Subpath {
    Point start;
    bool closed = false;
    std::vector<int> segments;
};

// Gives each drawn element a start, taken from the end of the one before, and a length, in drawing
// order. A line or curve needs an entry in subpaths already; the drawing calls see to that by
// making the first element of a path a move. A subpath of just a move gets an entry without
// segments.
void collectSegments(const std::vector<Path::Element>& elements,
                     std::vector<Segment>& segments,
                     std::vector<Subpath>& subpaths) {
    Point current;
    Point start;
    bool open = false;
    for (const Path::Element& e : elements) {
        switch (e.verb) {
            case Path::Verb::moveTo:
                current = start = e.points[0];
                subpaths.push_back({start, false, {}});
                open = true;
                break;
            case Path::Verb::lineTo: {
                Segment s;
                s.cubic = {current, current, e.points[0], e.points[0]};
                s.subpath = static_cast<int>(subpaths.size()) - 1;
                s.length = current.distanceTo(e.points[0]);
                subpaths.back().segments.push_back(static_cast<int>(segments.size()));
                segments.push_back(std::move(s));
                current = e.points[0];
                break;
            }
            case Path::Verb::cubicTo: {
                Segment s;
                s.isCurve = true;
                s.cubic = {current, e.points[0], e.points[1], e.points[2]};
                s.subpath = static_cast<int>(subpaths.size()) - 1;
                s.length = cubicLengthTable(s.cubic, s.table);
                subpaths.back().segments.push_back(static_cast<int>(segments.size()));
                segments.push_back(std::move(s));
                current = e.points[2];
                break;
            }
            case Path::Verb::close: {
                if (!open) {
                    break;
                }
                // The closing line is recorded even when its length is zero, as after an ellipse,
                // so that trimmed knows where to put the close back.
                Segment s;
                s.cubic = {current, current, start, start};
                s.subpath = static_cast<int>(subpaths.size()) - 1;
                s.closing = true;
                s.length = current.distanceTo(start);
                subpaths.back().segments.push_back(static_cast<int>(segments.size()));
                subpaths.back().closed = true;
                segments.push_back(std::move(s));
                current = start;
                open = false;
                break;
            }
        }
    }
}

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius) {
    return roundedRect(r, CornerRadii::uniform(radius));
}

Path Path::roundedRect(const Rect& r, const CornerRadii& radii) {
    Path p;
    p.addRoundedRect(r, radii);
    return p;
}

Path Path::roundedRect(const Rect& r, RectCorner corners, double radius) {
    return roundedRect(r, CornerRadii::corners(corners, radius));
}

Path Path::ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path Path::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Path p;
    p.addArc(center, radius, startAngle, endAngle, clockwise);
    return p;
}

// Gives a line or curve a point to start from before it is appended. The argument matters only
// while the path has no current point: a first lineTo(p) then becomes a move to p and a line of no
// length.
void Path::ensureStart(Point p) {
    if (!hasCurrentPoint_) {
        moveTo(p);
    } else if (!elements_.empty() && elements_.back().verb == Verb::close) {
        // Drawing on after a close starts a new subpath where the closed one began.
        moveTo(subpathStart_);
    }
}

void Path::moveTo(Point p) {
    // Consecutive moves keep only the last, as a move draws nothing.
    if (!elements_.empty() && elements_.back().verb == Verb::moveTo) {
        elements_.back().points[0] = p;
    } else {
        elements_.push_back({Verb::moveTo, {p, {}, {}}});
    }
    // Both currentPoint and ensureStart read this after a close, so it must follow each move,
    // including one that overwrites the move before it.
    subpathStart_ = p;
    hasCurrentPoint_ = true;
}

void Path::lineTo(Point p) {
    ensureStart(p);
    elements_.push_back({Verb::lineTo, {p, {}, {}}});
}

void Path::quadCurveTo(Point control, Point end) {
    // Read before ensureStart adds anything. After a close this is the start of the closed
    // subpath, the same point ensureStart then moves to, so the control points below are computed
    // from the true start.
    const std::optional<Point> from = currentPoint();
    const Point start = from.value_or(control);
    ensureStart(start);
    // The cubic with the same curve: control points two thirds of the way to the quad's control.
    const Point c1 = start + (control - start) * (2.0 / 3);
    // From (0, 0) with control (3, 3) to (6, 0), the cubic's control points become (2, 2) and (4,
    // 2).
    const Point c2 = end + (control - end) * (2.0 / 3);
    elements_.push_back({Verb::cubicTo, {c1, c2, end}});
}

void Path::curveTo(Point control1, Point control2, Point end) {
    ensureStart(control1);
    elements_.push_back({Verb::cubicTo, {control1, control2, end}});
}

// Normalises the sweep to a positive angle, links the arc to what is already drawn, then follows
// the circle in equal cubics of about a quarter turn at most. The direction of travel returns only
// as the sign of step.
void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    radius = std::fabs(radius);
    double sweep = clockwise ? endAngle - startAngle : startAngle - endAngle;
    if (std::isnan(sweep)) {
        return;
    }
    // Reduce to one turn in the chosen direction; an exact multiple of a turn (other than zero)
    // stays a whole circle.
    if (sweep > kTwoPi) {
        sweep = kTwoPi;
    } else if (sweep < 0) {
        // A negative sweep means the end lies behind the start, so the arc goes round the other
        // way to reach it. Clockwise from 3*pi/2 to 0 is -3*pi/2, which becomes pi/2.
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep < 0) {
            sweep += kTwoPi;
        }
    }
    const double direction = clockwise ? 1 : -1;
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (hasCurrentPoint_) {
        const std::optional<Point> current = currentPoint();
        // The joining line is left out when the path already stands at the arc's start, apart from
        // rounding, as it would only add a segment of practically no length.
        if (!current || !nearlyEqual(*current, start, 1e-12)) {
            lineTo(start);
        }
    } else {
        moveTo(start);
    }
    // Tested after the start point has been added, so an arc without extent still moves or draws a
    // line to its start.
    if (sweep == 0 || radius == 0) {
        return;
    }
    // Rounding can push an exact number of quarters slightly over, and ceil would then add a
    // needless piece. The small subtraction keeps a whole turn at 4 curves.
    const int arcs = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2) - 1e-9)));
    const double step = direction * sweep / arcs;
    // Handle length, relative to the radius, for an arc of this step. A quarter turn gives 4/3 *
    // tan(pi/8), about 0.5523, the same value as kQuarterArcHandle.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = startAngle;
    for (int i = 0; i < arcs; ++i) {
        const double next = angle + step;
        const double c0 = std::cos(angle), s0 = std::sin(angle);
        const double c1 = std::cos(next), s1 = std::sin(next);
        const Point p0{center.x + radius * c0, center.y + radius * s0};
        const Point p3{center.x + radius * c1, center.y + radius * s1};
        // The handles lie on the tangents at both ends. For a counter-clockwise arc step and k are
        // negative, so the same expressions point the other way.
        const Point h1{p0.x - k * radius * s0, p0.y + k * radius * c0};
        const Point h2{p3.x + k * radius * s1, p3.y - k * radius * c1};
        elements_.push_back({Verb::cubicTo, {h1, h2, p3}});
        angle = next;
    }
}

// Closing an empty or just closed path does nothing, so no two closes follow each other.
// hasCurrentPoint_ stays set, which lets ensureStart begin the next subpath.
void Path::close() {
    if (!hasCurrentPoint_ || elements_.empty() || elements_.back().verb == Verb::close) {
        return;
    }
    elements_.push_back({Verb::close, {}});
    // After a close the current point is the subpath's start, as on every platform path.
}

void Path::addRect(const Rect& rIn) {
    if (rIn.isNull()) {
        return;
    }
    const Rect r = rIn.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    // The left side is left to the close, which makes the start corner a proper join instead of
    // two loose line ends.
    close();
}

void Path::addRoundedRect(const Rect& rIn, const CornerRadii& radiiIn) {
    if (rIn.isNull()) {
        return;
    }
    const Rect r = rIn.standardized();
    const CornerRadii radii = radiiIn.clampedTo(r.size);
    // Without any rounding the outline gets exactly the elements addRect would give it.
    if (radii.isZero()) {
        addRect(r);
        return;
    }
    const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    const double k = kQuarterArcHandle;
    moveTo({x0 + radii.topLeft, y0});
    lineTo({x1 - radii.topRight, y0});
    // A square corner needs no curve, because the line before it already ends in the corner. With
    // a radius of 10 the curve begins 10 before the corner and its first handle reaches about 5.52
    // further along the side.
    if (radii.topRight > 0) {
        const double q = radii.topRight;
        curveTo({x1 - q + q * k, y0}, {x1, y0 + q - q * k}, {x1, y0 + q});
    }
    lineTo({x1, y1 - radii.bottomRight});
    if (radii.bottomRight > 0) {
        const double q = radii.bottomRight;
        curveTo({x1, y1 - q + q * k}, {x1 - q + q * k, y1}, {x1 - q, y1});
    }
    lineTo({x0 + radii.bottomLeft, y1});
    if (radii.bottomLeft > 0) {
        const double q = radii.bottomLeft;
        curveTo({x0 + q - q * k, y1}, {x0, y1 - q + q * k}, {x0, y1 - q});
    }
    lineTo({x0, y0 + radii.topLeft});
    if (radii.topLeft > 0) {
        const double q = radii.topLeft;
        curveTo({x0, y0 + q - q * k}, {x0 + q - q * k, y0}, {x0 + q, y0});
    }
    close();
}

void Path::addEllipse(const Rect& rIn) {
    if (rIn.isNull()) {
        return;
    }
    const Rect r = rIn.standardized();
    const double cx = r.midX(), cy = r.midY();
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double kx = rx * kQuarterArcHandle, ky = ry * kQuarterArcHandle;
    // One cubic per quarter. The last one ends on this very point, so the close adds a line of no
    // length.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    close();
}

// Replays the elements through the drawing calls instead of copying them, so subpathStart_ and
// hasCurrentPoint_ stay correct and a trailing move here is replaced by the other path's first
// move.
void Path::addPath(const Path& other) {
    for (const Element& e : other.elements_) {
        switch (e.verb) {
            case Verb::moveTo:
                moveTo(e.points[0]);
                break;
            case Verb::lineTo:
                lineTo(e.points[0]);
                break;
            case Verb::cubicTo:
                curveTo(e.points[0], e.points[1], e.points[2]);
                break;
            case Verb::close:
                close();
                break;
        }
    }
}

std::optional<Point> Path::currentPoint() const {
    if (!hasCurrentPoint_ || elements_.empty()) {
        return std::nullopt;
    }
    const Element& last = elements_.back();
    switch (last.verb) {
        case Verb::moveTo:
        case Verb::lineTo:
            return last.points[0];
        case Verb::cubicTo:
            return last.points[2];
        case Verb::close:
            return subpathStart_;
    }
    return std::nullopt;
}

Rect Path::bounds() const {
    if (elements_.empty()) {
        return Rect::null();
    }
    // Inverted infinite limits let the first included point set all four sides.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto include = [&](Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    Point current;
    std::vector<double> ts;
    for (const Element& e : elements_) {
        switch (e.verb) {
            case Verb::moveTo:
            case Verb::lineTo:
                current = e.points[0];
                include(current);
                break;
            case Verb::cubicTo: {
                const Cubic c{current, e.points[0], e.points[1], e.points[2]};
                ts.clear();
                c.extrema(ts);
                for (double t : ts) {
                    // Other roots lie on the curve's extension beyond its ends. With y values 0,
                    // 1, 1, 0 the root 0.5 gives a y of 0.75, so the box ends there and not at the
                    // control points.
                    if (t > 0 && t < 1) {
                        include(c.at(t));
                    }
                }
                current = e.points[2];
                include(current);
                break;
            }
            // The closing line runs between two points already included, so it cannot widen the
            // box.
            case Verb::close:
                break;
        }
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Path::Polyline> Path::flattened(double tolerance) const {
    std::vector<Polyline> result;
    Point current;
    for (const Element& e : elements_) {
        switch (e.verb) {
            case Verb::moveTo:
                result.push_back({{e.points[0]}, false});
                current = e.points[0];
                break;
            case Verb::lineTo:
                // Drawing on after a close needs a polyline of its own. It starts at current,
                // which the close case has set back to the first point of the closed one.
                if (result.empty() || result.back().closed) {
                    result.push_back({{current}, false});
                }
                result.back().points.push_back(e.points[0]);
                current = e.points[0];
                break;
            case Verb::cubicTo:
                if (result.empty() || result.back().closed) {
                    result.push_back({{current}, false});
                }
                flattenCubic({current, e.points[0], e.points[1], e.points[2]}, tolerance,
                             result.back().points);
                current = e.points[2];
                break;
            case Verb::close:
                if (!result.empty() && !result.back().closed) {
                    result.back().closed = true;
                    current = result.back().points.front();
                }
                break;
        }
    }
    return result;
}

// Casts a ray from p towards positive x and counts the edges it meets, over all subpaths together.
bool Path::contains(Point p, FillRule rule) const {
    int winding = 0;
    int crossings = 0;
    for (const Polyline& line : flattened(0.05)) {
        const std::vector<Point>& pts = line.points;
        const size_t n = pts.size();
        if (n < 2) {
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            const Point a = pts[i];
            // Wrapping round to the first point supplies the missing edge of an open polyline.
            // Where the last point already repeats the first, the edge has no height and is not
            // counted.
            const Point b = pts[(i + 1) % n];
            // Upward and downward edges count with opposite signs; each edge is half open in y
            // so a vertex is counted once.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                // The strict comparison gives each border to one side. For a square from 0 to 10,
                // the point (0, 0) is inside and (10, 10) is outside.
                if (x > p.x) {
                    winding += b.y > a.y ? 1 : -1;
                    ++crossings;
                }
            }
        }
    }
    // At the centre of two nested squares drawn the same way both counts are 2: inside by nonZero,
    // outside by evenOdd.
    return rule == FillRule::nonZero ? winding != 0 : (crossings % 2) == 1;
}

double Path::length() const {
    std::vector<Segment> segments;
    std::vector<Subpath> subpaths;
    collectSegments(elements_, segments, subpaths);
    double total = 0;
    for (const Segment& s : segments) {
        total += s.length;
    }
    return total;
}

// An affine map of a cubic's control points yields the mapped curve, so nothing has to be
// flattened.
Path Path::transformed(const AffineTransform& t) const {
    Path result = *this;
    for (Element& e : result.elements_) {
        for (Point& point : e.points) {
            point = t.apply(point);
        }
    }
    // Without this, drawing after a final close would resume at the untransformed start.
    result.subpathStart_ = t.apply(subpathStart_);
    return result;
}

Path Path::trimmed(double start, double end) const {
    // clamp lets NaN through and the comparisons below would all fail on it, so it becomes 0
    // first.
    start = std::clamp(std::isnan(start) ? 0.0 : start, 0.0, 1.0);
    end = std::clamp(std::isnan(end) ? 0.0 : end, 0.0, 1.0);
    Path result;
    if (start >= end) {
        return result;
    }
    std::vector<Segment> segments;
    std::vector<Subpath> subpaths;
    collectSegments(elements_, segments, subpaths);
    double total = 0;
    for (const Segment& s : segments) {
        total += s.length;
    }
    // A path without length has no fractions to cut at: it is returned for the full range and
    // dropped for a partial one.
    if (total <= 0) {
        return start <= 0 && end >= 1 ? *this : result;
    }
    if (start <= 0 && end >= 1) {
        return *this;
    }
    // From here on positions are distances along the whole path. With subpaths of 100 and 300, the
    // range 0.5 to 1 becomes 200 to 400: the first is skipped and the second is cut from 100 to
    // 300 of its own length.
    const double from = start * total;
    const double to = end * total;

    double offset = 0;
    for (const Subpath& sub : subpaths) {
        double subLength = 0;
        for (int index : sub.segments) {
            subLength += segments[index].length;
        }
        const double subStart = offset;
        const double subEnd = offset + subLength;
        offset = subEnd;
        // offset has already moved on, so skipping keeps later subpaths in place. A subpath of no
        // length passes only when it lies strictly inside the range.
        if (subEnd <= from || subStart >= to || sub.segments.empty()) {
            continue;
        }
        const bool whole = subStart >= from && subEnd <= to;
        bool started = false;
        double position = subStart;
        for (int index : sub.segments) {
            const Segment& s = segments[index];
            const double s0 = position;
            const double s1 = position + s.length;
            position = s1;
            // The part to keep, measured from the segment's own start. For a segment outside the
            // range b does not exceed a.
            const double a = std::max(from, s0) - s0;
            const double b = std::min(to, s1) - s0;
            // A part of no length would still draw a cap; only a whole subpath keeps its
            // zero-length segments.
            if (s.length > 0 ? b <= a : !whole) {
                continue;
            }
            if (s.isCurve) {
                // Equal steps in t are not equal distances on a curve, so both ends go through the
                // length table.
                const double t0 = parameterAtLength(s, a);
                const double t1 = parameterAtLength(s, b);
                const Cubic part = s.cubic.segment(t0, t1);
                if (!started) {
                    result.moveTo(part.p0);
                    started = true;
                }
                result.curveTo(part.p1, part.p2, part.p3);
            } else {
                const double t0 = s.length > 0 ? a / s.length : 0;
                const double t1 = s.length > 0 ? b / s.length : 1;
                const Point p0 = Point::lerp(s.cubic.p0, s.cubic.p3, t0);
                const Point p1 = Point::lerp(s.cubic.p0, s.cubic.p3, t1);
                if (!started) {
                    result.moveTo(p0);
                    started = true;
                }
                // In a cut subpath the closing side is drawn as an ordinary line, since a close
                // would lead back to the new start instead of the old one.
                if (whole && s.closing) {
                    result.close();
                } else {
                    result.lineTo(p1);
                }
            }
        }
    }
    return result;
}

}  // namespace gfx
