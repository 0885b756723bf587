#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

// Keyed layer animations.
//
// An animation describes how one or more properties of a layer (named by key paths such as
// "opacity", "position.x", "transform.rotation.z" or "strokeEnd") vary over time. It never
// changes the layer's model values: Layer::addAnimation attaches a copy, and the layer's
// presentation (what is drawn) is the model with every attached animation applied at the time of
// the current foundation clock. An animation ends when the clock passes its active duration; its
// delegate and stop handler then run from the main run loop, in deadline order with timers, so a
// test that advances a ManualClock sees completions exactly when their time comes.
//
// Timing follows the platform's media timing model: a begin time (absolute clock seconds, 0 for
// "when added"), a duration per pass (0 means 0.25 s), a repeat count or a repeat duration, an
// optional reverse pass, a fill mode saying whether the values hold before the begin and after the
// end, and whether the layer drops the animation once it ends. Main thread only.
namespace ui {

class Layer;
class Animation;

// The clock time animations are timed on: seconds since 1970 on the foundation clock.
[[nodiscard]] double currentMediaTime();

// What an animated property holds. std::monostate stands for "no value" (a layer without
// contents).
using AnimationValue = std::variant<std::monostate,
                                    double,
                                    gfx::Point,
                                    gfx::Size,
                                    gfx::Rect,
                                    gfx::Color,
                                    gfx::AffineTransform,
                                    std::vector<gfx::Color>,
                                    std::vector<double>,
                                    gfx::Path,
                                    gfx::Image>;

// Linear interpolation between two values of the same kind; values that cannot be mixed (images,
// differing kinds, paths of different shape) switch from a to b at the end.
[[nodiscard]] AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
// Equality of values (images are equal when they share a bitmap and its presentation).
[[nodiscard]] bool valuesEqual(const AnimationValue& a, const AnimationValue& b);
// a + b for numbers, points, sizes, rectangles and colours (a "by" value); otherwise b.
[[nodiscard]] AnimationValue addValues(const AnimationValue& a, const AnimationValue& b);

// The pacing of one pass: a cubic Bézier from (0, 0) to (1, 1) through two control points, the
// platform's named curves, or a damped spring (for spring view animations).
class TimingFunction {
public:
    TimingFunction() = default;  // linear
    [[nodiscard]] static TimingFunction linear() { return {}; }
    [[nodiscard]] static TimingFunction easeIn() { return cubicBezier(0.42, 0, 1, 1); }
    [[nodiscard]] static TimingFunction easeOut() { return cubicBezier(0, 0, 0.58, 1); }
    [[nodiscard]] static TimingFunction easeInEaseOut() { return cubicBezier(0.42, 0, 0.58, 1); }
    // The layer system's default curve.
    [[nodiscard]] static TimingFunction defaultCurve() { return cubicBezier(0.25, 0.1, 0.25, 1); }
    [[nodiscard]] static TimingFunction cubicBezier(double x1, double y1, double x2, double y2);
    // A spring that settles at 1 by the end of the pass: dampingRatio 1 approaches without
    // overshoot, smaller values overshoot and oscillate; initialVelocity is in units of the whole
    // change per pass.
    [[nodiscard]] static TimingFunction spring(double dampingRatio, double initialVelocity);

    // Progress for a fraction 0...1 of the pass.
    [[nodiscard]] double evaluate(double t) const;

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

private:
    enum class Kind { bezier, spring };
    Kind kind_ = Kind::bezier;
    double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};

enum class FillMode { removed, forwards, backwards, both };

// Told when an attached animation starts and stops. Held weakly by the animation.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const Animation& animation) {}
    // finished is false when the animation was removed (or replaced under its key) before its end.
    virtual void animationDidStop(const Animation& animation, bool finished) {}
};

// The timing and the callbacks shared by every kind of animation. Copyable; the layer keeps its
// own copy of what is added to it.
class Animation {
public:
    static constexpr double kDefaultDuration = 0.25;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~Animation() = default;
    [[nodiscard]] virtual std::shared_ptr<Animation> clone() const = 0;

