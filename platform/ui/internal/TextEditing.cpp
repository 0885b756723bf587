/*
 * Builds and blinks the caret, fits selections to text counted in bytes, and turns backspace into
 * an edit command through the key handling.
 */
#include "platform/ui/internal/TextEditing.h"

#include <algorithm>

#include "platform/ui/Make.h"
#include "platform/ui/View.h"

namespace ui::internal {

std::shared_ptr<View> makeCaret(const gfx::Color& tint) {
    auto caret = make<View>();
    caret->setUserInteractionEnabled(false);
    caret->setHidden(true);
    caret->setBackgroundColor(tint);
    return caret;
}

std::unique_ptr<foundation::Timer> blinkCaret(const std::shared_ptr<View>& caret, double interval) {
    // Blinking changes alpha only; the hidden flag from makeCaret stays as it was.
    caret->setAlpha(1);
    // Held weakly, so the timer doesn't keep the caret alive.
    std::weak_ptr<View> weak = caret;
    return foundation::Timer::scheduled(interval, foundation::Repeats::Yes, [weak] {
        if (auto view = weak.lock()) {
            view->setAlpha(view->alpha() > 0.5 ? 0 : 1);
        }
    });
}

TextRange clampSelection(const std::string& text, TextRange range) {
    // Location goes first, so the subtraction below can't wrap.
    range.location = std::min(range.location, text.size());
    range.length = std::min(range.length, text.size() - range.location);
    // Steps back over UTF-8 continuation bytes: in "é" (C3 A9), location 1 becomes 0.
    while (range.location > 0 && range.location < text.size() &&
           (static_cast<unsigned char>(text[range.location]) & 0xC0) == 0x80) {
        --range.location;
    }
    return range;
}

TextEditCommand backspaceCommand(const std::string& text, TextRange selection, bool multiline) {
    KeyEvent backspace;
    backspace.key = KeyEvent::kBackspace;
    return textEditCommandForKey(backspace, text, selection, multiline);
}

}  // namespace ui::internal
