/*
 * Connects a ui::Window to an SDL window: input and window events go in, finished pixels come out.
 * open() sets the hints, starts SDL and sizes the window in pixels, and the host's destructor
 * undoes this. Each step() works out how long it may sleep, drains the SDL events, runs the due
 * run-loop work and then presents, so a frame can show the input handled just before it. Two
 * fields tie these parts together: needsFullCopy_ asks for the whole frame buffer to be copied,
 * and lastPresent_ spaces the frames.
 */
#include "platform/shell/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

namespace shell {

namespace {

int& sdlUsers() {
    static int users = 0;
    return users;
}

// The count rises after a successful start, so a caller that gets false holds nothing and must not
// call releaseSDL(). With one host already open, a second skips the initialisation and takes the
// count from 1 to 2.
bool acquireSDL(std::string* error) {
    if (sdlUsers() == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    ++sdlUsers();
    return true;
}

void releaseSDL() {
    // The check for a positive count keeps it from going negative; SDL's subsystems stop when it
    // falls from 1 to 0.
    if (sdlUsers() > 0 && --sdlUsers() == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double scaleFromEnvironment() {
    if (const char* text = std::getenv("ZENTROVA_WINDOW_SCALE")) {
        // atof gives 0 for text that is not a number, so "abc", "0" and "5" all end at 1, while
        // "1.5" is taken.
        const double v = std::atof(text);
        if (v > 0 && v <= 4) {
            return v;
        }
    }
    return 1;
}

// The window's own events as the application's life cycle: hidden or minimised is the
// background, shown or restored the foreground, losing the focus resigns active.
void mapWindowEventToLifeCycle(Uint8 windowEvent) {
    auto& app = ui::Application::shared();
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            app.enterBackground();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            app.enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app.resignActive();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.becomeActive();
            break;
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::open(std::shared_ptr<ui::Window> window,
                                               Options options,
                                               std::string* error) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!window) {
        if (error) {
            *error = "no window";
        }
        return nullptr;
    }
    // SDL reads this hint when its video starts, so it has to be set before acquireSDL(). A host
    // opened while another is alive keeps the driver already running.
    if (!options.videoDriver.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    // Frames are drawn by Cairo and only copied: a GPU renderer behind the window surface would
    // add nothing but a driver to load.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!acquireSDL(error)) {
        return nullptr;
    }
    const double scale = options.scale > 0 ? options.scale : scaleFromEnvironment();
    const gfx::Size size = window->bounds().size;
    // The small subtraction keeps a rounding error from adding a pixel: a product a hair above 640
    // stays 640, while 562.5 becomes 563. An empty window still gets one pixel.
    const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-7)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-7)));
    const Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdlWindow) {
        if (error) {
            *error = SDL_GetError();
        }
        releaseSDL();
        return nullptr;
    }
    // From here the host owns the SDL window and the count taken above; the failure path before
    // this had to give the count back itself.
    std::unique_ptr<DesktopHost> host(new DesktopHost(std::move(window), sdlWindow, scale));
    return host;
}

DesktopHost::DesktopHost(std::shared_ptr<ui::Window> window, SDL_Window* sdlWindow, double scale)
    : window_(std::move(window)), sdlWindow_(sdlWindow), scale_(scale) {
    // The frame buffer is copied pixel for pixel, so the window has to render at the scale open()
    // used for the SDL window's size.
    window_->setRenderScale(scale_);
    window_->makeKeyAndVisible();
}

DesktopHost::~DesktopHost() {
    // The ui::Window is shared and may outlive the host, so it is left with no touch down and no
    // display handler.
    window_->cancelAllTouches();
    window_->setDisplayRequestHandler({});
    // The window goes before the count, since releaseSDL() may shut down the video subsystem it
    // belongs to.
    if (sdlWindow_) {
        SDL_DestroyWindow(sdlWindow_);
    }
    releaseSDL();
}

std::string DesktopHost::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

