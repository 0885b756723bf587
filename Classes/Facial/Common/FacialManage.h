#pragma once

#include <string>
#include <string_view>

#include "platform/ui/ViewController.h"

// The way back from a face feature's result to the screen it was entered from: the AI centre for
// features opened from its hub (FacialEnterType::Tab), the home screen for every other entry. The
// screens are found by class name, so this library needs neither of them.
//
// One shared instance, created on first use; it holds no state and reads the current entry kind of
// FacialStaticsHelper at each call. Main thread.
class FacialManage {
public:
    // The entry screens' class names, as the home and AI-centre folders name their classes.
    static constexpr std::string_view kHomeClassName = "HomeViewController";
    static constexpr std::string_view kAICenterClassName = "AICenterViewController";

    static FacialManage& shared();

    // Pops, animated, to the entry screen nearest the top of the leaving controller's stack, or to
    // the stack's root when none is on it; nothing without a navigation controller.
    void popToEntry(ui::ViewController& leaving) const;

private:
    FacialManage() = default;
};

// The palm result's timed event: a protocol-104 event with object "2" and the given operate code,
// enter and tab.
void uploadOperateEvent(std::string_view operateCode, std::string_view enter, std::string_view tab);

// The shortest decimal text that reads back as the same number (3.25 gives "3.25"): the tab of the
// timed events.
[[nodiscard]] std::string shortestDecimalText(double value);
