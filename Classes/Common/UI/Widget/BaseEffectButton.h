#pragma once

#include <vector>

#include "platform/ui/Button.h"

// One touch-up-inside action a BaseEffectButton holds back: its receiver, held weakly (a released
// receiver is skipped, so a button never keeps a screen alive), and the action sent to it with the
// button as its argument.
class TargetModel {
public:
    explicit TargetModel(ui::TargetAction action) : action_(std::move(action)) {}

    // The receiver's identity; nullptr for a closure.
    [[nodiscard]] const void* target() const { return action_.target(); }
    [[nodiscard]] bool isAlive() const { return action_.isAlive(); }
    void send(ui::Control& sender) const { action_.send(sender); }

private:
    ui::TargetAction action_;
};

// The app's pressable button: the three phases of a touch become overridable hooks, and the
// touch-up-inside actions are held back so that a subclass can fire them after its release
// animation has run.
//
// Hooks. The button registers itself, through the control's own registration, for touch down
// (pressTouchDown), touch drag exit and touch cancel (pressTouchCancel) and touch up inside
// (pressTouchUpInside); they are empty here. Dragging back inside after an exit has no hook, and
// touch up outside runs none.
//
// Held-back actions. An action added for exactly touch up inside is not registered with the
// control but appended to targetArrays; an action for any other set of events, even one that
// includes touch up inside, is registered normally and fires at once. performTargetActions sends
// the held-back actions in the order they were added, skipping released receivers. A plain
// BaseEffectButton therefore never fires them; its subclasses do, one main-queue turn after their
// release animation ends, never from inside the touch handling. There is no way to remove one.
//
// Made with ui::make; main thread only.
class BaseEffectButton : public ui::Button {
public:
    static constexpr double kDefaultDuration = 0.25;

    BaseEffectButton();
    explicit BaseEffectButton(const gfx::Rect& frame);

    // Length of every press and release animation, in seconds.
    [[nodiscard]] double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }

    [[nodiscard]] const std::vector<TargetModel>& targetArrays() const { return targetArrays_; }
    void addTargetAction(ui::TargetAction action, ui::ControlEvents events) override;
    void performTargetActions();

    virtual void pressTouchUpInside() {}
    virtual void pressTouchDown() {}
    virtual void pressTouchCancel() {}

protected:
    // Queues performTargetActions on the main queue for its next turn. The queued task holds the
    // button weakly: a button released before then fires nothing.
    void performTargetActionsOnNextTurn();

private:
    void registerHooks();

    double duration_ = kDefaultDuration;
    std::vector<TargetModel> targetArrays_;
};