    // For a top-level animation, absolute clock seconds (currentMediaTime() + delay), 0 for the
    // moment it is added; inside a group, seconds after the group's start.
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    [[nodiscard]] double beginTime() const { return beginTime_; }
    void setDuration(double seconds) { duration_ = seconds; }
    // The length of one pass; 0 stands for kDefaultDuration.
    [[nodiscard]] double duration() const { return duration_ > 0 ? duration_ : kDefaultDuration; }
    // Passes to run; 0 means one; kForever (or any huge count) never ends.
    void setRepeatCount(double count) { repeatCount_ = count; }
    [[nodiscard]] double repeatCount() const { return repeatCount_; }
    // When above 0, the animation repeats until this much time has passed (instead of a count).
    void setRepeatDuration(double seconds) { repeatDuration_ = seconds; }
    [[nodiscard]] double repeatDuration() const { return repeatDuration_; }
    // Each pass runs forwards and then backwards, taking twice the duration.
    void setAutoreverses(bool on) { autoreverses_ = on; }
    [[nodiscard]] bool autoreverses() const { return autoreverses_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    [[nodiscard]] FillMode fillMode() const { return fillMode_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    [[nodiscard]] bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setTimingFunction(TimingFunction function) { timing_ = function; }
    [[nodiscard]] const TimingFunction& timingFunction() const { return timing_; }

    void setDelegate(std::weak_ptr<AnimationDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<AnimationDelegate> delegate() const { return delegate_.lock(); }
    // Closures called with the delegate's calls, for code that has no delegate object.
    void setDidStart(std::function<void()> handler) { didStart_ = std::move(handler); }
    void setDidStop(std::function<void(bool finished)> handler) { didStop_ = std::move(handler); }

    // Seconds from the begin to the end of the last pass; infinite for endless animations.
    [[nodiscard]] double activeDuration() const;
    // The progress of the current pass at `localTime` seconds after the begin, with the reverse
    // passes folded in and the timing function applied; none when the animation has no effect then
    // (before the begin without a backwards fill, after the end without a forwards fill).
    [[nodiscard]] std::optional<double> progressAt(double localTime) const;

    // Writes the animated values at `localTime` into `presentation`, whose current values are the
    // model's with earlier animations applied.
    virtual void apply(double localTime, Layer& presentation) const = 0;
    // Whether the animation touches this key path, or one below or above it.
    [[nodiscard]] virtual bool affectsKeyPath(std::string_view keyPath) const = 0;

    // Used by the layer when the animation starts and stops.
    void notifyDidStart() const;
    void notifyDidStop(bool finished) const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;

private:
    double beginTime_ = 0;
    double duration_ = 0;
    double repeatCount_ = 0;
    double repeatDuration_ = 0;
    bool autoreverses_ = false;
    FillMode fillMode_ = FillMode::removed;
    bool removedOnCompletion_ = true;
    TimingFunction timing_;
    std::weak_ptr<AnimationDelegate> delegate_;
    std::function<void()> didStart_;
    std::function<void(bool)> didStop_;
};

// An animation of one key path from a value to a value. Missing values come from the layer: with
// only toValue the animation runs from the current presentation value, with only fromValue it runs
// to the model value, and byValue adds to whichever end is given.
class BasicAnimation final : public Animation {
public:
    explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    [[nodiscard]] static std::shared_ptr<BasicAnimation> make(std::string keyPath) {
        return std::make_shared<BasicAnimation>(std::move(keyPath));
    }
    [[nodiscard]] std::shared_ptr<Animation> clone() const override {
        return std::make_shared<BasicAnimation>(*this);
    }

    [[nodiscard]] const std::string& keyPath() const { return keyPath_; }
    void setFromValue(AnimationValue value) { from_ = std::move(value); }
    void setToValue(AnimationValue value) { to_ = std::move(value); }
    void setByValue(AnimationValue value) { by_ = std::move(value); }
    [[nodiscard]] const std::optional<AnimationValue>& fromValue() const { return from_; }
    [[nodiscard]] const std::optional<AnimationValue>& toValue() const { return to_; }
    [[nodiscard]] const std::optional<AnimationValue>& byValue() const { return by_; }

    void apply(double localTime, Layer& presentation) const override;
    [[nodiscard]] bool affectsKeyPath(std::string_view keyPath) const override;

private:
    std::string keyPath_;
    std::optional<AnimationValue> from_;
    std::optional<AnimationValue> to_;
    std::optional<AnimationValue> by_;
};

// An animation of one key path through a list of values. keyTimes (0...1, one per value) place
// the values in the pass, evenly by default; `linear` interpolates between neighbours, `discrete`
// holds each value until the next key time (frame animations), `paced` spreads numeric values by
// distance. A path, when set, moves a point-valued key path ("position") along it instead.
class KeyframeAnimation final : public Animation {
public:
    enum class CalculationMode { linear, discrete, paced };

    explicit KeyframeAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    [[nodiscard]] static std::shared_ptr<KeyframeAnimation> make(std::string keyPath) {
        return std::make_shared<KeyframeAnimation>(std::move(keyPath));
    }
    [[nodiscard]] std::shared_ptr<Animation> clone() const override {
        return std::make_shared<KeyframeAnimation>(*this);
    }

    [[nodiscard]] const std::string& keyPath() const { return keyPath_; }
    void setValues(std::vector<AnimationValue> values) { values_ = std::move(values); }
    [[nodiscard]] const std::vector<AnimationValue>& values() const { return values_; }
    void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }
    [[nodiscard]] const std::vector<double>& keyTimes() const { return keyTimes_; }
    // One timing function per segment between values; the animation's own curve applies on top.
    void setTimingFunctions(std::vector<TimingFunction> functions) { segmentTimings_ = std::move(functions); }
    void setCalculationMode(CalculationMode mode) { mode_ = mode; }
    [[nodiscard]] CalculationMode calculationMode() const { return mode_; }
    void setPath(std::optional<gfx::Path> path) { path_ = std::move(path); }

    // The value at a progress of the pass (for tests and the view keyframe animations).
    [[nodiscard]] std::optional<AnimationValue> valueAt(double progress) const;

    void apply(double localTime, Layer& presentation) const override;
    [[nodiscard]] bool affectsKeyPath(std::string_view keyPath) const override;

private:
    std::string keyPath_;
    std::vector<AnimationValue> values_;
    std::vector<double> keyTimes_;
    std::vector<TimingFunction> segmentTimings_;
    CalculationMode mode_ = CalculationMode::linear;
    std::optional<gfx::Path> path_;
};

// Animations that run together on the group's timeline; each child's begin time is relative to
// the group's start, and the group's duration cuts the children off.
class AnimationGroup final : public Animation {
public:
    [[nodiscard]] static std::shared_ptr<AnimationGroup> make() { return std::make_shared<AnimationGroup>(); }
    [[nodiscard]] std::shared_ptr<Animation> clone() const override;

    void setAnimations(std::vector<std::shared_ptr<const Animation>> animations);
    [[nodiscard]] const std::vector<std::shared_ptr<const Animation>>& animations() const {
        return children_;
    }

    void apply(double localTime, Layer& presentation) const override;
    [[nodiscard]] bool affectsKeyPath(std::string_view keyPath) const override;

private:
    std::vector<std::shared_ptr<const Animation>> children_;
};

// A change of a layer's whole look shown as a transition: the layer as it was when the
// transition was added (a snapshot of its subtree) gives way to the layer as it is now. Add it
// before changing the layer (View::transition does this around its closure). The flip ("oglFlip")
// turns the layer about its vertical axis: the old look narrows to its centre line in the first half
// and the new one widens from it in the second; from the left, the near edge is the left one.
class Transition final : public Animation {
public:
    enum class Type { fade, moveIn, push, reveal, oglFlip };
    enum class Subtype { fromRight, fromLeft, fromTop, fromBottom };

    [[nodiscard]] static std::shared_ptr<Transition> make(Type type = Type::fade,
                                                          Subtype subtype = Subtype::fromRight) {
        auto t = std::make_shared<Transition>();
        t->type_ = type;
        t->subtype_ = subtype;
        return t;
    }
    [[nodiscard]] std::shared_ptr<Animation> clone() const override {
        return std::make_shared<Transition>(*this);
    }

    void setType(Type type) { type_ = type; }
    [[nodiscard]] Type type() const { return type_; }
    void setSubtype(Subtype subtype) { subtype_ = subtype; }
    [[nodiscard]] Subtype subtype() const { return subtype_; }

    void apply(double localTime, Layer& presentation) const override;
    [[nodiscard]] bool affectsKeyPath(std::string_view) const override { return false; }

private:
    Type type_ = Type::fade;
    Subtype subtype_ = Subtype::fromRight;
};

}  // namespace ui
