#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace shell {

// Runs a window with no screen: for tests, CI and scripted runs.
//
// Time is whatever clock the process has installed; tests install a ManualClock and move it with
// advance(), which fires every due timer, display-link frame, animation completion and
// dispatch-after in order, then lays the window out. Touches are synthetic: tap(view) presses and
// releases at the view's centre, drag(view, from, to) moves in steps between two points of the
// view, and the touchDown/Move/Up calls give full control. Each touch call first runs the work
// already due, as the platform delivers events between turns of the loop. render() draws the
// frame buffer incrementally, exactly as a screen host would. Main thread only.
class HeadlessHost {
public:
    // Without a window one is made for the screen the device layer describes.
    explicit HeadlessHost(std::shared_ptr<ui::Window> window = nullptr);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    [[nodiscard]] ui::Window& window() const { return *window_; }
    [[nodiscard]] const std::shared_ptr<ui::Window>& windowPtr() const { return window_; }
    void setRootView(std::shared_ptr<ui::View> view);

    // Runs everything due now, then lays out.
    void pump();
    // Moves the manual clock forward (see RunLoop::advance), then lays out.
    void advance(double seconds);

    // Touches at points in window coordinates.
    void touchDown(const gfx::Point& point, std::uint64_t touch = 1);
    void touchMove(const gfx::Point& point, std::uint64_t touch = 1);
    void touchUp(const gfx::Point& point, std::uint64_t touch = 1);
    // The system takes every touch that is down away (a cancel).
    void touchCancel();
    // A press and release at a point of the view (its centre by default). False when the view is
    // not in this window.
    bool tap(const ui::View& view, std::optional<gfx::Point> pointInView = std::nullopt);
    // Press at `from`, `steps` moves to `to` (points of the view), release at `to`; with
    // secondsPerStep the clock advances between moves.
    bool drag(const ui::View& view,
              const gfx::Point& from,
              const gfx::Point& to,
              int steps = 8,
              double secondsPerStep = 0);
    // A key pressed and released.
    bool pressKey(int key, std::string text = {});

    // The frame buffer after an incremental frame.
    [[nodiscard]] std::optional<gfx::Image> render();
    // The window drawn afresh (scale 0: the window's render scale).
    [[nodiscard]] std::optional<gfx::Image> renderFromScratch(double scale = 0);

private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace shell
