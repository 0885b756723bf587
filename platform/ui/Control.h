#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Control;

// The events a control reports, with the platform's bit values.
enum class ControlEvents : unsigned {
    none = 0,
    touchDown = 1u << 0,
    touchDownRepeat = 1u << 1,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    primaryActionTriggered = 1u << 13,
    editingDidBegin = 1u << 16,
    editingChanged = 1u << 17,
    editingDidEnd = 1u << 18,
    editingDidEndOnExit = 1u << 19,
    allTouchEvents = 0x00000FFFu,
    allEditingEvents = 0x000F0000u,
    allEvents = 0xFFFFFFFFu,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return static_cast<ControlEvents>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr ControlEvents operator&(ControlEvents a, ControlEvents b) {
    return static_cast<ControlEvents>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool intersects(ControlEvents a, ControlEvents b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// The states a control shows; several may hold at once (selected and highlighted).
enum class ControlState : unsigned {
    normal = 0,
    highlighted = 1u << 0,
    disabled = 1u << 1,
    selected = 1u << 2,
};
constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasState(ControlState set, ControlState state) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(state)) != 0;
}

// A receiver and the action to send it, holding the receiver weakly: a control never keeps a
// screen alive, and the action of a receiver that is gone is skipped.
class TargetAction {
public:
    // A member function taking the sending control (or nothing).
    template <typename T>
    [[nodiscard]] static TargetAction make(const std::shared_ptr<T>& target, void (T::*action)(Control&)) {
        std::weak_ptr<T> weak = target;
        return TargetAction(target, target.get(), [weak, action](Control& sender) {
            if (auto t = weak.lock()) {
                (t.get()->*action)(sender);
            }
        });
    }
    template <typename T>
    [[nodiscard]] static TargetAction make(const std::shared_ptr<T>& target, void (T::*action)()) {
        std::weak_ptr<T> weak = target;
        return TargetAction(target, target.get(), [weak, action](Control&) {
            if (auto t = weak.lock()) {
                (t.get()->*action)();
            }
        });
    }
    // A closure with no receiver; it stays until removed with its control.
    [[nodiscard]] static TargetAction closure(std::function<void(Control&)> action) {
        return TargetAction(std::weak_ptr<void>(), nullptr, std::move(action));
    }

    [[nodiscard]] bool isAlive() const { return !hasTarget_ || !target_.expired(); }
    // The receiver's identity (for removal); nullptr for a closure.
    [[nodiscard]] const void* target() const { return identity_; }
    void send(Control& sender) const {
        if (isAlive() && invoke_) {
            invoke_(sender);
        }
    }

private:
    TargetAction(std::weak_ptr<void> target, const void* identity, std::function<void(Control&)> invoke)
        : target_(std::move(target)),
          identity_(identity),
          hasTarget_(identity != nullptr),
          invoke_(std::move(invoke)) {}

    std::weak_ptr<void> target_;
    const void* identity_ = nullptr;
    bool hasTarget_ = false;
    std::function<void(Control&)> invoke_;
};

// A view that turns touches into control events sent to its targets, and shows states.
//
// Tracking a touch: touch down on press (with touch down repeat for a second tap); while the
// finger moves, touch drag inside or outside, with drag exit and drag enter as it crosses the
// edge of the tracking area (the bounds grown by kTrackingSlop on every side, the platform's
// forgiving area); on release touch up inside or outside by the same area; touch cancel when the
// system takes the touch away. Highlighted follows the finger being inside. A disabled control
// keeps the touch (nothing below it gets it) but reports nothing.
//
// Actions are sent in the order they were added, synchronously. Main thread only.
class Control : public View {
public:
    static constexpr double kTrackingSlop = 70;

    Control() = default;
    explicit Control(const gfx::Rect& frame) : View(frame) {}

    // ---- targets
    template <typename T, typename Action>
    void addTarget(const std::shared_ptr<T>& target, Action action, ControlEvents events) {
        addTargetAction(TargetAction::make(target, action), events);
    }
    void addAction(std::function<void(Control&)> action, ControlEvents events) {
        addTargetAction(TargetAction::closure(std::move(action)), events);
    }
    // The one registration every other form goes through; subclasses may hold some back.
    virtual void addTargetAction(TargetAction action, ControlEvents events);
    // Removes the receiver's actions for those events (nullptr: every receiver and closure).
    void removeTarget(const void* target, ControlEvents events = ControlEvents::allEvents);
    // How many live actions would run for any of these events.
    [[nodiscard]] std::size_t actionCount(ControlEvents events) const;
    // Sends every action registered for any of the events.
    void sendActionsForControlEvents(ControlEvents events);
    // Sends one action; override to intercept.
    virtual void sendAction(const TargetAction& action, ControlEvents event);

    // ---- states
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    [[nodiscard]] ControlState state() const;
    [[nodiscard]] bool isTracking() const { return tracking_; }
    [[nodiscard]] bool isTouchInside() const { return touchInside_; }

    // ---- tracking hooks (return false to stop receiving continueTracking)
    virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
    virtual void endTracking(const Touch* touch, const Event* event) {}
    virtual void cancelTracking(const Event* event) {}

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Called after any state changed.
    virtual void stateDidChange() {}
    [[nodiscard]] bool isInsideTrackingArea(const gfx::Point& point) const;

private:
    struct Registration {
        TargetAction action;
        ControlEvents events;
    };
    std::vector<Registration> registrations_;
    std::uint64_t trackedTouch_ = 0;
    bool hasTrackedTouch_ = false;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

}  // namespace ui
