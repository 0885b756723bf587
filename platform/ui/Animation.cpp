/*
 * Works out what an animation shows at a given moment and writes it into a presentation layer.
 * Each apply turns local time into progress through progressAt, which handles repeats, reversal,
 * fill and the timing curve; without a progress the layer is left alone. Basic and keyframe
 * animations then mix values with interpolate and set them by key path, a group passes a rescaled
 * time to its children, and a transition stores its state on the layer. Basic animations read the
 * layer's current value before writing, so the order in which animations are applied to one layer
 * matters.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/Clock.h"
#include "platform/ui/Layer.h"
#include "platform/ui/internal/TransformParts.h"

namespace ui {

double currentMediaTime() {
    return foundation::nowSeconds();
}

namespace {

// Does not clamp t, so a timing curve that overshoots carries the value past b, or before a when t
// is negative.
template <typename T>
T lerp(const T& a, const T& b, double t) {
    return a + (b - a) * t;
}

// Transforms made of translation, rotation and scale move part by part, the rotation the short way
// round, so that a quarter turn stays a turn (entry-wise mixing would shrink it half way); others
// mix entry by entry.
gfx::AffineTransform lerpTransform(const gfx::AffineTransform& a, const gfx::AffineTransform& b, double t) {
    using internal::TransformParts;
    const TransformParts pa = TransformParts::of(a);
    const TransformParts pb = TransformParts::of(b);
    // The parts can stand in for a matrix only if composing them gives it back; a skewed matrix
    // fails this test and is mixed entry by entry below.
    if (gfx::nearlyEqual(pa.compose(), a, 1e-9) && gfx::nearlyEqual(pb.compose(), b, 1e-9)) {
        // The remainder brings the difference into -pi to pi. From 170 to -170 degrees the raw
        // difference is -340, which becomes a turn of +20.
        double turn = std::remainder(pb.rotation - pa.rotation, 2 * std::numbers::pi);
        TransformParts mixed;
        mixed.translateX = lerp(pa.translateX, pb.translateX, t);
        mixed.translateY = lerp(pa.translateY, pb.translateY, t);
        mixed.rotation = pa.rotation + turn * t;
        mixed.scaleX = lerp(pa.scaleX, pb.scaleX, t);
        mixed.scaleY = lerp(pa.scaleY, pb.scaleY, t);
        // Returns b itself at the end, because composing the mixed parts could differ from it by
        // rounding. A t above 1 gives b as well.
        return t >= 1 ? b : mixed.compose();
    }
    return {lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
            lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

// Mixes two paths point by point, which needs the same verbs in the same order. Otherwise it
// returns nullopt and interpolate switches from one path to the other instead.
std::optional<gfx::Path> lerpPath(const gfx::Path& a, const gfx::Path& b, double t) {
    const auto& ea = a.elements();
    const auto& eb = b.elements();
    if (ea.size() != eb.size()) {
        return std::nullopt;
    }
    gfx::Path out;
    for (std::size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].verb != eb[i].verb) {
            return std::nullopt;
        }
        const auto p = [&](int k) { return gfx::Point::lerp(ea[i].points[k], eb[i].points[k], t); };
        switch (ea[i].verb) {
            case gfx::Path::Verb::moveTo:
                out.moveTo(p(0));
                break;
            case gfx::Path::Verb::lineTo:
                out.lineTo(p(0));
                break;
            case gfx::Path::Verb::cubicTo:
                out.curveTo(p(0), p(1), p(2));
                break;
            case gfx::Path::Verb::close:
                out.close();
                break;
        }
    }
    return out;
}

// True only for a longer path that continues with a dot: "bounds.size" starts with "bounds", but
// "boundsExtra" and "bounds" itself do not. Comparing the sizes first keeps the index of the dot
// in range.
bool startsWithPath(std::string_view path, std::string_view prefix) {
    return path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix &&
           path[prefix.size()] == '.';
}

}  // namespace

// Values that cannot be mixed, here those of different types, keep a until t reaches 1 and then
// become b.
AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    if (a.index() != b.index()) {
        return t < 1 ? a : b;
    }
    return std::visit(
        [&](const auto& x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            // The index check above guarantees that b holds the same alternative, so this get does
            // not throw.
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, double>) {
                return lerp(x, y, t);
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                return gfx::Point::lerp(x, y, t);
            } else if constexpr (std::is_same_v<T, gfx::Size>) {
                return gfx::Size{lerp(x.width, y.width, t), lerp(x.height, y.height, t)};
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                return gfx::Rect(lerp(x.x(), y.x(), t), lerp(x.y(), y.y(), t), lerp(x.width(), y.width(), t),
                                 lerp(x.height(), y.height(), t));
            } else if constexpr (std::is_same_v<T, gfx::Color>) {
                return gfx::Color::lerp(x, y, t);
            } else if constexpr (std::is_same_v<T, gfx::AffineTransform>) {
                return lerpTransform(x, y, t);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                // Lists are mixed element by element, so lists of different lengths have no
                // pairing and step at the end.
                if (x.size() != y.size()) {
                    return t < 1 ? x : y;
                }
                std::vector<double> out(x.size());
                for (std::size_t i = 0; i < x.size(); ++i) {
                    out[i] = lerp(x[i], y[i], t);
                }
                return out;
            } else if constexpr (std::is_same_v<T, std::vector<gfx::Color>>) {
                if (x.size() != y.size()) {
                    return t < 1 ? x : y;
                }
                std::vector<gfx::Color> out(x.size());
                for (std::size_t i = 0; i < x.size(); ++i) {
                    out[i] = gfx::Color::lerp(x[i], y[i], t);
                }
                return out;
            } else if constexpr (std::is_same_v<T, gfx::Path>) {
                if (auto mixed = lerpPath(x, y, t)) {
                    return *mixed;
                }
                return t < 1 ? x : y;
            } else {
                // Types without a mixing rule hold their first value for the whole pass and jump
                // to b at t = 1.
                return t < 1 ? AnimationValue(x) : b;
            }
        },
        a);
}

bool valuesEqual(const AnimationValue& a, const AnimationValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, gfx::Image>) {
                // Images are compared by shared bitmap, scale and orientation, so this code
                // compares no pixels.
                return x.sharesBitmapWith(y) && x.scale() == y.scale() && x.orientation() == y.orientation();
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else {
                return x == y;
            }
        },
        a);
}

// Used to resolve a "by" amount. When the types differ or have no sum, the result is b alone, not
// a.
AnimationValue addValues(const AnimationValue& a, const AnimationValue& b) {
    if (a.index() != b.index()) {
        return b;
    }
    return std::visit(
        [&](const auto& x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, double>) {
                return x + y;
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                return x + y;
            } else if constexpr (std::is_same_v<T, gfx::Size>) {
                return gfx::Size{x.width + y.width, x.height + y.height};
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                return gfx::Rect(x.x() + y.x(), x.y() + y.y(), x.width() + y.width(),
                                 x.height() + y.height());
            } else if constexpr (std::is_same_v<T, gfx::Color>) {
                // Components are not clamped, so a negated colour can be added to subtract it.
                return gfx::Color{x.red + y.red, x.green + y.green, x.blue + y.blue, x.alpha + y.alpha};
            } else {
                return b;
            }
        },
        a);
}

namespace {

// Lets BasicAnimation find its start as "to" minus "by". Types without a negative come back
// unchanged, and addValues then returns them as they are.
AnimationValue negated(const AnimationValue& v) {
    return std::visit(
        [&](const auto& x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, double>) {
                return -x;
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                return -x;
            } else if constexpr (std::is_same_v<T, gfx::Size>) {
                return gfx::Size{-x.width, -x.height};
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                return gfx::Rect(-x.x(), -x.y(), -x.width(), -x.height());
            } else if constexpr (std::is_same_v<T, gfx::Color>) {
                return gfx::Color{-x.red, -x.green, -x.blue, -x.alpha};
            } else {
                return x;
            }
        },
        v);
}

}  // namespace

// ---- timing functions

TimingFunction TimingFunction::cubicBezier(double x1, double y1, double x2, double y2) {
    TimingFunction f;
    f.kind_ = Kind::bezier;
    // Holding both x controls within 0 to 1 keeps x(s) from running backwards, so each t has one
    // answer for evaluate to find. The y controls stay free, which lets a curve overshoot.
    f.x1_ = std::clamp(x1, 0.0, 1.0);
    f.y1_ = y1;
    f.x2_ = std::clamp(x2, 0.0, 1.0);
    f.y2_ = y2;
    return f;
}

TimingFunction TimingFunction::spring(double dampingRatio, double initialVelocity) {
    TimingFunction f;
    f.kind_ = Kind::spring;
    // A spring reuses the curve's fields: x1_ holds the damping ratio and y1_ the starting
    // velocity. The lower bound keeps the division by the ratio in evaluate finite; the upper
    // bound makes critical damping the stiffest case.
    f.x1_ = std::clamp(dampingRatio, 0.05, 1.0);
    f.y1_ = initialVelocity;
    return f;
}

double TimingFunction::evaluate(double t) const {
    // Both ends are exact whatever the curve, which also removes the small remainder a spring
    // still has at t = 1.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    if (kind_ == Kind::spring) {
        // A damped oscillator whose envelope has fallen to a thousandth by the end of the pass.
        const double zeta = x1_;
        // The envelope is exp(-zeta * omega * t), and this omega makes it exp(-ln 1000) = 0.001 at
        // t = 1 for any ratio. A ratio of 0.5 gives an omega of about 13.8.
        const double omega = std::log(1000.0) / zeta;
        const double v0 = y1_;
        // Critical damping needs its own formula, since wd below would be 0 and is a divisor. In
        // both formulas the slope at t = 0 is v0.
        if (zeta >= 1) {
            return 1 - std::exp(-omega * t) * (1 + (omega - v0) * t);
        }
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) *
                       (std::cos(wd * t) + ((zeta * omega - v0) / wd) * std::sin(wd * t));
    }
    if (x1_ == 0 && y1_ == 0 && x2_ == 1 && y2_ == 1) {
        return t;
    }
    // Solve x(s) = t for the curve parameter s, then read y(s).
    const auto bez = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    const auto dbez = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
    };
    // Newton's method from s = t usually needs few steps. With controls (0.42, 0) and (0.58, 1), t
    // = 0.5 solves x(s) = t at once and gives 0.5.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double x = bez(x1_, x2_, s) - t;
        if (std::fabs(x) < 1e-9) {
            return bez(y1_, y2_, s);
        }
        const double dx = dbez(x1_, x2_, s);
        // A nearly flat slope would throw the next step far away, so the search goes over to
        // bisection, as it does when s leaves 0 to 1.
        if (std::fabs(dx) < 1e-9) {
            break;
        }
        s -= x / dx;
        if (s < 0 || s > 1) {
            break;
        }
    }
    // Bisection starts afresh from the whole range and relies on x(s) not decreasing: the root
    // stays between lo and hi while each round halves the gap.
    double lo = 0;
    double hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bez(x1_, x2_, s);
        if (std::fabs(x - t) < 1e-10) {
            break;
        }
        if (x < t) {
            lo = s;
        } else {
            hi = s;
        }
        s = (lo + hi) / 2;
    }
    return bez(y1_, y2_, s);
}

// ---- timing of one animation

double Animation::activeDuration() const {
    // A pass out and back counts as one cycle. A duration of 0.3 with autoreverse and a count of 2
    // lasts 1.2 s.
    const double cycle = duration() * (autoreverses_ ? 2 : 1);
    // A repeat duration overrides the count and may cut a cycle short.
    if (repeatDuration_ > 0) {
        return repeatDuration_;
    }
    // A count of zero or less means one pass; an infinite or huge one becomes kForever.
    const double count = repeatCount_ > 0 ? repeatCount_ : 1;
    if (!std::isfinite(count) || count > 1e12) {
        return kForever;
    }
    return cycle * count;
}

// Returns the eased progress within the current pass, or nullopt when the animation has no effect
// at that time. The active span includes its start but not its end, so at exactly the active
// duration only a forwards fill still gives a value.
std::optional<double> Animation::progressAt(double localTime) const {
    const double active = activeDuration();
    if (localTime < 0) {
        if (fillMode_ == FillMode::backwards || fillMode_ == FillMode::both) {
            return timing_.evaluate(0);
        }
        return std::nullopt;
    }
    if (localTime >= active) {
        if (fillMode_ != FillMode::forwards && fillMode_ != FillMode::both) {
            return std::nullopt;
        }
        // A forwards fill freezes at the end of the active span, which need not be the end of a
        // pass: a count of 2.5 without autoreverse freezes half way.
        localTime = active;
    }
    const double passes = localTime / duration();
    double p;
    if (autoreverses_) {
        // The phase runs from 0 to 2 and its second half is folded back, so 1.25 passes give 0.75.
        // A whole cycle ends at 0, the starting value.
        const double phase = std::fmod(passes, 2.0);
        p = phase <= 1 ? phase : 2 - phase;
    } else {
        const double whole = std::floor(passes);
        p = passes - whole;
        // A whole number of passes has no fraction left and would read as the start. It is taken
        // as the end of the pass just finished, so a filled animation rests on its last value;
        // time 0 still gives 0.
        if (p < 1e-12 && passes > 0) {
            p = 1;
        }
    }
    return timing_.evaluate(std::clamp(p, 0.0, 1.0));
}

void Animation::notifyDidStart() const {
    // The lock keeps the delegate alive during the call and skips one that is gone. The delegate
    // hears the event before the handler does.
    if (auto d = delegate_.lock()) {
        d->animationDidStart(*this);
    }
    if (didStart_) {
        // Calls a copy, so a handler that replaces didStart_ does not destroy the callable while
        // it is running.
        auto handler = didStart_;
        handler();
    }
}

void Animation::notifyDidStop(bool finished) const {
    if (auto d = delegate_.lock()) {
        d->animationDidStop(*this, finished);
    }
    if (didStop_) {
        auto handler = didStop_;
        handler(finished);
    }
}

// ---- basic

void BasicAnimation::apply(double localTime, Layer& presentation) const {
    const std::optional<double> p = progressAt(localTime);
    if (!p) {
        return;
    }
    // Reads the presentation layer, so a missing end value starts from what earlier animations
    // have already put there. A key path without a value leaves the layer alone.
    const std::optional<AnimationValue> current = presentation.valueForKeyPath(keyPath_);
    if (!current) {
        return;
    }
    AnimationValue from;
    AnimationValue to;
    // When all three are set, "by" is ignored.
    if (from_ && to_) {
        from = *from_;
        to = *to_;
    } else if (from_ && by_) {
        from = *from_;
        to = addValues(from, *by_);
    } else if (to_ && by_) {
        to = *to_;
        // With "to" 10 and "by" 4 the animation starts at 6.
        from = addValues(to, negated(*by_));
    } else if (from_) {
        from = *from_;
        to = *current;
    } else if (to_) {
        from = *current;
        to = *to_;
    } else if (by_) {
        from = *current;
        // With only "by", a current value of 5 and a "by" of 3 run from 5 to 8.
        to = addValues(*current, *by_);
    } else {
        return;
    }
    presentation.setValueForKeyPath(keyPath_, interpolate(from, to, *p));
}

bool BasicAnimation::affectsKeyPath(std::string_view keyPath) const {
    // Matches in both directions: animating "position" changes "position.x", and animating
    // "position.x" changes "position".
    return keyPath_ == keyPath || startsWithPath(keyPath, keyPath_) || startsWithPath(keyPath_, keyPath);
}

// ---- keyframes

std::optional<AnimationValue> KeyframeAnimation::valueAt(double progress) const {
    // Progress is clamped here, so an overshooting timing curve stops at the first or last
    // keyframe.
    progress = std::clamp(progress, 0.0, 1.0);
    // A non-empty path takes precedence over values_ and moves at even speed along its length,
    // without using key times.
    if (path_ && !path_->isEmpty()) {
        const auto lines = path_->flattened(0.05);
        std::vector<gfx::Point> points;
        for (const auto& line : lines) {
            // All subpaths join into one list of points, so a gap between two of them is crossed
            // in a straight line and counts towards the length.
            points.insert(points.end(), line.points.begin(), line.points.end());
            if (line.closed && !line.points.empty()) {
                points.push_back(line.points.front());
            }
        }
        if (points.empty()) {
            return std::nullopt;
        }
        double total = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            total += points[i - 1].distanceTo(points[i]);
        }
        // Walks the segments until the remaining distance fits. For (0,0), (3,0), (3,1) the length
        // is 4, so progress 0.5 leaves 2 and lands two thirds along the first segment, at (2,0).
        double target = total * progress;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double seg = points[i - 1].distanceTo(points[i]);
            if (target <= seg && seg > 0) {
                return gfx::Point::lerp(points[i - 1], points[i], target / seg);
            }
            target -= seg;
        }
        // Reached when the points all coincide or rounding leaves a little distance over.
        return points.back();
    }
    const std::size_t n = values_.size();
    if (n == 0) {
        return std::nullopt;
    }
    if (n == 1) {
        return values_.front();
    }
    std::vector<double> times = keyTimes_;
    // Key times are used only if there is one for each value; otherwise they are spaced evenly.
    // Four values get 0, 1/3, 2/3 and 1, but in discrete mode 0, 0.25, 0.5 and 0.75, so that the
    // last one is also shown for a quarter of the time.
    if (times.size() != n) {
        times.resize(n);
        const double segments =
            mode_ == CalculationMode::discrete ? static_cast<double>(n) : static_cast<double>(n - 1);
        for (std::size_t i = 0; i < n; ++i) {
            times[i] = static_cast<double>(i) / segments;
        }
    }
    if (mode_ == CalculationMode::paced) {
        // Key times from the distances between numeric values.
        std::vector<double> distance(n, 0);
        bool numeric = true;
        for (std::size_t i = 1; i < n; ++i) {
            const auto* a = std::get_if<double>(&values_[i - 1]);
            const auto* b = std::get_if<double>(&values_[i]);
            const auto* pa = std::get_if<gfx::Point>(&values_[i - 1]);
            const auto* pb = std::get_if<gfx::Point>(&values_[i]);
            if (a && b) {
                distance[i] = distance[i - 1] + std::fabs(*b - *a);
            } else if (pa && pb) {
                distance[i] = distance[i - 1] + pa->distanceTo(*pb);
            } else {
                numeric = false;
            }
        }
        // Pacing replaces any given key times. Values 0, 10 and 40 have running distances 0, 10
        // and 40 and so times 0, 0.25 and 1. Mixed or non-numeric values, or a total distance of
        // 0, keep the earlier times.
        if (numeric && distance.back() > 0) {
            for (std::size_t i = 0; i < n; ++i) {
                times[i] = distance[i] / distance.back();
            }
        }
    }
    if (mode_ == CalculationMode::discrete) {
        std::size_t index = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Picks the last value whose time has come, which needs ascending key times. The
            // tolerance keeps rounding from delaying a change.
            if (times[i] <= progress + 1e-12) {
                index = i;
            }
        }
        return values_[index];
    }
    if (progress <= times.front()) {
        return values_.front();
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Takes the first segment that reaches the progress. Two equal key times therefore make a
        // jump: the earlier value at that moment, the later one just after it.
        if (progress <= times[i + 1]) {
            const double span = times[i + 1] - times[i];
            double local = span > 0 ? (progress - times[i]) / span : 1;
            // Segment curves act on top of the animation's own timing, already included in
            // progress. Segments beyond the end of the list run linearly.
            if (i < segmentTimings_.size()) {
                local = segmentTimings_[i].evaluate(local);
            }
            return interpolate(values_[i], values_[i + 1], local);
        }
    }
    return values_.back();
}

void KeyframeAnimation::apply(double localTime, Layer& presentation) const {
    const std::optional<double> p = progressAt(localTime);
    if (!p) {
        return;
    }
    if (auto value = valueAt(*p)) {
        presentation.setValueForKeyPath(keyPath_, *value);
    }
}

bool KeyframeAnimation::affectsKeyPath(std::string_view keyPath) const {
    return keyPath_ == keyPath || startsWithPath(keyPath, keyPath_) || startsWithPath(keyPath_, keyPath);
}

// ---- groups

std::shared_ptr<Animation> AnimationGroup::clone() const {
    // Copying the group copies only pointers to the children, so each child is cloned too;
    // otherwise both groups would share them.
    auto copy = std::make_shared<AnimationGroup>(*this);
    for (auto& child : copy->children_) {
        child = child->clone();
    }
    return copy;
}

void AnimationGroup::setAnimations(std::vector<std::shared_ptr<const Animation>> animations) {
    children_.clear();
    for (auto& a : animations) {
        // Drops null entries, because apply and affectsKeyPath use each child without checking it.
        if (a) {
            children_.push_back(std::move(a));
        }
    }
}

void AnimationGroup::apply(double localTime, Layer& presentation) const {
    const std::optional<double> p = progressAt(localTime);
    if (!p) {
        return;
    }
    // Children run on the group's eased, repeated and reversed time. A linear group of 2 s with
    // autoreverse is back at 1 s when its local time is 3, and a child that begins at 0.25 then
    // gets 0.75.
    const double groupTime = *p * duration();
    for (const auto& child : children_) {
        const double childTime = groupTime - child->beginTime();
        // Children are applied in list order, so on a shared key path a later one sees and may
        // replace the earlier result. A child outside its own time follows its own fill mode.
        child->apply(childTime, presentation);
    }
}

bool AnimationGroup::affectsKeyPath(std::string_view keyPath) const {
    return std::any_of(children_.begin(), children_.end(),
                       [&](const auto& child) { return child->affectsKeyPath(keyPath); });
}

// ---- transitions

void Transition::apply(double localTime, Layer& presentation) const {
    const std::optional<double> p = progressAt(localTime);
    if (!p) {
        return;
    }
    // A transition changes no key path. It leaves its progress and kind on the layer, with the
    // enums as plain integers, so their numeric values must agree with the code that reads them.
    Layer::TransitionState state;
    state.progress = *p;
    state.type = static_cast<int>(type_);
    state.subtype = static_cast<int>(subtype_);
    presentation.transition_ = std::move(state);
}

}  // namespace ui
