#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

// One finger (or the mouse button) on the screen, from its press to its release. The window
// creates a touch when it begins, fixes its view by hit testing, and updates the same object on
// every move until it ends or is cancelled. Main thread only.
class Touch {
public:
    [[nodiscard]] std::uint64_t identifier() const { return identifier_; }
    [[nodiscard]] TouchPhase phase() const { return phase_; }
    [[nodiscard]] double timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 when it lands within a short time and distance of the last one, ...
    [[nodiscard]] int tapCount() const { return tapCount_; }
    // The view the touch began in; nullptr once it is gone.
    [[nodiscard]] std::shared_ptr<View> view() const { return view_.lock(); }
    [[nodiscard]] Window* window() const { return window_; }
    // Where the touch is (and was before the last move) in a view's coordinates; nullptr gives
    // window coordinates.
    [[nodiscard]] gfx::Point locationInView(const View* view) const;
    [[nodiscard]] gfx::Point previousLocationInView(const View* view) const;
    [[nodiscard]] gfx::Point locationInWindow() const { return location_; }

private:
    friend class Window;
    std::uint64_t identifier_ = 0;
    TouchPhase phase_ = TouchPhase::began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    Window* window_ = nullptr;
    gfx::Point location_;
    gfx::Point previous_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// What a touch callback receives besides the touches that changed: every touch currently down.
class Event {
public:
    enum class Type { touches, presses };

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] double timestamp() const { return timestamp_; }
    [[nodiscard]] const TouchSet& allTouches() const { return touches_; }

private:
    friend class Window;
    Type type_ = Type::touches;
    double timestamp_ = 0;
    TouchSet touches_;
};

// A key pressed or released on the desktop host's keyboard.
struct KeyEvent {
    enum class Phase { down, up };
    // The host's key code: printable keys are their lower-case character, others the values below.
    enum Key : int {
        kReturn = '\r',
        kEscape = 27,
        kBackspace = 8,
        kTab = '\t',
        kSpace = ' ',
        kDelete = 127,
        kLeft = 0x40000050,
        kRight = 0x4000004F,
        kUp = 0x40000052,
        kDown = 0x40000051,
    };
    Phase phase = Phase::down;
    int key = 0;
    // The text the key types (UTF-8), empty for keys that type nothing.
    std::string text;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool command = false;
    bool isRepeat = false;
};

// Something that handles events and passes on what it does not: views now, view controllers and
// the application later. The default of every handler hands the event to nextResponder() (for a
// view, its controller or its superview), so an event nobody wants climbs to the top and stops.
// Main thread only.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;

    [[nodiscard]] virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // True when handled; the defaults ask the next responder.
    virtual bool keyDown(const KeyEvent& event);
    virtual bool keyUp(const KeyEvent& event);

    [[nodiscard]] virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    [[nodiscard]] virtual bool isFirstResponder() const { return false; }
};

}  // namespace ui
