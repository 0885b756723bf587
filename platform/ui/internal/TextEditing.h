#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/graphics/Color.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace ui {
class View;
}  // namespace ui

// The editing machinery the text field and the text view share: taking the first responder with
// the keyboard held open across the hand-over, the caret's blink, and selections kept on character
// boundaries. Main thread only.
namespace ui::internal {

// Makes `input` the window's first responder once the current one resigns, marks it editing and
// tells the keyboard, all while the keyboard stays up. False, with nothing changed on `input`,
// when the current responder refuses or its resigning took `input` out of the window.
template <typename Input>
[[nodiscard]] bool takeFirstResponder(Input& input, Window& window, bool& editing) {
    Keyboard::FocusTransfer transfer;
    if (Responder* current = window.firstResponder(); current && current != &input) {
        if (!current->resignFirstResponder()) {
            return false;
        }
    }
    if (input.window() != &window) {
        return false;
    }
    window.setFirstResponder(&input);
    editing = true;
    Keyboard::shared().inputDidBeginEditing(&input);
    return true;
}

// The caret: a thin view in the tint colour that lets touches through, hidden until editing.
[[nodiscard]] std::shared_ptr<View> makeCaret(const gfx::Color& tint);

// Shows the caret and blinks it on the clock for as long as the returned timer lives.
[[nodiscard]] std::unique_ptr<foundation::Timer> blinkCaret(const std::shared_ptr<View>& caret,
                                                            double interval);

// The range inside the text, its start moved back off the middle of a character.
[[nodiscard]] TextRange clampSelection(const std::string& text, TextRange range);

// Replaces `range` of the text with `replacement` once `allowed()` agrees, and puts the caret
// after it. `allowed` may change the text itself, so the range is checked again after it. False,
// with nothing changed, when the range lies outside the text or the change is refused.
template <typename Allowed>
bool replaceText(std::string& text,
                 TextRange& selection,
                 TextRange range,
                 const std::string& replacement,
                 Allowed allowed) {
    if (range.end() > text.size()) {
        return false;
    }
    if (!allowed()) {
        return false;
    }
    if (range.end() > text.size()) {
        return false;
    }
    text.replace(range.location, range.length, replacement);
    selection = {range.location + replacement.size(), 0};
    return true;
}

// What backspace asks of the text with this selection.
[[nodiscard]] TextEditCommand backspaceCommand(const std::string& text, TextRange selection, bool multiline);

}  // namespace ui::internal
