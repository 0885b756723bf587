#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace ui {

class DisplayLink;
class ScrollView;

// Hears how a scroll view moves. Every call has a default that does nothing.
//
// The order is the platform's: for a drag, willBeginDragging, didScroll for every move,
// willEndDragging (with the release velocity and the offset the view will come to rest at, which
// the delegate may change), didEndDragging (whether it decelerates), then, when it does,
// willBeginDecelerating, didScroll for every frame, and didEndDecelerating. An animated
// setContentOffset ends with didEndScrollingAnimation instead.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    // velocity is in points per millisecond, positive towards larger offsets.
    virtual void scrollViewWillEndDragging(ScrollView& scrollView,
                                           gfx::Point velocity,
                                           gfx::Point& targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
};

// Whether the safe area is added to the content inset.
enum class ContentInsetAdjustmentBehavior {
    automatic,       // as scrollableAxes
    scrollableAxes,  // on the axes the view scrolls along
    never,           // the content inset is used as it is
    always,          // on every edge
};

enum class Animated { No, Yes };

// A view that shows a larger content area through its bounds and moves it with a finger.
//
// The content offset is the bounds' origin: subviews are placed in content coordinates and the
// offset moves them all. The offset rests between -adjustedContentInset (top left) and
// contentSize + adjustedContentInset - bounds size; a finger may pull it beyond (with rubber-band
// resistance) when the view bounces on that axis, and the view springs back on release. A release
// with speed decelerates: the offset follows v · r^t (r the deceleration rate per millisecond)
// towards where that ends, the target the delegate may change; with paging it comes to rest on a
// multiple of the bounds size instead. Every motion is computed from the clock and stepped by a
// display link, so tests drive it with the manual clock.
//
// Touches. The view takes every touch that begins inside it (hitTest answers the scroll view, not
// the view under the finger, unless that is a nested scroll view). A touch that moves less than
// kDragThreshold reaches the content view under it as a tap: its beginning is passed on after
// kContentTouchDelay (at once when it ends earlier), and a touch that turns into a drag after
// that is cancelled for the content. A touch that lands while the view decelerates only stops it.
//
// Scroll indicators are two thin bars kept as the topmost subviews, shown while the view moves
// and faded out a moment after it rests.
//
// Created with ui::make<ScrollView>(frame); main thread only.
class ScrollView : public View {
public:
    static constexpr double kDragThreshold = 10;
    static constexpr double kContentTouchDelay = 0.15;
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;

    ScrollView();
    explicit ScrollView(const gfx::Rect& frame);
    ~ScrollView() override;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    // ---- geometry of the content
    [[nodiscard]] gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(const gfx::Size& size);
    [[nodiscard]] gfx::Point contentOffset() const { return bounds().origin; }
    // Without animation the offset is set at once (stopping any motion) and didScroll follows when
    // it changed; with animation it eases there in kScrollAnimationDuration.
    void setContentOffset(const gfx::Point& offset, Animated animated = Animated::No);
    [[nodiscard]] const gfx::EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& inset);
    [[nodiscard]] ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const {
        return adjustment_;
    }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // The content inset with the safe area added as the adjustment behaviour says.
    [[nodiscard]] gfx::EdgeInsets adjustedContentInset() const;
    // Scrolls the least distance that shows rect (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, Animated animated);
    static constexpr double kScrollAnimationDuration = 0.3;

    // The resting range of the offset.
    [[nodiscard]] gfx::Point minimumContentOffset() const;
    [[nodiscard]] gfx::Point maximumContentOffset() const;

    // ---- behaviour
    [[nodiscard]] bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    [[nodiscard]] bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Lets the view be pulled along an axis even when its content is not larger than it.
    [[nodiscard]] bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    [[nodiscard]] bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    [[nodiscard]] bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    // Per millisecond; kDecelerationRateNormal unless set.
    [[nodiscard]] double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    [[nodiscard]] bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows);
    [[nodiscard]] bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    // The indicator bars (for tests and for screens that style them).
    [[nodiscard]] const std::shared_ptr<View>& verticalScrollIndicator() const { return verticalIndicator_; }
    [[nodiscard]] const std::shared_ptr<View>& horizontalScrollIndicator() const {
        return horizontalIndicator_;
    }

    // ---- wheel
    // A mouse wheel or a touchpad's two-finger scroll over the view: delta is how far the content
    // offset moves, in points. A run of them is a pan without the rubber band: the delegate hears
    // willBeginDragging, didScroll for each step, and once kWheelEndDelay passes without another, the
    // end of the drag with the run's speed, then the deceleration (or the paging snap) as after a
    // release. False when the view does not scroll along the delta's axis, so the window offers the
    // wheel to the scroll view around it; ignored (true) while a finger is down.
    bool scrollWheel(gfx::Point delta);
    static constexpr double kWheelEndDelay = 0.1;

    // ---- state
    // A finger is down on the view.
    [[nodiscard]] bool isTracking() const { return touch_.has_value(); }
    // The finger has moved the content.
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool isDecelerating() const { return motion_ == Motion::decelerating; }
    [[nodiscard]] bool isScrollAnimating() const { return motion_ == Motion::animating; }

    // View
    [[nodiscard]] std::shared_ptr<View> hitTest(const gfx::Point& point, const Event* event) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    void didAddSubview(View* subview) override;

