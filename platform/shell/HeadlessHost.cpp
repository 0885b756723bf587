/*
 * Drives a ui::Window from code, with no screen or event source: callers feed in time, touches and
 * keys and read images back. Input calls share one order: pump() first runs due work and settles
 * the layout, then the event goes to the window. tap(), drag() and pressKey() pump once more, so
 * that work their events made due has run before they return.
 */
#include "platform/shell/HeadlessHost.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Make.h"

namespace shell {

HeadlessHost::HeadlessHost(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // From here on window_ is not null, and the other methods use it unchecked.
    if (!window_) {
        window_ = ui::make<ui::Window>();
    }
    window_->makeKeyAndVisible();
}

HeadlessHost::~HeadlessHost() {
    window_->cancelAllTouches();
}

void HeadlessHost::setRootView(std::shared_ptr<ui::View> view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    window_->setRootView(std::move(view));
    pump();
}

void HeadlessHost::pump() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Work that runs here may change the layout, so the layout comes second.
    foundation::RunLoop::main().runPending();
    window_->layoutIfNeeded();
}

void HeadlessHost::advance(double seconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    foundation::RunLoop::main().advance(seconds);
    window_->layoutIfNeeded();
}

void HeadlessHost::touchDown(const gfx::Point& point, std::uint64_t touch) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    window_->sendTouch(ui::TouchPhase::began, touch, point);
}

void HeadlessHost::touchMove(const gfx::Point& point, std::uint64_t touch) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    window_->sendTouch(ui::TouchPhase::moved, touch, point);
}

void HeadlessHost::touchUp(const gfx::Point& point, std::uint64_t touch) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    window_->sendTouch(ui::TouchPhase::ended, touch, point);
}

void HeadlessHost::touchCancel() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    window_->cancelAllTouches();
}

bool HeadlessHost::tap(const ui::View& view, std::optional<gfx::Point> pointInView) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    if (view.window() != window_.get()) {
        return false;
    }
    const gfx::Point local = pointInView.value_or(view.bounds().center());
    // The point is converted once, after the layout has settled, so the release lands where the
    // press did even if the press moves the view.
    const gfx::Point p = view.convertPoint(local, nullptr);
    touchDown(p);
    touchUp(p);
    pump();
    return true;
}

bool HeadlessHost::drag(const ui::View& view,
                        const gfx::Point& from,
                        const gfx::Point& to,
                        int steps,
                        double secondsPerStep) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    if (view.window() != window_.get()) {
        return false;
    }
    touchDown(view.convertPoint(from, nullptr));
    // Zero or negative steps still give one move, straight to the end. Going from x = 0 to 80 in 8
    // steps moves to 10, 20 and so on up to 80, each point converted anew, so the path follows a
    // view that moves meanwhile.
    const int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) {
        if (secondsPerStep > 0) {
            advance(secondsPerStep);
        }
        touchMove(view.convertPoint(gfx::Point::lerp(from, to, static_cast<double>(i) / n), nullptr));
    }
    touchUp(view.convertPoint(to, nullptr));
    pump();
    return true;
}

bool HeadlessHost::pressKey(int key, std::string text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    ui::KeyEvent down;
    down.key = key;
    down.text = std::move(text);
    // The caller learns whether the press was handled; the answer to the release is dropped.
    const bool handled = window_->sendKeyEvent(down);
    ui::KeyEvent up = down;
    up.phase = ui::KeyEvent::Phase::up;
    window_->sendKeyEvent(up);
    pump();
    return handled;
}

std::optional<gfx::Image> HeadlessHost::render() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    // The frame buffer has to be brought up to date before the image is taken from it.
    window_->renderFrame();
    return window_->frameImage();
}

std::optional<gfx::Image> HeadlessHost::renderFromScratch(double scale) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    pump();
    return window_->renderImage(scale);
}

}  // namespace shell
