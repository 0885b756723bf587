/*
 * Turns a host's touches, keys and wheel deltas into responder calls, and turns changes in the
 * tree into layout passes and frames. A change arrives through scheduleUpdate or
 * layerTreeDidChange, which set dirty_ and wake the host by displayRequest_; renderFrame then lays
 * out, fits the compositor to the window's size and scale, clears dirty_ and draws. A touch stays
 * in touches_ from began until ended or cancelled, which is how its later phases find the view hit
 * at the start.
 */
#include "platform/ui/Window.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/internal/GestureRouting.h"

namespace ui {

namespace {

// Weak, so being key does not keep a window alive; once it is destroyed, lock() gives null and
// there is no key window.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> slot;
    return slot;
}

// Every window alive, for changes that concern them all (a constraint changed somewhere).
struct LiveWindows {
    // Non-owning pointers: the constructor adds a window and the destructor takes it out again.
    std::vector<Window*> windows;
};
std::vector<Window*>& liveWindows() {
    return foundation::Environment::current()
        .shared<LiveWindows>(+[] { return std::make_unique<LiveWindows>(); })
        .windows;
}

// Two taps count as one double tap within this time and distance.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 10;

}  // namespace

Window::Window() : Window(Screen::bounds()) {}

Window::Window(const gfx::Rect& frame) : View(frame) {
    markAsWindow();
    layer().setHost(this);
    liveWindows().push_back(this);
}

// The members and the View base are destroyed after this body, so the layer must have no host by
// then; otherwise a change made while the tree comes apart would call into a window that is going
// away.
Window::~Window() {
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    layer().setHost(nullptr);
    firstResponder_ = nullptr;
}

std::shared_ptr<Window> Window::keyWindow() {
    return keyWindowSlot().lock();
}

// shared_from_this() needs a shared owner, so this cannot be called from the constructor or on a
// window that no shared_ptr holds.
void Window::makeKeyWindow() {
    keyWindowSlot() = std::static_pointer_cast<Window>(shared_from_this());
}

void Window::makeKeyAndVisible() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    makeKeyWindow();
    setHidden(false);
    scheduleUpdate();
}

bool Window::isKeyWindow() const {
    return keyWindowSlot().lock().get() == this;
}

void Window::setRootView(std::shared_ptr<View> view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (view == rootView_) {
        return;
    }
    if (rootView_) {
        rootView_->removeFromSuperview();
    }
    rootView_ = std::move(view);
    if (rootView_) {
        // The full size is set before the mask, which then keeps the view filling the window
        // through later resizes.
        rootView_->setFrame(bounds());
        rootView_->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
        addSubview(rootView_);
    }
}

// The old content is told while its view is still in the window, the new one only after its view
// was added. Null clears the root. Passing the content already set still runs both callbacks,
// since only setRootView compares.
void Window::setRootContent(std::shared_ptr<RootContent> content) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (rootContent_) {
        rootContent_->rootContentWillLeaveWindow(*this);
    }
    rootContent_ = std::move(content);
    setRootView(rootContent_ ? rootContent_->rootContentView() : nullptr);
    if (rootContent_) {
        rootContent_->rootContentDidEnterWindow(*this);
    }
}

void Window::updateScreenMetrics() {
    setFrame(Screen::bounds());
    setNeedsLayout();
}

gfx::EdgeInsets Window::screenSafeAreaInsets() const {
    return safeAreaOverride_ ? *safeAreaOverride_ : Screen::safeAreaInsets(bounds().size);
}

void Window::setScreenSafeAreaInsets(std::optional<gfx::EdgeInsets> insets) {
    safeAreaOverride_ = insets;
    setNeedsLayout();
}

// ---- events

void Window::sendTouch(TouchPhase phase,
                       std::uint64_t identifier,
                       const gfx::Point& location,
                       std::optional<double> timestamp) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Holds the window until the call returns: a handler may let go of the last other reference to
    // it.
    std::shared_ptr<View> keep = sharedView();
    const double time = timestamp.value_or(foundation::nowSeconds());
    Event event;
    event.timestamp_ = time;
    std::shared_ptr<Touch> touch;
    if (phase == TouchPhase::began) {
        if (touches_.count(identifier)) {
            return;
        }
        // Touches hit what is laid out now, as after the platform's end-of-event layout.
        layoutIfNeeded();
        touch = std::make_shared<Touch>();
        touch->identifier_ = identifier;
        touch->phase_ = TouchPhase::began;
        touch->timestamp_ = time;
        touch->window_ = this;
        touch->location_ = touch->previous_ = location;
        // Measured from the end of the last tap to the start of this touch; a time of -1 means no
        // tap yet. After a tap that ended at 2.00 s at (50, 50), a touch at 2.30 s at (56, 50)
        // counts 2, while one at 2.40 s starts again at 1.
        const bool repeats = lastTap_.time >= 0 && time - lastTap_.time <= kMultiTapInterval &&
                             lastTap_.location.distanceTo(location) <= kMultiTapDistance;
        touch->tapCount_ = repeats ? lastTap_.count + 1 : 1;
        touch->view_ = hitTest(location, &event);
        touches_[identifier] = touch;
    } else {
        auto it = touches_.find(identifier);
        if (it == touches_.end()) {
            return;
        }
        touch = it->second;
        touch->previous_ = touch->location_;
        touch->location_ = location;
        touch->timestamp_ = time;
        touch->phase_ = phase == TouchPhase::stationary ? TouchPhase::moved : phase;
    }
    // Collected before the erase below, so a touch that ends is still listed in its own last
    // event.
    for (const auto& [id, t] : touches_) {
        event.touches_.push_back(t);
    }
    const TouchSet changed{touch};
    std::shared_ptr<View> target = touch->view();
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        // Forgotten before the handlers run, so a handler that cancels all touches does not end
        // this one twice. A cancelled touch leaves lastTap_ alone and cannot be the first half of
        // a double tap.
        touches_.erase(identifier);
        if (phase == TouchPhase::ended) {
            lastTap_ = {time, location, touch->tapCount_};
        }
    }
    // Gesture recognisers see the change first and may take the touch from its view.
    if (!internal::routeTouchToGestureRecognizers(touch, event)) {
        return;
    }
    if (!target) {
        return;
    }
    switch (touch->phase_) {
        case TouchPhase::began:
            target->touchesBegan(changed, event);
            break;
        case TouchPhase::moved:
        case TouchPhase::stationary:
            target->touchesMoved(changed, event);
            break;
        case TouchPhase::ended:
            target->touchesEnded(changed, event);
            break;
        case TouchPhase::cancelled:
            target->touchesCancelled(changed, event);
            break;
    }
}

