#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

struct SDL_Window;

namespace shell {

// Shows a window on the desktop through SDL2: a window of the screen's size in points times the
// host's scale, drawn from the ui::Window's frame buffer whenever something changed, with mouse
// presses, drags and releases turned into touches and the keyboard into key events (typed
// text arrives as SDL text input: a key event with key 0 that carries the text).
//
// The host drives the main run loop itself: each step() waits for an SDL event or the loop's next
// deadline (at most a frame), runs what is due, and presents a frame if the window needs one, at
// most 60 times a second (running animations keep asking for frames). Only the damaged rectangles
// are copied to the screen. The scale defaults to $ZENTROVA_WINDOW_SCALE,
// else 1 (a phone at scale 3 would not fit a desktop screen); touches are divided by it.
//
// open() fails (with SDL's message) when no video driver can be initialised. SDL is initialised
// by the first host and shut down with the last. Main thread only.
class DesktopHost {
public:
    struct Options {
        std::string title = "Zentrova";
        double scale = 0;
        bool hidden = false;
        // An SDL video driver to use ("offscreen" for tests); empty lets SDL choose.
        std::string videoDriver;
    };
    static constexpr double kFrameInterval = 1.0 / 60;

    [[nodiscard]] static std::unique_ptr<DesktopHost> open(std::shared_ptr<ui::Window> window,
                                                           Options options,
                                                           std::string* error = nullptr);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    [[nodiscard]] ui::Window& window() const { return *window_; }
    [[nodiscard]] double scale() const { return scale_; }
    // The SDL video driver in use ("x11", "offscreen", ...).
    [[nodiscard]] std::string videoDriver() const;

    // One turn of the loop; false once the user closed the window or stop() was called.
    bool step(double maxWaitSeconds = 1.0 / 60);
    // Steps until closed.
    void run();
    void stop() { running_ = false; }
    // Draws a frame now if the window needs one; true when it drew.
    bool present();
    // What the SDL window surface shows, as an image of the host's scale.
    [[nodiscard]] std::optional<gfx::Image> screenshot() const;

private:
    DesktopHost(std::shared_ptr<ui::Window> window, SDL_Window* sdlWindow, double scale);
    void handleEvents(double waitSeconds);

    std::shared_ptr<ui::Window> window_;
    SDL_Window* sdlWindow_ = nullptr;
    double scale_ = 1;
    bool running_ = true;
    bool mouseDown_ = false;
    bool needsFullCopy_ = true;
    // Real (steady) time of the last frame presented, for pacing.
    double lastPresent_ = -1;
};

}  // namespace shell
