#pragma once

#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"

namespace gfx {

enum class FillRule { nonZero, evenOdd };

// A vector outline in points: subpaths of straight lines and cubic Bézier curves, each open or
// closed. Quadratic curves, arcs, rounded rectangles and ellipses are stored as the cubic curves
// that draw them, so measuring, trimming and hit testing treat every shape alike.
//
// Angles are in radians from the positive x axis; with y pointing down, a clockwise arc runs
// towards increasing angles (0 is at the right, pi/2 at the bottom).
//
// A plain value: copyable, comparable, safe to share between threads once built.
class Path {
public:
    enum class Verb { moveTo, lineTo, cubicTo, close };
    // One step of the outline. moveTo and lineTo use points[0]; cubicTo uses points[0] and
    // points[1] as control points and points[2] as its end; close uses none.
    struct Element {
        Verb verb = Verb::moveTo;
        Point points[3];

        friend bool operator==(const Element&, const Element&) = default;
    };

    Path() = default;
    friend bool operator==(const Path&, const Path&) = default;

    [[nodiscard]] static Path rect(const Rect& r);
    [[nodiscard]] static Path roundedRect(const Rect& r, double radius);
    [[nodiscard]] static Path roundedRect(const Rect& r, const CornerRadii& radii);
    // Rounds only the chosen corners (the others stay square).
    [[nodiscard]] static Path roundedRect(const Rect& r, RectCorner corners, double radius);
    [[nodiscard]] static Path ellipse(const Rect& r);
    [[nodiscard]] static Path arc(Point center,
                                  double radius,
                                  double startAngle,
                                  double endAngle,
                                  bool clockwise);

    void moveTo(Point p);
    // Without a current point a line, curve or arc starts its own subpath at its first point.
    void lineTo(Point p);
    void quadCurveTo(Point control, Point end);
    void curveTo(Point control1, Point control2, Point end);
    // Joins the current point to the arc's start with a line, then follows the circle. A sweep of
    // more than a whole turn draws one whole turn; clockwise from 0 to 2*pi is a full circle.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    // Closed subpaths, clockwise on screen, starting at the top-left corner (after its rounding).
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, const CornerRadii& radii);
    // A closed subpath starting at the right-most point and running clockwise.
    void addEllipse(const Rect& r);
    void addPath(const Path& other);

    [[nodiscard]] bool isEmpty() const { return elements_.empty(); }
    [[nodiscard]] const std::vector<Element>& elements() const { return elements_; }
    [[nodiscard]] std::optional<Point> currentPoint() const;

    // The smallest rectangle holding every point of the outline (control points that lie outside
    // the curves do not count); the null rectangle for an empty path.
    [[nodiscard]] Rect bounds() const;
    // Whether the area the path encloses contains p, every subpath taken as closed.
    [[nodiscard]] bool contains(Point p, FillRule rule = FillRule::nonZero) const;
    // The length along every segment, including the segments that close subpaths.
    [[nodiscard]] double length() const;
    [[nodiscard]] Path transformed(const AffineTransform& t) const;

    // The part of the outline between the fractions start and end of its length (both clamped to
    // 0..1), as a shape layer draws it for its stroke start and stroke end. Nothing when
    // start >= end. A closed subpath that lies wholly inside the range stays closed; a cut one
    // becomes open.
    [[nodiscard]] Path trimmed(double start, double end) const;

    // The outline as polylines within tolerance (points) of the curves, one per subpath, with a
    // flag telling whether it is closed. Used by hit testing, measuring and trimming.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    [[nodiscard]] std::vector<Polyline> flattened(double tolerance = 0.01) const;

private:
    void ensureStart(Point p);

    std::vector<Element> elements_;
    Point subpathStart_;
    bool hasCurrentPoint_ = false;
};

}  // namespace gfx