bool Window::sendScrollWheel(const gfx::Point& location, const gfx::Point& delta) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    layoutIfNeeded();
    const std::shared_ptr<View> hit = hitTest(location, nullptr);
    for (View* view = hit.get(); view != nullptr; view = view->superview()) {
        auto* scrollView = dynamic_cast<ScrollView*>(view);
        if (scrollView == nullptr) {
            continue;
        }
        // Its delegate may take it out of the tree while it scrolls.
        const auto keep = scrollView->shared_from_this();
        if (scrollView->scrollWheel(delta)) {
            return true;
        }
    }
    return false;
}

void Window::cancelAllTouches() {
    // Copied first, because sendTouch erases from touches_ and would invalidate the iterator of a
    // loop over it.
    std::vector<std::pair<std::uint64_t, gfx::Point>> down;
    for (const auto& [id, t] : touches_) {
        down.emplace_back(id, t->locationInWindow());
    }
    for (const auto& [id, location] : down) {
        sendTouch(TouchPhase::cancelled, id, location);
    }
}

bool Window::sendKeyEvent(const KeyEvent& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<View> keep = sharedView();
    // Falls back from the first responder to the root view, then to the window itself, so there is
    // a target even in an empty window.
    Responder* target = firstResponder_;
    if (!target) {
        target = rootView_ ? static_cast<Responder*>(rootView_.get()) : this;
    }
    const bool handled = event.phase == KeyEvent::Phase::down ? target->keyDown(event) : target->keyUp(event);
    if (!handled && unhandledKey_) {
        unhandledKey_(event);
    }
    return handled;
}

// ---- updates

void Window::scheduleUpdateOfAllWindows() {
    for (Window* window : liveWindows()) {
        window->scheduleUpdate();
    }
}

void Window::scheduleUpdate() {
    // The mark and the host's wake-up happen on each call; only the layout pass is limited to one
    // until it has run.
    dirty_ = true;
    if (displayRequest_) {
        displayRequest_();
    }
    std::weak_ptr<Responder> weak = weak_from_this();
    // A window still being made (or already going) has no owner to post for.
    if (updatePosted_ || weak.expired()) {
        return;
    }
    updatePosted_ = true;
    foundation::RunLoop::main()
        .post([weak] {
            auto self = std::static_pointer_cast<Window>(weak.lock());
            if (!self) {
                return;
            }
            // Cleared before the layout, so that a change made during it can post a further pass.
            self->updatePosted_ = false;
            self->layoutIfNeeded();
        })
        .detach();
}

void Window::layerTreeDidChange() {
    // Wakes the host only for the first change since the last frame, and posts no layout pass.
    if (!dirty_) {
        dirty_ = true;
        if (displayRequest_) {
            displayRequest_();
        }
    }
}

bool Window::needsDisplay() const {
    // A frame that had animations calls for another one, since time alone changes what they show.
    return dirty_ || updatePosted_ || !compositor_ || compositor_->hadAnimations();
}

double Window::renderScale() const {
    return renderScale_ > 0 ? renderScale_ : Screen::scale();
}

void Window::ensureCompositor() {
    const double scale = renderScale();
    const gfx::Size size = bounds().size;
    if (!compositor_) {
        // Resized only on a real difference: resize makes a new buffer and forces a full redraw.
        compositor_ = std::make_unique<internal::Compositor>(size, scale);
    } else if (compositor_->scale() != scale || compositor_->size() != size) {
        compositor_->resize(size, scale);
    }
}

std::vector<PixelRect> Window::renderFrame() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    layoutIfNeeded();
    ensureCompositor();
    // Cleared after the layout, which may itself mark the window, and before the drawing, so a
    // change reported while drawing still asks for another frame.
    dirty_ = false;
    return compositor_->renderFrame(layer());
}

const gfx::PixelBuffer& Window::framebuffer() {
    ensureCompositor();
    return compositor_->framebuffer();
}

std::optional<gfx::Image> Window::frameImage() {
    ensureCompositor();
    return compositor_->image();
}

// Leaves dirty_ and the kept frame buffer as they are, so a picture taken here does not stand in
// for a frame.
std::optional<gfx::Image> Window::renderImage(double scale) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    layoutIfNeeded();
    return internal::Compositor::renderFromScratch(layer(), bounds().size, scale > 0 ? scale : renderScale());
}

}  // namespace ui
