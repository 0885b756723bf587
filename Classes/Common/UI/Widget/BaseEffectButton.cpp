/*
 * Separates the press hooks from the actions that callers add. Hooks go straight to the control
 * and run during the touch, while touch-up-inside actions wait in targetArrays_ until
 * performTargetActions sends them, directly or through the main queue.
 */
#include "Classes/Common/UI/Widget/BaseEffectButton.h"

#include <memory>

#include "platform/foundation/DispatchQueue.h"

BaseEffectButton::BaseEffectButton() {
    registerHooks();
}

BaseEffectButton::BaseEffectButton(const gfx::Rect& frame) : ui::Button(frame) {
    registerHooks();
}

// Calls the base version by name: the override below would put the touch-up-inside hook into
// targetArrays_, and the release that is meant to trigger those actions would never be noticed.
void BaseEffectButton::registerHooks() {
    // The closures live in this control's own registrations, so they never outlive the button.
    ui::Control::addTargetAction(ui::TargetAction::closure([this](ui::Control&) { pressTouchDown(); }),
                                 ui::ControlEvents::touchDown);
    ui::Control::addTargetAction(ui::TargetAction::closure([this](ui::Control&) { pressTouchCancel(); }),
                                 ui::ControlEvents::touchDragExit | ui::ControlEvents::touchCancel);
    ui::Control::addTargetAction(ui::TargetAction::closure([this](ui::Control&) { pressTouchUpInside(); }),
                                 ui::ControlEvents::touchUpInside);
}

void BaseEffectButton::addTargetAction(ui::TargetAction action, ui::ControlEvents events) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (events == ui::ControlEvents::touchUpInside) {
        targetArrays_.emplace_back(std::move(action));
        return;
    }
    ui::Control::addTargetAction(std::move(action), events);
}

void BaseEffectButton::performTargetActions() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // An action may add targets or release this button; work on a copy and keep the button.
    std::shared_ptr<ui::View> keep = sharedView();
    // An action added while this loop runs is therefore first sent on the next release.
    const std::vector<TargetModel> targets = targetArrays_;
    for (const auto& target : targets) {
        if (target.isAlive()) {
            target.send(*this);
        }
    }
}

void BaseEffectButton::performTargetActionsOnNextTurn() {
    std::weak_ptr<ui::View> weak = sharedView();
    foundation::DispatchQueue::main().async([weak] {
        // The cast needs no check, since the pointer came from this very object; a released button
        // gives null and ends the task.
        if (auto button = std::static_pointer_cast<BaseEffectButton>(weak.lock())) {
            button->performTargetActions();
        }
    });
}
