#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/LayerRenderer.h"

namespace ui {

class Window;
class ViewController;

using PixelRect = internal::PixelRect;

// What fills a window: the controller layer puts its root view controller here. A window shows
// the content's view as its root view and tells the content when it comes and goes.
class RootContent {
public:
    virtual ~RootContent() = default;
    [[nodiscard]] virtual std::shared_ptr<View> rootContentView() = 0;
    virtual void rootContentWillLeaveWindow(Window& window) {}
    virtual void rootContentDidEnterWindow(Window& window) {}
};

// The root of a view tree on a screen: it receives touches and keys from a host, lays its tree
// out and renders it.
//
// Screen. A window covers the main screen (Screen, from the device layer) and knows the insets
// its bars and notch take (safe area). updateScreenMetrics() reads them again after a test or the
// settings change the device.
//
// Updates. Any change below the window marks it: a layout pass is posted on the main run loop
// (once per turn, the way the platform lays out at the end of an event), and needsDisplay()
// tells a host that a frame would differ. renderFrame() lays out and redraws only the damaged
// parts of the kept frame buffer; renderImage() draws everything afresh.
//
// Touches. A touch that begins is hit-tested once; its moves and its end go to the same view,
// even if the view has moved away. Keys go to the first responder, else up from the root view.
//
// Created with ui::make<Window>(); one window is the key window. Main thread only.
class Window : public View, public LayerHost {
public:
    Window();
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    // ---- key window
    [[nodiscard]] static std::shared_ptr<Window> keyWindow();
    void makeKeyAndVisible();
    void makeKeyWindow();
    [[nodiscard]] bool isKeyWindow() const;

    // ---- level
    // Where the window stands among the app's windows: the app's own at the normal level, the
    // system's prompts and alerts above it. The app-wide walks to the screen the user sees start
    // from a window of the normal level.
    static constexpr double kNormalLevel = 0;
    [[nodiscard]] double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }

    // ---- content
    // Shows the view full-size as the root, replacing the previous root view.
    void setRootView(std::shared_ptr<View> view);
    [[nodiscard]] const std::shared_ptr<View>& rootView() const { return rootView_; }
    void setRootContent(std::shared_ptr<RootContent> content);
    [[nodiscard]] const std::shared_ptr<RootContent>& rootContent() const { return rootContent_; }
    // The root content as a view controller (defined with the controllers, ViewController.cpp).
    [[nodiscard]] std::shared_ptr<ViewController> rootViewController() const;
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // ---- screen
    void updateScreenMetrics();
    [[nodiscard]] gfx::EdgeInsets screenSafeAreaInsets() const;
    // Replaces the insets the screen size gives (none: back to them).
    void setScreenSafeAreaInsets(std::optional<gfx::EdgeInsets> insets);

    // ---- events
    // A touch at a point in window coordinates. Touches are told apart by identifier.
    void sendTouch(TouchPhase phase,
                   std::uint64_t identifier,
                   const gfx::Point& location,
                   std::optional<double> timestamp = std::nullopt);
    // A mouse wheel or two-finger scroll at a point in window coordinates, delta in points of content
    // movement: the innermost scroll view under the point that scrolls along it takes it. False when
    // none does.
    bool sendScrollWheel(const gfx::Point& location, const gfx::Point& delta);
    // Ends every touch that is down with a cancel (the host lost the pointer).
    void cancelAllTouches();
    [[nodiscard]] std::size_t activeTouchCount() const { return touches_.size(); }
    // True when a responder handled the key.
    bool sendKeyEvent(const KeyEvent& event);
    void setUnhandledKeyHandler(std::function<void(const KeyEvent&)> handler) {
        unhandledKey_ = std::move(handler);
    }
    [[nodiscard]] Responder* firstResponder() const { return firstResponder_; }
    void setFirstResponder(Responder* responder) { firstResponder_ = responder; }

    // ---- updates and rendering
    // Marks the window for a layout pass on the next turn of the main run loop and a new frame.
    void scheduleUpdate();
    // The same for every window (the layout engine calls it when any constraint changes).
    static void scheduleUpdateOfAllWindows();
    // Whether the next frame would differ from the last one drawn.
    [[nodiscard]] bool needsDisplay() const;
    // Device pixels per point of the frame buffer; 0 (the default) follows the screen's scale.
    void setRenderScale(double scale) { renderScale_ = scale; }
    [[nodiscard]] double renderScale() const;
    // Lays out and redraws what changed into the frame buffer; returns the rectangles redrawn.
    std::vector<PixelRect> renderFrame();
    [[nodiscard]] const gfx::PixelBuffer& framebuffer();
    // The frame buffer as an image (after renderFrame()).
    [[nodiscard]] std::optional<gfx::Image> frameImage();
    // The whole window drawn afresh, no raster reused (scale 0: the render scale).
    [[nodiscard]] std::optional<gfx::Image> renderImage(double scale = 0);
    // Told whenever a change asks for a new frame (the desktop host wakes up for it).
    void setDisplayRequestHandler(std::function<void()> handler) { displayRequest_ = std::move(handler); }

    // LayerHost
    void layerTreeDidChange() override;

private:
    void ensureCompositor();

    std::shared_ptr<View> rootView_;
    std::shared_ptr<RootContent> rootContent_;
    std::optional<gfx::EdgeInsets> safeAreaOverride_;
    Responder* firstResponder_ = nullptr;
    std::function<void(const KeyEvent&)> unhandledKey_;
    std::function<void()> displayRequest_;
    std::map<std::uint64_t, std::shared_ptr<Touch>> touches_;
    struct LastTap {
        double time = -1;
        gfx::Point location;
        int count = 0;
    } lastTap_;
    bool updatePosted_ = false;
    bool dirty_ = true;
    double renderScale_ = 0;
    double windowLevel_ = kNormalLevel;
    std::unique_ptr<internal::Compositor> compositor_;
};

}  // namespace ui
