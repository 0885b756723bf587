/*
 * Scrolls by moving the origin of the view's bounds to the content offset. The view takes its
 * content's touches first, hands a press on after a delay, and turns it into a drag once it passes
 * a threshold. Finger and wheel drags both end in finishDragging, which chooses a resting point
 * and starts one motion per axis. A display link then drives tick, which computes positions from
 * elapsed time and applies them through moveTo. Animated offsets and deceleration share motion_
 * and the link, so one of them runs at a time.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Make.h"

namespace ui {

namespace {

// How far a finger must pull to move the content by one point past the edge, as the platform's
// rubber band feels.
constexpr double kRubberBandCoefficient = 0.55;
// The spring that brings an offset back to the edge: critically damped, settling in about 0.5 s.
constexpr double kSpringOmega = 12;
// Release speeds below this (points per second) count as none.
constexpr double kMinimumVelocity = 10;
// Only the finger's last moves decide the release speed.
constexpr double kVelocityWindow = 0.1;
// A paging release faster than this (points per second) turns to the next page.
constexpr double kPagingVelocity = 200;
constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorInset = 3;
constexpr double kIndicatorMinimumLength = 36;
// Seconds between the last flash and the bars being hidden.
constexpr double kIndicatorFadeDelay = 0.5;

// Two parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875. The clamp keeps a late
// tick from running past the end.
double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

}  // namespace

ScrollView::ScrollView() : ScrollView(gfx::Rect{}) {}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    // The bars start out transparent, and with interaction off they do not take touches meant for
    // the content below them.
    for (auto* indicator : {&verticalIndicator_, &horizontalIndicator_}) {
        *indicator = make<View>();
        (*indicator)->setBackgroundColor(gfx::Color{0, 0, 0, 0.35});
        (*indicator)->layer().setCornerRadius(kIndicatorThickness / 2);
        (*indicator)->setUserInteractionEnabled(false);
        (*indicator)->setAlpha(0);
    }
    // Tells didAddSubview that the bars themselves are being placed, so it does not try to reorder
    // them.
    placingIndicators_ = true;
    View::addSubview(verticalIndicator_);
    View::addSubview(horizontalIndicator_);
    placingIndicators_ = false;
}

ScrollView::~ScrollView() {
    contentTouchEntry_.cancel();
    indicatorFadeEntry_.cancel();
}

// ---- geometry

void ScrollView::setContentSize(const gfx::Size& size) {
    // Negative sizes become zero. The offset stays where it is, even if it now lies past the new
    // maximum.
    contentSize_ = gfx::Size{std::max(0.0, size.width), std::max(0.0, size.height)};
    updateIndicators();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    contentInset_ = inset;
    updateIndicators();
}

void ScrollView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior) {
    adjustment_ = behavior;
    updateIndicators();
}

// Adds the safe area on axes that scroll, or on both in the always mode. With no bounce flags and
// no inset of its own, content 750 tall in an 812-point view gets nothing added: 750 fits,
// although 750 + 44 + 34 = 828 would not.
gfx::EdgeInsets ScrollView::adjustedContentInset() const {
    gfx::EdgeInsets inset = contentInset_;
    if (adjustment_ == ContentInsetAdjustmentBehavior::never) {
        return inset;
    }
    const gfx::EdgeInsets safe = safeAreaInsets();
    const bool all = adjustment_ == ContentInsetAdjustmentBehavior::always;
    // Whether an axis scrolls is decided on the unadjusted inset, so the answer cannot feed back.
    const bool vertical =
        all || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height ||
        alwaysBounceVertical_;
    const bool horizontal =
        all || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width ||
        alwaysBounceHorizontal_;
    if (vertical) {
        inset.top += safe.top;
        inset.bottom += safe.bottom;
    }
    if (horizontal) {
        inset.left += safe.left;
        inset.right += safe.right;
    }
    return inset;
}

gfx::Point ScrollView::minimumContentOffset() const {
    const gfx::EdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::EdgeInsets inset = adjustedContentInset();
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Size size = bounds().size;
    // Never below the minimum, as std::clamp needs ordered limits. In a view 600 tall with insets
    // of 20 and 34, content of 1000 may scroll from -20 to 434; content of 300 would give -266 and
    // is held at -20.
    return {std::max(minimum.x, contentSize_.width + inset.right - size.width),
            std::max(minimum.y, contentSize_.height + inset.bottom - size.height)};
}

gfx::Point ScrollView::clampedOffset(gfx::Point offset) const {
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

bool ScrollView::scrollsHorizontally() const {
    // An axis scrolls when it has room to move, or when it may bounce without any.
    return maximumContentOffset().x > minimumContentOffset().x || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::scrollsVertically() const {
    return maximumContentOffset().y > minimumContentOffset().y || (bounces_ && alwaysBounceVertical_);
}

// The offset is used as given, without clamping; callers that want it in range clamp first, as
// scrollRectToVisible does.
void ScrollView::setContentOffset(const gfx::Point& offset, Animated animated) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        return;
    }
    // Ends a running motion without its closing delegate call.
    stopMotion();
    // An animation to the present offset is skipped: moveTo then does nothing, and the delegate
    // hears no end of animation.
    if (animated == Animated::No || offset == contentOffset()) {
        moveTo(offset);
        return;
    }
    animationFrom_ = contentOffset();
    animationTo_ = offset;
    animationStart_ = foundation::nowSeconds();
    motion_ = Motion::animating;
    ensureDisplayLink();
    flashIndicators();
}

// Moves just far enough to show the rectangle, checking the near edges last so that they win when
// it is larger than the view. With 100 points visible from 0, a rectangle from 50 to 200 first
// asks for 100 and then settles on 50.
void ScrollView::scrollRectToVisible(const gfx::Rect& rect, Animated animated) {
    const gfx::Size size = bounds().size;
    gfx::Point offset = contentOffset();
    if (rect.maxX() > offset.x + size.width) {
        offset.x = rect.maxX() - size.width;
    }
    if (rect.origin.x < offset.x) {
        offset.x = rect.origin.x;
    }
    if (rect.maxY() > offset.y + size.height) {
        offset.y = rect.maxY() - size.height;
    }
    if (rect.origin.y < offset.y) {
        offset.y = rect.origin.y;
    }
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::moveTo(gfx::Point offset) {
    const gfx::Point old = contentOffset();
    // An unchanged offset ends here, so the hook and the delegate hear of real movement only.
    if (offset == old) {
        return;
    }
    gfx::Rect newBounds = bounds();
    newBounds.origin = offset;
    setBounds(newBounds);
    // The bars are placed from the new bounds before the subclass hook and the delegate run.
    updateIndicators();
    contentOffsetDidChange();
    notifyDidScroll();
}

void ScrollView::notifyDidScroll() {
    if (auto d = delegate()) {
        d->scrollViewDidScroll(*this);
    }
}

// ---- behaviour

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    // A press that is not a drag yet keeps its touch_, so the handlers below still pass its end on
    // to the content.
    if (!enabled && dragging_) {
        touch_.reset();
        dragging_ = false;
        wheelScrolling_ = false;
        wheelEndTimer_.reset();
    }
}

void ScrollView::setDecelerationRate(double rate) {
    // The rate is the share of speed kept per millisecond. It must lie strictly between 0 and 1
    // because the motion divides by -1000 * log(rate), which is zero at a rate of 1.
    if (std::isfinite(rate) && rate > 0 && rate < 1) {
        decelerationRate_ = rate;
    }
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    showsVerticalIndicator_ = shows;
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    showsHorizontalIndicator_ = shows;
    updateIndicators();
}

// ---- touches

std::shared_ptr<View> ScrollView::hitTest(const gfx::Point& point, const Event* event) {
    std::shared_ptr<View> hit = View::hitTest(point, event);
    // With scrolling disabled the content receives its touches directly.
    if (!hit || !scrollEnabled_) {
        return hit;
    }
    // A scroll view inside this one handles its own touches.
    for (View* view = hit.get(); view != nullptr && view != this; view = view->superview()) {
        if (dynamic_cast<ScrollView*>(view) != nullptr) {
            return hit;
        }
    }
    // Claims touches meant for plain content, so that a drag can be recognised before the content
    // acts on them.
    return sharedView();
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event) {
    // Touches the content did not handle climb back here while they are passed on: they go on up.
    if (forwarding_ || (!scrollEnabled_ && !touch_)) {
        View::touchesBegan(touches, event);
        return;
    }
    // One finger scrolls at a time; others are ignored until it is gone.
    if (touches.empty() || touch_) {
        return;
    }
    if (wheelScrolling_) {
        // A finger takes over from the wheel: the run ends here and the finger catches its motion.
        endWheelScroll();
    }
    const std::shared_ptr<Touch>& touch = touches.front();
    TrackedTouch tracked;
    tracked.identifier = touch->identifier();
    tracked.startInWindow = touch->locationInWindow();
    tracked.touch = touch;
    tracked.samples.emplace_back(touch->timestamp(), touch->locationInWindow());
    if (motion_ != Motion::none) {
        // A finger that lands on a moving view catches it; the content hears nothing of it.
        stopMotion();
        tracked.stoppedMotion = true;
    } else {
        // The base class's search gives the real content view, where this class's own override
        // would answer with the scroll view.
        std::shared_ptr<View> target = View::hitTest(touch->locationInView(this), &event);
        if (target && target.get() != this) {
            tracked.contentTarget = target;
        }
    }
    touch_ = std::move(tracked);
    // The content hears of the press only after the delay, so a quick swipe does not make it
    // react. The callback holds a weak pointer because the view may be gone by then.
    if (!touch_->contentTarget.expired()) {
        std::weak_ptr<View> weak = sharedView();
        contentTouchEntry_ = foundation::RunLoop::main().postAfter(kContentTouchDelay, [weak] {
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
                self->contentTouchEntry_.detach();
                self->deliverContentTouchBegan();
            }
        });
    }
}

// Marks calls to the content so that the touch handlers can tell when they come back. The previous
// value is restored instead of false, so a forward nested in another leaves the outer one marked.
void ScrollView::forward(const std::function<void()>& send) {
    const bool wasForwarding = forwarding_;
    forwarding_ = true;
    send();
    forwarding_ = wasForwarding;
}

void ScrollView::deliverContentTouchBegan() {
    if (!touch_ || touch_->contentTouchDelivered || dragging_) {
        return;
    }
    if (auto target = touch_->contentTarget.lock()) {
        // Set before the call, so a nested delivery stops at the check above. The event sent along
        // is a fresh one with no touches in allTouches().
        touch_->contentTouchDelivered = true;
        forward([&] { target->touchesBegan({touch_->touch}, Event{}); });
    }
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event& event) {
    // Touches the content did not handle climb back here while they are passed on: they go on up.
    if (forwarding_ || (!scrollEnabled_ && !touch_)) {
        View::touchesMoved(touches, event);
        return;
    }
    if (!touch_) {
        return;
    }
    auto found = std::find_if(touches.begin(), touches.end(),
                              [&](const auto& t) { return t->identifier() == touch_->identifier; });
    if (found == touches.end()) {
        return;
    }
    const Touch& touch = **found;
    // Positions are taken in the window because the view's own coordinates shift as it scrolls.
    touch_->samples.emplace_back(touch.timestamp(), touch.locationInWindow());
    if (!dragging_) {
        // Movement counts only along an axis that scrolls. In a list that scrolls vertically only,
        // a sideways slide starts no drag, and the content keeps receiving the moves.
        const gfx::Point moved = touch.locationInWindow() - touch_->startInWindow;
        const bool pastThreshold = (scrollsHorizontally() && std::abs(moved.x) >= kDragThreshold) ||
                                   (scrollsVertically() && std::abs(moved.y) >= kDragThreshold);
        if (!pastThreshold) {
            if (auto target = touch_->contentTarget.lock(); target && touch_->contentTouchDelivered) {
                forward([&] { target->touchesMoved(touches, event); });
            }
            return;
        }
        beginDragging(touch);
    }
    dragTo(touch);
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event) {
    // Touches the content did not handle climb back here while they are passed on: they go on up.
    if (forwarding_ || (!scrollEnabled_ && !touch_)) {
        View::touchesEnded(touches, event);
        return;
    }
    if (!touch_ || std::none_of(touches.begin(), touches.end(),
                                [&](const auto& t) { return t->identifier() == touch_->identifier; })) {
        return;
    }
    // Without this the delayed press could reach the content after the touch has ended.
    contentTouchEntry_.cancel();
    if (dragging_) {
        endDragging(*touch_->touch);
        return;
    }
    // Tracking is cleared before anything is forwarded, so the content's handlers run with the
    // view ready for the next touch.
    TrackedTouch tracked = std::move(*touch_);
    touch_.reset();
    // The content never sees a touch that caught a motion. If the offset is in range, both axes
    // have no speed and startDeceleration reports the end at once.
    if (tracked.stoppedMotion) {
        // A caught view that was pulled past an edge goes back.
        startDeceleration({}, contentOffset(), false);
        return;
    }
    if (auto target = tracked.contentTarget.lock()) {
        // A tap shorter than the delay has not been announced yet, so the content gets its
        // beginning and its end together.
        if (!tracked.contentTouchDelivered) {
            forward([&] { target->touchesBegan({tracked.touch}, event); });
        }
        forward([&] { target->touchesEnded(touches, event); });
    }
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Touches the content did not handle climb back here while they are passed on: they go on up.
    if (forwarding_ || (!scrollEnabled_ && !touch_)) {
        View::touchesCancelled(touches, event);
        return;
    }
    if (!touch_) {
        return;
    }
    contentTouchEntry_.cancel();
    if (dragging_) {
        // Without samples the release speed is zero: a cancelled drag does not coast, but still
        // returns from beyond an edge or settles on a page.
        touch_->samples.clear();
        endDragging(*touch_->touch);
        return;
    }
    TrackedTouch tracked = std::move(*touch_);
    touch_.reset();
    // Content that was not told of the press is not told of the cancel either.
    if (auto target = tracked.contentTarget.lock(); target && tracked.contentTouchDelivered) {
        forward([&] { target->touchesCancelled(touches, event); });
    }
}

// ---- dragging

double ScrollView::rubberBand(double value, double minimum, double maximum, double dimension) const {
    if (dimension <= 0) {
        return std::clamp(value, minimum, maximum);
    }
    // The shown pull starts at 0.55 of the finger's and approaches the view's length without
    // reaching it. In a view 600 points long, pulling 100 past the edge shows 600 * (1 - 1 / (100
    // * 0.55 / 600 + 1)), about 50.
    auto resist = [&](double excess) {
        return (1 - 1 / (excess * kRubberBandCoefficient / dimension + 1)) * dimension;
    };
    if (value < minimum) {
        return minimum - resist(minimum - value);
    }
    if (value > maximum) {
        return maximum + resist(value - maximum);
    }
    return value;
}

void ScrollView::beginDragging(const Touch& touch) {
    // The drag takes the touch over, so content that was told of the press needs a cancel: it will
    // not see the lift. This must precede the reset of the target below.
    if (auto target = touch_->contentTarget.lock(); target && touch_->contentTouchDelivered) {
        forward([&] { target->touchesCancelled({touch_->touch}, Event{}); });
    }
    touch_->contentTarget.reset();
    touch_->contentTouchDelivered = false;
    dragging_ = true;
    // Measured from here and not from the first press, so the content does not jump by the
    // threshold when the drag starts.
    touch_->dragOriginInWindow = touch.locationInWindow();
    // Where the finger would have to be without the rubber band: a caught, overscrolled view
    // does not jump.
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    const gfx::Size size = bounds().size;
    // The inverse of rubberBand: in a view 600 points long, a shown overscroll of about 50.4
    // points turns back into a pull of 100.
    auto unstretch = [](double value, double minimum, double maximum, double dimension) {
        auto inverse = [dimension](double shown) {
            // The division below would be by zero at a full view length of overscroll, so the
            // value is held just under it.
            const double limited = std::min(shown, dimension * 0.99);
            return limited / (kRubberBandCoefficient * (1 - limited / dimension));
        };
        if (dimension <= 0) {
            return value;
        }
        if (value < minimum) {
            return minimum - inverse(minimum - value);
        }
        if (value > maximum) {
            return maximum + inverse(value - maximum);
        }
        return value;
    };
    const gfx::Point offset = contentOffset();
    touch_->offsetAtDragStart = {unstretch(offset.x, minimum.x, maximum.x, size.width),
                                 unstretch(offset.y, minimum.y, maximum.y, size.height)};
    flashIndicators();
    // The delegate is called last, when the drag state is complete.
    if (auto d = delegate()) {
        d->scrollViewWillBeginDragging(*this);
    }
}

void ScrollView::dragTo(const Touch& touch) {
    const gfx::Point delta = touch.locationInWindow() - touch_->dragOriginInWindow;
    // Worked out from the start of the drag each time, so rounding and the rubber band do not
    // build up from move to move. A finger moving down lowers the offset and the content follows
    // it.
    const gfx::Point raw = touch_->offsetAtDragStart - delta;
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    const gfx::Size size = bounds().size;
    // An axis that does not scroll keeps its present offset.
    gfx::Point offset = contentOffset();
    if (scrollsHorizontally()) {
        offset.x = bounces_ ? rubberBand(raw.x, minimum.x, maximum.x, size.width)
                            : std::clamp(raw.x, minimum.x, maximum.x);
    }
    if (scrollsVertically()) {
        offset.y = bounces_ ? rubberBand(raw.y, minimum.y, maximum.y, size.height)
                            : std::clamp(raw.y, minimum.y, maximum.y);
    }
    flashIndicators();
    moveTo(offset);
}

gfx::Point ScrollView::releaseVelocity() const {
    if (!touch_) {
        return {};
    }
    // Samples are finger positions: the offset moves the other way.
    const gfx::Point v = velocityOf(touch_->samples, foundation::nowSeconds());
    return {-v.x, -v.y};
}

// Gives the mean speed in points per second over the last samples, in the direction the samples
// themselves move. Both finger positions and wheel offsets are passed in.
gfx::Point ScrollView::velocityOf(const std::vector<std::pair<double, gfx::Point>>& samples,
                                  double now) const {
    if (samples.size() < 2) {
        return {};
    }
    const auto& last = samples.back();
    // A finger that rested before it lifted releases nothing.
    if (now - last.first > kVelocityWindow) {
        return {};
    }
    auto first = samples.end() - 1;
    // Walks back while samples are within 0.1 s of the last one. For samples at 0.80, 0.92, 0.96
    // and 1.00 s it stops at 0.92, so a movement of 20 points since then means 20 / 0.08 = 250
    // points per second.
    while (first != samples.begin() && last.first - (first - 1)->first <= kVelocityWindow) {
        --first;
    }
    const double dt = last.first - first->first;
    // Samples that share one time have no speed and would divide by zero.
    if (dt <= 0) {
        return {};
    }
    gfx::Point velocity{(last.second.x - first->second.x) / dt, (last.second.y - first->second.y) / dt};
    // Drift along an axis that cannot scroll is dropped together with very slow movement.
    if (!scrollsHorizontally() || std::abs(velocity.x) < kMinimumVelocity) {
        velocity.x = 0;
    }
    if (!scrollsVertically() || std::abs(velocity.y) < kMinimumVelocity) {
        velocity.y = 0;
    }
    return velocity;
}

gfx::Point ScrollView::pagingTarget(gfx::Point velocity) const {
    const gfx::Point offset = contentOffset();
    const gfx::Size page = bounds().size;
    auto axis = [](double position, double velocity, double pageLength, double minimum, double maximum) {
        if (pageLength <= 0) {
            return std::clamp(position, minimum, maximum);
        }
        const double exact = position / pageLength;
        // With pages of 300 and an offset of 420, the exact index is 1.4: a slow release goes to
        // page 1 at 300, a fast forward one to page 2 at 600, and a fast backward one to page 1.
        double index = std::round(exact);
        if (velocity > kPagingVelocity) {
            // The small allowance absorbs rounding: an offset a hair past page 2 would otherwise
            // be carried to page 3.
            index = std::ceil(exact - 1e-9);
        } else if (velocity < -kPagingVelocity) {
            index = std::floor(exact + 1e-9);
        }
        return std::clamp(index * pageLength, minimum, maximum);
    };
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    return {axis(offset.x, velocity.x, page.width, minimum.x, maximum.x),
            axis(offset.y, velocity.y, page.height, minimum.y, maximum.y)};
}

void ScrollView::endDragging(const Touch&) {
    // The speed is read before touch_ goes, since the samples live in it.
    const gfx::Point velocity = releaseVelocity();
    touch_.reset();
    finishDragging(velocity);
}

bool ScrollView::scrollWheel(gfx::Point delta) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!scrollEnabled_ || (delta.x == 0 && delta.y == 0)) {
        return false;
    }
    // A step is refused whole if either of its directions cannot scroll, so a diagonal step is not
    // taken by a view that scrolls vertically only.
    if ((delta.x != 0 && !scrollsHorizontally()) || (delta.y != 0 && !scrollsVertically())) {
        return false;
    }
    // While a finger is tracked the step is swallowed: it counts as handled but moves nothing.
    if (touch_) {
        return true;
    }
    const double now = foundation::nowSeconds();
    // The first step opens a run that the delegate sees as one drag. dragging_ is set without a
    // touch_, and the run lasts until the timer below fires or a finger lands.
    if (!wheelScrolling_) {
        stopMotion();
        wheelScrolling_ = true;
        dragging_ = true;
        wheelOffset_ = clampedOffset(contentOffset());
        wheelSamples_.clear();
        // The position before the first step is sampled at the same time as the step itself, so a
        // run of a single step has no speed and does not coast.
        wheelSamples_.emplace_back(now, wheelOffset_);
        flashIndicators();
        if (auto d = delegate()) {
            d->scrollViewWillBeginDragging(*this);
        }
    }
    // Clamped at every step: the wheel stops at the edges and does not stretch past them.
    wheelOffset_ = clampedOffset({wheelOffset_.x + delta.x, wheelOffset_.y + delta.y});
    wheelSamples_.emplace_back(now, wheelOffset_);
    flashIndicators();
    moveTo(wheelOffset_);
    // Each further step pushes the end of the run back.
    if (wheelEndTimer_) {
        wheelEndTimer_->setFireDate(now + kWheelEndDelay);
    } else {
        // The timer is this view's own member: it dies with the view.
        wheelEndTimer_ = foundation::Timer::scheduled(kWheelEndDelay, foundation::Repeats::No,
                                                      [this] { endWheelScroll(); });
    }
    return true;
}

void ScrollView::endWheelScroll() {
    wheelEndTimer_.reset();
    // The run may have been dropped by setScrollEnabled in the meantime.
    if (!wheelScrolling_) {
        return;
    }
    wheelScrolling_ = false;
    // The speed of the last steps, as a finger's release: the pause that ends the run is not a rest.
    const gfx::Point velocity =
        wheelSamples_.empty() ? gfx::Point{} : velocityOf(wheelSamples_, wheelSamples_.back().first);
    wheelSamples_.clear();
    finishDragging(velocity);
}

void ScrollView::finishDragging(gfx::Point velocity) {
    // Cleared first, so the delegate calls below already see the drag as over.
    dragging_ = false;

    // Where the release would come to rest on its own.
    const double k = -1000 * std::log(pagingEnabled_ ? kDecelerationRateFast : decelerationRate_);
    const gfx::Point offset = contentOffset();
    // Speed decays exponentially, so the whole way still to go is velocity / k. At a rate of 0.998
    // k is about 2.002, and a release at 1000 points per second travels about 499.5 points.
    gfx::Point target = pagingEnabled_
                            ? pagingTarget(velocity)
                            : clampedOffset({offset.x + velocity.x / k, offset.y + velocity.y / k});
    const gfx::Point natural = target;
    if (auto d = delegate()) {
        // The delegate receives the speed in points per millisecond and may replace the target.
        d->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, target);
    }
    // A target that is not a finite number is discarded in favour of the natural one.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) {
        target = natural;
    }
    // Compared before clamping, so a choice beyond the edge still counts as the delegate's own.
    const bool changed = target != natural;
    target = clampedOffset(target);
    // There is something left to do if the release had speed, must reach another offset, or left
    // the content past an edge.
    const bool decelerates = velocity != gfx::Point{} || target != offset || clampedOffset(offset) != offset;
    if (auto d = delegate()) {
        d->scrollViewDidEndDragging(*this, decelerates);
    }
    if (!decelerates) {
        flashIndicators();
        return;
    }
    if (auto d = delegate()) {
        d->scrollViewWillBeginDecelerating(*this);
    }
    // A natural target is not aimed at: the real release speed is kept, so a flick can run into
    // the edge and bounce. Aiming at the clamped target would stop exactly on the edge.
    startDeceleration(velocity, target, changed || pagingEnabled_);
}

// ---- motion

void ScrollView::startAxis(AxisMotion& axis,
                           double position,
                           double velocity,
                           double minimum,
                           double maximum,
                           double target,
                           bool aimAtTarget) {
    axis = AxisMotion{};
    axis.phaseStart = foundation::nowSeconds();
    axis.start = position;
    axis.position = position;
    if (position < minimum || position > maximum) {
        // Released past an edge: straight into the spring back.
        axis.active = true;
        axis.spring = true;
        axis.edge = position < minimum ? minimum : maximum;
        // For the spring, start is the distance from the edge: a position of -30 with a minimum of
        // 0 gives edge 0 and start -30.
        axis.start = position - axis.edge;
        axis.velocity = velocity;
        return;
    }
    // The rate is copied into the axis, so changing it later does not disturb a motion under way.
    axis.rate = pagingEnabled_ ? kDecelerationRateFast : decelerationRate_;
    const double k = -1000 * std::log(axis.rate);
    if (aimAtTarget) {
        // Since the total travel is velocity / k, this speed ends exactly on the target: 300
        // points away at k = 2.002 needs about 600.6 points per second.
        axis.velocity = (target - position) * k;
    } else {
        axis.velocity = velocity;
    }
    axis.active = std::abs(axis.velocity) > 0;
}

// Computes the position from the time since phaseStart and not from the previous tick, so late or
// missed ticks do not change the path. Returns false for an axis at rest, whose offset the caller
// leaves alone.
bool ScrollView::stepAxis(AxisMotion& axis, double now, double minimum, double maximum) {
    if (!axis.active) {
        return false;
    }
    const double t = now - axis.phaseStart;
    if (axis.spring) {
        // The critically damped solution and, below it, its derivative. From 30 points out with no
        // speed, 0.1 s gives (30 + 360 * 0.1) * exp(-1.2), about 19.9 points.
        const double decay = std::exp(-kSpringOmega * t);
        const double x = (axis.start + (axis.velocity + kSpringOmega * axis.start) * t) * decay;
        const double v =
            (axis.velocity - kSpringOmega * (axis.velocity + kSpringOmega * axis.start) * t) * decay;
        // Both must be small: an axis that has just shot over the edge is close to it but still
        // fast.
        if (std::abs(x) < 0.5 && std::abs(v) < 20) {
            axis.position = axis.edge;
            axis.active = false;
        } else {
            axis.position = axis.edge + x;
        }
        return true;
    }
    const double k = -1000 * std::log(axis.rate);
    // The share of speed left. At a rate of 0.998 after 0.5 s it is about 0.37, so a release at
    // 1000 points per second has covered about 316 of its 499.5 points.
    const double factor = std::pow(axis.rate, 1000 * t);
    const double total = axis.velocity / k;
    const double position = axis.start + total * (1 - factor);
    const double remaining = std::abs(total * factor);
    const double velocity = axis.velocity * factor;
    if (position < minimum || position > maximum) {
        const double edge = position < minimum ? minimum : maximum;
        // Without bouncing the axis simply stops on the edge.
        if (!bounces_) {
            axis.position = edge;
            axis.active = false;
            return true;
        }
        // Hits the edge with speed left: the spring takes over from there.
        axis.spring = true;
        axis.edge = edge;
        // From here start is a distance from the edge and the clock restarts, as the spring branch
        // expects on the next tick; the speed at the crossing carries over.
        axis.start = position - edge;
        axis.velocity = velocity;
        axis.phaseStart = now;
        axis.position = position;
        return true;
    }
    // The last half point is skipped, and the axis lands on the exact end of its travel, which is
    // the target when one was aimed at.
    if (remaining < 0.5) {
        axis.position = axis.start + total;
        axis.active = false;
    } else {
        axis.position = position;
    }
    return true;
}

void ScrollView::startDeceleration(gfx::Point velocity, gfx::Point target, bool aimAtTarget) {
    const gfx::Point offset = contentOffset();
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    startAxis(axisX_, offset.x, velocity.x, minimum.x, maximum.x, target.x, aimAtTarget);
    startAxis(axisY_, offset.y, velocity.y, minimum.y, maximum.y, target.y, aimAtTarget);
    // Happens, for instance, when a paging release already lies on its page. The end is reported
    // at once, so the beginning announced by finishDragging does not stay open.
    if (!axisX_.active && !axisY_.active) {
        if (auto d = delegate()) {
            d->scrollViewDidEndDecelerating(*this);
        }
        flashIndicators();
        return;
    }
    motion_ = Motion::decelerating;
    ensureDisplayLink();
}

// Also lets go of the display link. It tells the delegate nothing; callers that finish a motion
// normally do that themselves.
void ScrollView::stopMotion() {
    motion_ = Motion::none;
    axisX_.active = false;
    axisY_.active = false;
    displayLink_.reset();
}

void ScrollView::ensureDisplayLink() {
    if (!displayLink_) {
        displayLink_ = DisplayLink::create([this](DisplayLink&) { tick(); });
    }
}

void ScrollView::tick() {
    const double now = foundation::nowSeconds();
    if (motion_ == Motion::animating) {
        const double t = (now - animationStart_) / kScrollAnimationDuration;
        const double eased = easeInOut(t);
        const gfx::Point offset{animationFrom_.x + (animationTo_.x - animationFrom_.x) * eased,
                                animationFrom_.y + (animationTo_.y - animationFrom_.y) * eased};
        // The motion is stopped before the last move and the callbacks, so a delegate may start a
        // new one from the end callback. The final offset is animationTo_ itself, free of
        // rounding.
        if (t >= 1) {
            stopMotion();
            moveTo(animationTo_);
            flashIndicators();
            if (auto d = delegate()) {
                d->scrollViewDidEndScrollingAnimation(*this);
            }
            return;
        }
        flashIndicators();
        moveTo(offset);
        return;
    }
    if (motion_ != Motion::decelerating) {
        displayLink_.reset();
        return;
    }
    // The limits are read anew on each tick, so a content size or inset that changes during the
    // motion takes effect.
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    gfx::Point offset = contentOffset();
    if (stepAxis(axisX_, now, minimum.x, maximum.x)) {
        offset.x = axisX_.position;
    }
    if (stepAxis(axisY_, now, minimum.y, maximum.y)) {
        offset.y = axisY_.position;
    }
    const bool done = !axisX_.active && !axisY_.active;
    // Both axes must rest before the link is released. The end callback waits until after the
    // final moveTo, so the delegate hears of the last offset first.
    if (done) {
        stopMotion();
    }
    flashIndicators();
    moveTo(offset);
    if (done) {
        if (auto d = delegate()) {
            d->scrollViewDidEndDecelerating(*this);
        }
    }
}

// ---- layout and indicators

void ScrollView::boundsSizeDidChange(const gfx::Size& oldSize) {
    View::boundsSizeDidChange(oldSize);
    updateIndicators();
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    updateIndicators();
}

void ScrollView::didAddSubview(View* subview) {
    View::didAddSubview(subview);
    if (placingIndicators_ || subview == verticalIndicator_.get() || subview == horizontalIndicator_.get()) {
        return;
    }
    // The indicators stay above the content.
    placingIndicators_ = true;
    bringSubviewToFront(horizontalIndicator_.get());
    // Moved last, so the vertical bar ends up on top of the horizontal one.
    bringSubviewToFront(verticalIndicator_.get());
    placingIndicators_ = false;
}

void ScrollView::updateIndicators() {
    // The bars do not exist until the constructor has made them.
    if (!verticalIndicator_ || !horizontalIndicator_) {
        return;
    }
    const gfx::Rect area = bounds();
    const gfx::EdgeInsets inset = adjustedContentInset();
    const double contentHeight = contentSize_.height + inset.top + inset.bottom;
    const double contentWidth = contentSize_.width + inset.left + inset.right;
    const bool vertical = showsVerticalIndicator_ && contentHeight > area.size.height;
    const bool horizontal = showsHorizontalIndicator_ && contentWidth > area.size.width;
    verticalIndicator_->setHidden(!vertical);
    horizontalIndicator_->setHidden(!horizontal);
    if (vertical) {
        const double track = area.size.height - 2 * kIndicatorInset;
        // With 600 points visible of 1200 and no insets, the track is 594 and the bar 297 long. At
        // offset 300 the fraction is 0.5, which puts the bar 3 + 148.5 points below the visible
        // top.
        const double length = std::max(kIndicatorMinimumLength, track * area.size.height / contentHeight);
        // The floor of 1 keeps the division steady when the content is barely longer than the
        // view.
        const double range = std::max(1.0, contentHeight - area.size.height);
        // Clamped, so the bar stays inside its track while the content is stretched past an edge.
        const double fraction = std::clamp((area.origin.y + inset.top) / range, 0.0, 1.0);
        // The frame includes the bounds origin because the bars are subviews and would otherwise
        // scroll away with the content. That is why moveTo updates them on every change of offset.
        verticalIndicator_->setFrame(gfx::Rect(area.maxX() - kIndicatorInset - kIndicatorThickness,
                                               area.origin.y + kIndicatorInset + (track - length) * fraction,
                                               kIndicatorThickness, length));
    }
    if (horizontal) {
        const double track = area.size.width - 2 * kIndicatorInset;
        const double length = std::max(kIndicatorMinimumLength, track * area.size.width / contentWidth);
        const double range = std::max(1.0, contentWidth - area.size.width);
        const double fraction = std::clamp((area.origin.x + inset.left) / range, 0.0, 1.0);
        horizontalIndicator_->setFrame(
            gfx::Rect(area.origin.x + kIndicatorInset + (track - length) * fraction,
                      area.maxY() - kIndicatorInset - kIndicatorThickness, length, kIndicatorThickness));
    }
}

void ScrollView::flashIndicators() {
    updateIndicators();
    verticalIndicator_->setAlpha(1);
    horizontalIndicator_->setAlpha(1);
    auto& loop = foundation::RunLoop::main();
    // Each flash replaces the pending fade, so the wait counts from the latest one.
    indicatorFadeEntry_.cancel();
    std::weak_ptr<View> weak = sharedView();
    indicatorFadeEntry_ = loop.postAfter(kIndicatorFadeDelay, [weak] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) {
            return;
        }
        self->indicatorFadeEntry_.detach();
        // While a drag or motion goes on the wait starts over, so the bars stay visible until the
        // view has come to rest.
        if (self->dragging_ || self->motion_ != Motion::none) {
            self->flashIndicators();
            return;
        }
        self->verticalIndicator_->setAlpha(0);
        self->horizontalIndicator_->setAlpha(0);
    });
}

}  // namespace ui