namespace {

// How far one notch of a mouse wheel moves the content; a touchpad reports fractions of a notch.
constexpr double kPointsPerWheelStep = 40;

int wheelX(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return wheel.mouseX;
#else
    int x = 0;
    SDL_GetMouseState(&x, nullptr);
    return x;
#endif
}

int wheelY(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return wheel.mouseY;
#else
    int y = 0;
    SDL_GetMouseState(nullptr, &y);
    return y;
#endif
}

// One notch away from the user, y = 1, gives -40 points, and a touchpad's 0.25 gives -10. A
// flipped wheel reports the opposite signs, so they are turned back first.
gfx::Point wheelDelta(const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 0, 18)
    double x = wheel.preciseX;
    double y = wheel.preciseY;
#else
    double x = wheel.x;
    double y = wheel.y;
#endif
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
    }
    // SDL's positive y is the wheel turned away from the user, which shows what lies above: the
    // offset gets smaller. Positive x shows what lies to the right.
    return {x * kPointsPerWheelStep, -y * kPointsPerWheelStep};
}

}  // namespace

// The first call may sleep until an event comes; the loop then polls without waiting until the
// queue is empty, so one turn handles everything that has piled up.
void DesktopHost::handleEvents(double waitSeconds) {
    SDL_Event event;
    bool have = false;
    if (waitSeconds > 0) {
        // SDL takes whole milliseconds: 0.0167 s becomes 16, and 0.0004 s would become 0, so it is
        // raised to 1.
        have = SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(waitSeconds * 1000))) != 0;
    } else {
        have = SDL_PollEvent(&event) != 0;
    }
    while (have) {
        const auto toPoints = [this](int x, int y) { return gfx::Point{x / scale_, y / scale_}; };
        switch (event.type) {
            case SDL_QUIT:
                running_ = false;
                ui::Application::shared().terminate();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The mouse acts as a single touch with id 1. A press counts only while none is
                // held, so touch 1 can't begin twice without an end or a cancel between.
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    window_->sendTouch(ui::TouchPhase::began, 1, toPoints(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    window_->sendTouch(ui::TouchPhase::moved, 1, toPoints(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    window_->sendTouch(ui::TouchPhase::ended, 1, toPoints(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEWHEEL:
                if (!mouseDown_) {
                    window_->sendScrollWheel(toPoints(wheelX(event.wheel), wheelY(event.wheel)),
                                             wheelDelta(event.wheel));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                ui::KeyEvent key;
                key.phase = event.type == SDL_KEYDOWN ? ui::KeyEvent::Phase::down : ui::KeyEvent::Phase::up;
                key.key = event.key.keysym.sym;
                const Uint16 mod = event.key.keysym.mod;
                key.shift = (mod & KMOD_SHIFT) != 0;
                key.control = (mod & KMOD_CTRL) != 0;
                key.alt = (mod & KMOD_ALT) != 0;
                key.command = (mod & KMOD_GUI) != 0;
                key.isRepeat = event.key.repeat != 0;
                // With SDL's text input on (the desktop default), typed text comes as its own
                // event, in the keyboard's layout and through input methods.
                if (key.key > 0 && key.key < 128 && std::isprint(key.key) && !SDL_IsTextInputActive()) {
                    char c = static_cast<char>(key.key);
                    // SDL's key code is the same with and without shift, 'a' for the A key, so the
                    // capital is made here.
                    if (key.shift) {
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    }
                    key.text = std::string(1, c);
                }
                window_->sendKeyEvent(key);
                break;
            }
            case SDL_TEXTINPUT: {
                // Text typed with the keyboard: a key with no code of its own that carries it.
                ui::KeyEvent typed;
                typed.text = event.text.text;
                window_->sendKeyEvent(typed);
                typed.phase = ui::KeyEvent::Phase::up;
                window_->sendKeyEvent(typed);
                break;
            }
            case SDL_WINDOWEVENT:
                mapWindowEventToLifeCycle(event.window.event);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    // Clearing mouseDown_ along with the cancel makes a release that arrives later
                    // do nothing, so a cancelled touch isn't also ended.
                    mouseDown_ = false;
                    window_->cancelAllTouches();
                } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The window's surface may have lost its content or been replaced, and the
                    // damaged rectangles alone wouldn't restore it.
                    needsFullCopy_ = true;
                }
                break;
            default:
                break;
        }
        have = SDL_PollEvent(&event) != 0;
    }
}

bool DesktopHost::step(double maxWaitSeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& loop = foundation::RunLoop::main();
    double wait = maxWaitSeconds;
    double deadline = 0;
    if (loop.nextDeadline(deadline)) {
        // A deadline 5 ms away shortens the wait to 5 ms, an overdue one gives 0, and one beyond
        // the limit leaves maxWaitSeconds.
        wait = std::clamp(deadline - foundation::nowSeconds(), 0.0, maxWaitSeconds);
    }
    const bool wantsFrame = window_->needsDisplay() || needsFullCopy_;
    if (wantsFrame) {
        // If the last frame was 10 ms ago, a pending one is due in about 6.7 ms, so the sleep is
        // cut to that.
        wait = std::min(wait, std::max(0.0, lastPresent_ + kFrameInterval - steadySeconds()));
    }
    handleEvents(wait);
    loop.runPending();
    // A full copy goes out without waiting for the frame interval. The 0.1 ms allowance accepts a
    // turn that woke just before the interval was over; present() returns early when there is
    // nothing to draw.
    if (needsFullCopy_ || steadySeconds() >= lastPresent_ + kFrameInterval - 1e-4) {
        present();
    }
    return running_;
}

void DesktopHost::run() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Set again so that a host stopped earlier can run once more; a stop() made before this call
    // is therefore forgotten.
    running_ = true;
    while (step()) {
    }
}

bool DesktopHost::present() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!window_->needsDisplay() && !needsFullCopy_) {
        return false;
    }
    std::vector<ui::PixelRect> damaged = window_->renderFrame();
    SDL_Surface* target = SDL_GetWindowSurface(sdlWindow_);
    const gfx::PixelBuffer& fb = window_->framebuffer();
    // The source surface borrows the frame buffer's memory without copying it. SDL's parameter
    // isn't const, but the surface is only read from here, and it is freed before the method
    // returns.
    SDL_Surface* source = target ? SDL_CreateRGBSurfaceWithFormatFrom(
                                       const_cast<std::uint8_t*>(fb.data()), fb.width(), fb.height(), 32,
                                       fb.bytesPerRow(), SDL_PIXELFORMAT_ARGB8888)
                                 : nullptr;
    if (!source) {
        // The damage of this frame is lost to the screen: copy everything next time.
        needsFullCopy_ = true;
        return false;
    }
    // A surface with an alpha channel blends by default; here the pixels have to replace what the
    // window showed.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> rects;
    if (needsFullCopy_) {
        rects.push_back({0, 0, fb.width(), fb.height()});
        needsFullCopy_ = false;
    } else {
        for (const auto& r : damaged) {
            rects.push_back({r.x0, r.y0, r.width(), r.height()});
        }
    }
    for (SDL_Rect r : rects) {
        SDL_Rect dst = r;
        SDL_BlitSurface(source, &r, target, &dst);
    }
    SDL_FreeSurface(source);
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(sdlWindow_, rects.data(), static_cast<int>(rects.size()));
    }
    lastPresent_ = steadySeconds();
    return true;
}

std::optional<gfx::Image> DesktopHost::screenshot() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow_);
    if (!surface) {
        return std::nullopt;
    }
    // The window surface's own format can vary, so a converted copy gives one known layout to read
    // and leaves the original alone.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        return std::nullopt;
    }
    SDL_LockSurface(argb);
    const int w = argb->w;
    const int h = argb->h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(static_cast<const void*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // In ARGB8888 the colours sit in fixed bits of the 32-bit value, whatever the byte
            // order: 0xFF336699 gives 0x33, 0x66 and 0x99.
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            // What a screen shows is opaque.
            out[3] = 255;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return gfx::Image::fromRGBA(rgba, w, h, gfx::AlphaFormat::premultiplied, scale_);
}

}  // namespace shell
