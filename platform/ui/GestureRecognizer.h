#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class GestureRecognizer;

enum class GestureRecognizerState {
    possible,
    began,
    changed,
    ended,
    cancelled,
    failed,
    recognized = ended,
};

// What a recogniser asks its owner. Held weakly.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked when the recogniser is about to leave the possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    // True lets both recognise the same touches.
    virtual bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }
    // False keeps a touch away from the recogniser.
    virtual bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) { return true; }
};

// Turns a sequence of touches into a gesture and tells its targets.
//
// Touches go to the recognisers of the view they began in and of every view above it before the
// view itself sees them; for a touch a scroll view took, that is the content view under the finger
// (so a tap recogniser on a list row's picture fires) and then the scroll view and its ancestors.
// A recogniser starts in `possible`; a discrete gesture (tap, swipe) goes to `ended` (recognised)
// or `failed`, a continuous one (long press, pan, pinch) to `began`, `changed` ... and `ended` or
// `cancelled`. Actions run on every change to began, changed, ended (recognised) and cancelled.
// Once all its touches have ended, a recogniser that has finished goes back to
// `possible` (reset()).
//
// Winning: the first recogniser that begins or recognises fails the others that share its touches,
// unless a delegate lets the pair recognise simultaneously; one that would begin while another
// already runs fails itself. With cancelsTouchesInView (the default), a recognised gesture takes
// its touches from the views: they get touchesCancelled and nothing more of those touches. As on
// the platform, a single-tap recogniser does not begin over a control below its view (the
// control's tap wins); a pan does begin and cancels the control's touch.
//
// Disabling a recogniser cancels a gesture in progress. Main thread only.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using State = GestureRecognizerState;
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // A member function of a receiver held weakly, taking the recogniser (or nothing).
    template <typename T, typename R>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(R&)) {
        std::weak_ptr<T> weak = target;
        addAction([weak, action](GestureRecognizer& g) {
            if (auto t = weak.lock()) {
                if (auto* typed = dynamic_cast<R*>(&g)) {
                    (t.get()->*action)(*typed);
                }
            }
        });
    }
    template <typename T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        addAction([weak, action](GestureRecognizer&) {
            if (auto t = weak.lock()) {
                (t.get()->*action)();
            }
        });
    }
    void addAction(Action action) { actions_.push_back(std::move(action)); }
    void removeAllActions() { actions_.clear(); }

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    [[nodiscard]] std::shared_ptr<View> view() const { return view_.lock(); }
    [[nodiscard]] std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }

    // The centroid of the recogniser's touches (the last place they were once they ended).
    [[nodiscard]] gfx::Point locationInView(const View* view) const;
    [[nodiscard]] gfx::Point locationOfTouch(std::size_t index, const View* view) const;
    [[nodiscard]] std::size_t numberOfTouches() const { return touches_.size(); }

    // ---- for subclasses and the touch routing
    virtual void touchesBegan(const TouchSet& touches, const Event& event) {}
    virtual void touchesMoved(const TouchSet& touches, const Event& event) {}
    virtual void touchesEnded(const TouchSet& touches, const Event& event) {}
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to possible, forgetting the gesture.
    virtual void reset() {}
    // Whether this recogniser may keep `other` from recognising; the defaults let any prevent any.
    [[nodiscard]] virtual bool canPrevent(const GestureRecognizer& other) const { return true; }
    [[nodiscard]] virtual bool canBePreventedBy(const GestureRecognizer& other) const { return true; }
    // True for a single tap of one finger: the kind a control below takes instead.
    [[nodiscard]] virtual bool yieldsToControls() const { return false; }

    // Moves the state, asking should-begin and settling who wins on the way out of possible.
    void setState(State state);

    // The routing's record of the touches this recogniser follows.
    void attachTouch(const std::shared_ptr<Touch>& touch);
    void detachTouch(const Touch& touch);
    [[nodiscard]] bool followsTouch(const Touch& touch) const;
    [[nodiscard]] const std::vector<std::weak_ptr<Touch>>& trackedTouches() const { return touches_; }
    void resetIfFinished();

protected:
    // Where the touches are now (window coordinates).
    [[nodiscard]] std::vector<gfx::Point> touchLocations() const;
    [[nodiscard]] static double now();