protected:
    void boundsSizeDidChange(const gfx::Size& oldSize) override;
    // The offset moved (by any means), before the delegate hears didScroll.
    virtual void contentOffsetDidChange() {}

private:
    enum class Motion { none, decelerating, animating };
    // One axis of a release: decay, then a spring back to the edge it crossed.
    struct AxisMotion {
        bool active = false;
        double start = 0;
        double velocity = 0;  // points per second at the start of the phase
        double rate = kDecelerationRateNormal;
        bool spring = false;
        double edge = 0;
        double phaseStart = 0;
        double position = 0;
    };
    struct TrackedTouch {
        std::uint64_t identifier = 0;
        gfx::Point startInWindow;
        gfx::Point dragOriginInWindow;
        gfx::Point offsetAtDragStart;
        std::weak_ptr<View> contentTarget;
        bool contentTouchDelivered = false;
        bool stoppedMotion = false;
        std::shared_ptr<Touch> touch;
        std::vector<std::pair<double, gfx::Point>> samples;
    };

    [[nodiscard]] bool scrollsHorizontally() const;
    [[nodiscard]] bool scrollsVertically() const;
    [[nodiscard]] gfx::Point clampedOffset(gfx::Point offset) const;
    // Moves the bounds' origin and reports it (didScroll) when it changed.
    void moveTo(gfx::Point offset);
    void notifyDidScroll();
    [[nodiscard]] double rubberBand(double value, double minimum, double maximum, double dimension) const;

    void beginDragging(const Touch& touch);
    void dragTo(const Touch& touch);
    void endDragging(const Touch& touch);
    // Ends a drag (a finger's or the wheel's) moving at velocity, in points per second.
    void finishDragging(gfx::Point velocity);
    void endWheelScroll();
    [[nodiscard]] gfx::Point releaseVelocity() const;
    // The speed over the last samples before `now`; none when the last sample is older than the
    // velocity window.
    [[nodiscard]] gfx::Point velocityOf(const std::vector<std::pair<double, gfx::Point>>& samples,
                                        double now) const;
    [[nodiscard]] gfx::Point pagingTarget(gfx::Point velocity) const;
    void startDeceleration(gfx::Point velocity, gfx::Point target, bool changedByDelegate);
    void startAxis(AxisMotion& axis,
                   double position,
                   double velocity,
                   double minimum,
                   double maximum,
                   double target,
                   bool aimAtTarget);
    [[nodiscard]] bool stepAxis(AxisMotion& axis, double now, double minimum, double maximum);
    void stopMotion();
    void ensureDisplayLink();
    void tick();
    void deliverContentTouchBegan();
    // Passes a touch on to the content; what the content hands back up meanwhile goes further up.
    void forward(const std::function<void()>& send);

    void updateIndicators();
    void flashIndicators();

    std::weak_ptr<ScrollViewDelegate> delegate_;
    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::automatic;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    double decelerationRate_ = kDecelerationRateNormal;
    bool showsVerticalIndicator_ = true;
    bool showsHorizontalIndicator_ = true;

    std::optional<TrackedTouch> touch_;
    bool dragging_ = false;
    // The wheel run in progress: when each step came and the offset it asked for.
    bool wheelScrolling_ = false;
    gfx::Point wheelOffset_;
    std::vector<std::pair<double, gfx::Point>> wheelSamples_;
    std::unique_ptr<foundation::Timer> wheelEndTimer_;
    Motion motion_ = Motion::none;
    AxisMotion axisX_;
    AxisMotion axisY_;
    // The animated setContentOffset.
    gfx::Point animationFrom_;
    gfx::Point animationTo_;
    double animationStart_ = 0;
    std::unique_ptr<DisplayLink> displayLink_;
    foundation::TaskHandle contentTouchEntry_;
    foundation::TaskHandle indicatorFadeEntry_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
    bool placingIndicators_ = false;
    bool forwarding_ = false;
};

}  // namespace ui
