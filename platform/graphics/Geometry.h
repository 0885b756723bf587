#pragma once

#include <cmath>
#include <limits>

// Plane geometry in points, the unit every view and layer measures in. The y axis points down and
// the origin of a rectangle is its top-left corner. Values are plain doubles and may be copied and
// shared freely between threads.
//
// Rectangles follow the rules the drawing code of the app expects of them:
// - a rectangle may have a negative width or height; minX/maxX/... and the set operations work
//   on its standardized form (origin at the smallest coordinates);
// - the null rectangle (Rect::null()) stands for "no rectangle": what an intersection of disjoint
//   rectangles gives, ignored by a union, and empty;
// - containment of a point is half open: minX <= x < maxX and minY <= y < maxY.
namespace gfx {

// Tolerance for comparing computed geometry, far below a device pixel at any screen scale.
inline constexpr double kGeometryEpsilon = 1e-9;

[[nodiscard]] inline bool nearlyEqual(double a, double b, double epsilon = kGeometryEpsilon) {
    if (a == b) {
        return true;
    }
    return std::fabs(a - b) <= epsilon * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

struct Point {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double k) const { return {x * k, y * k}; }
    constexpr Point operator-() const { return {-x, -y}; }
    [[nodiscard]] double distanceTo(const Point& o) const { return std::hypot(o.x - x, o.y - y); }
    [[nodiscard]] static constexpr Point lerp(const Point& a, const Point& b, double t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
    constexpr Size operator*(double k) const { return {width * k, height * k}; }
    // True when nothing could be drawn into it: a side is zero, negative or not a number.
    [[nodiscard]] constexpr bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

// Insets from each edge of a rectangle, in the platform's order: top, left, bottom, right.
// Negative values grow the rectangle.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    [[nodiscard]] static constexpr EdgeInsets uniform(double v) { return {v, v, v, v}; }
    [[nodiscard]] constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    [[nodiscard]] constexpr double horizontal() const { return left + right; }
    [[nodiscard]] constexpr double vertical() const { return top + bottom; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    [[nodiscard]] static constexpr Rect null() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return Rect(inf, inf, 0, 0);
    }

    [[nodiscard]] constexpr double x() const { return origin.x; }
    [[nodiscard]] constexpr double y() const { return origin.y; }
    [[nodiscard]] constexpr double width() const { return size.width; }
    [[nodiscard]] constexpr double height() const { return size.height; }

    [[nodiscard]] double minX() const { return std::fmin(origin.x, origin.x + size.width); }
    [[nodiscard]] double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    [[nodiscard]] double midX() const { return origin.x + size.width / 2; }
    [[nodiscard]] double minY() const { return std::fmin(origin.y, origin.y + size.height); }
    [[nodiscard]] double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    [[nodiscard]] double midY() const { return origin.y + size.height / 2; }
    [[nodiscard]] Point center() const { return {midX(), midY()}; }

    [[nodiscard]] bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or a side of zero (or not a number): such a rectangle covers no area.
    [[nodiscard]] bool isEmpty() const {
        return isNull() || !(std::fabs(size.width) > 0) || !(std::fabs(size.height) > 0);
    }

    // The same rectangle with a non-negative width and height.
    [[nodiscard]] Rect standardized() const;
    // The smallest rectangle with whole-number edges that contains this one.
    [[nodiscard]] Rect integral() const;

    // Shrinks by dx on the left and right and dy on the top and bottom (negative values grow).
    // A rectangle inset past its own size becomes null.
    [[nodiscard]] Rect insetBy(double dx, double dy) const;
    [[nodiscard]] Rect inset(const EdgeInsets& insets) const;
    [[nodiscard]] Rect offsetBy(double dx, double dy) const;
    [[nodiscard]] Rect unionWith(const Rect& other) const;
    // Null when the rectangles do not meet; rectangles that only touch give a zero-sized result.
    [[nodiscard]] Rect intersection(const Rect& other) const;
    // True when the rectangles share some area (touching edges do not count).
    [[nodiscard]] bool intersects(const Rect& other) const;
    [[nodiscard]] bool contains(const Point& p) const;
    [[nodiscard]] bool contains(const Rect& other) const;
};

[[nodiscard]] inline bool nearlyEqual(const Point& a, const Point& b, double epsilon = kGeometryEpsilon) {
    return nearlyEqual(a.x, b.x, epsilon) && nearlyEqual(a.y, b.y, epsilon);
}
[[nodiscard]] inline bool nearlyEqual(const Size& a, const Size& b, double epsilon = kGeometryEpsilon) {
    return nearlyEqual(a.width, b.width, epsilon) && nearlyEqual(a.height, b.height, epsilon);
}
[[nodiscard]] inline bool nearlyEqual(const Rect& a, const Rect& b, double epsilon = kGeometryEpsilon) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    return nearlyEqual(a.origin, b.origin, epsilon) && nearlyEqual(a.size, b.size, epsilon);
}
[[nodiscard]] inline bool nearlyEqual(const EdgeInsets& a,
                                      const EdgeInsets& b,
                                      double epsilon = kGeometryEpsilon) {
    return nearlyEqual(a.top, b.top, epsilon) && nearlyEqual(a.left, b.left, epsilon) &&
           nearlyEqual(a.bottom, b.bottom, epsilon) && nearlyEqual(a.right, b.right, epsilon);
}

// The corners of a rectangle as bits, with the values the app's code passes for them.
enum class RectCorner : unsigned {
    none = 0,
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    allCorners = 15,
};
constexpr RectCorner operator|(RectCorner a, RectCorner b) {
    return static_cast<RectCorner>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RectCorner operator&(RectCorner a, RectCorner b) {
    return static_cast<RectCorner>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
[[nodiscard]] constexpr bool hasCorner(RectCorner set, RectCorner corner) {
    return (set & corner) != RectCorner::none;
}

// A radius per corner, for rounded rectangles that round only some corners or round them
// differently. Radii larger than half the shorter side are reduced to it when drawn.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;

    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
    [[nodiscard]] static constexpr CornerRadii uniform(double r) { return {r, r, r, r}; }
    [[nodiscard]] static constexpr CornerRadii corners(RectCorner set, double r) {
        return {hasCorner(set, RectCorner::topLeft) ? r : 0, hasCorner(set, RectCorner::topRight) ? r : 0,
                hasCorner(set, RectCorner::bottomLeft) ? r : 0,
                hasCorner(set, RectCorner::bottomRight) ? r : 0};
    }
    [[nodiscard]] constexpr bool isZero() const {
        return topLeft <= 0 && topRight <= 0 && bottomLeft <= 0 && bottomRight <= 0;
    }
    // The radii as drawn in a rectangle of the given size: none negative, none above half the
    // shorter side.
    [[nodiscard]] CornerRadii clampedTo(const Size& size) const;
};

// How content of one size is placed in a rectangle of another (an image in its view, a layer's
// contents), with the platform's names.
enum class ContentMode {
    scaleToFill,      // stretched to the rectangle
    scaleAspectFit,   // scaled to fit inside, centred, aspect kept
    scaleAspectFill,  // scaled to cover, centred, aspect kept (the overflow is cut by the caller)
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// The rectangle the content occupies when placed in bounds by mode. Content with an empty size
// gives the bounds for scaleToFill, scaleAspectFit and scaleAspectFill.
[[nodiscard]] Rect contentModeRect(ContentMode mode, const Size& contentSize, const Rect& bounds);

}  // namespace gfx