private:
    friend class View;

    [[nodiscard]] bool mayBegin();
    void sendActions();

    std::vector<Action> actions_;
    State state_ = State::possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<Touch>> touches_;
    gfx::Point lastLocation_;
};

// Taps: recognised when the required number of fingers went down and up the required number of
// times, each touch staying within 10 points of where it began and each next tap beginning within
// 0.35 s of the last release.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMultiTapInterval = 0.35;

    [[nodiscard]] int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    [[nodiscard]] int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;
    [[nodiscard]] bool yieldsToControls() const override {
        return tapsRequired_ == 1 && touchesRequired_ == 1;
    }

private:
    void scheduleFailure();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int tapsDone_ = 0;
    int down_ = 0;
    int maxDown_ = 0;
    std::vector<gfx::Point> starts_;
    foundation::TaskHandle failEntry_;
};

// A press held still: begins after minimumPressDuration (0.5 s) with the fingers down and within
// allowableMovement (10 points), then reports changes as they move and ends when they lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    [[nodiscard]] double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    [[nodiscard]] double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    [[nodiscard]] int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    std::vector<gfx::Point> starts_;
    foundation::TaskHandle timerEntry_;
};

// A drag: begins once the fingers have moved 10 points, then reports the translation from where
// they went down and the velocity over the last tenth of a second.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kHysteresis = 10;

    [[nodiscard]] gfx::Point translationInView(const View* view) const;
    // Makes the translation read `translation` from now on (the usual reset to zero).
    void setTranslation(const gfx::Point& translation, const View* view);
    // Points per second, in the view's coordinates.
    [[nodiscard]] gfx::Point velocityInView(const View* view) const;
    [[nodiscard]] int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int touches) { minTouches_ = touches < 1 ? 1 : touches; }
    [[nodiscard]] int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int touches) { maxTouches_ = touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

protected:
    // Whether movement from the start may begin the pan (edge pans test direction and place).
    [[nodiscard]] virtual bool shouldBeginWithMovement(const gfx::Point& start,
                                                       const gfx::Point& delta) const;

private:
    [[nodiscard]] gfx::Point centroid() const;
    [[nodiscard]] gfx::Point vectorInView(const gfx::Point& windowVector, const View* view) const;
    void sample(const gfx::Point& point);

    int minTouches_ = 1;
    int maxTouches_ = 1 << 20;
    gfx::Point start_;
    gfx::Point base_;    // window point the translation is measured from
    gfx::Point offset_;  // translation set by setTranslation, in window space
    struct Sample {
        double time;
        gfx::Point point;
    };
    std::vector<Sample> samples_;
    gfx::Point velocity_;
};

enum class RectEdge : unsigned { none = 0, top = 1, left = 2, bottom = 4, right = 8, all = 15 };

// A pan that begins only from a screen edge (the left by default) and towards the inside: the
// navigation controller's swipe back.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    static constexpr double kEdgeWidth = 20;

    [[nodiscard]] RectEdge edges() const { return edges_; }
    void setEdges(RectEdge edges) { edges_ = edges; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;

protected:
    [[nodiscard]] bool shouldBeginWithMovement(const gfx::Point& start,
                                               const gfx::Point& delta) const override;

private:
    RectEdge edges_ = RectEdge::left;
};

// Two fingers moving apart or together: scale is the distance between them over the distance at
// the start (times the scale set last), velocity its change per second.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kHysteresis = 5;

    [[nodiscard]] double scale() const { return scale_; }
    // Makes the scale read `scale` from now on (the usual reset to 1).
    void setScale(double scale);
    [[nodiscard]] double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    [[nodiscard]] double spread() const;

    double initialSpread_ = 0;
    double baseScale_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

enum class SwipeDirection : unsigned { right = 1, left = 2, up = 4, down = 8 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
    return static_cast<SwipeDirection>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A quick stroke: recognised when the fingers travel 50 points in an allowed direction within
// 0.5 s, mostly along its axis.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    [[nodiscard]] SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = direction; }
    [[nodiscard]] int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    SwipeDirection direction_ = SwipeDirection::right;
    int touchesRequired_ = 1;
    gfx::Point start_;
    double startTime_ = 0;
};

}  // namespace ui
