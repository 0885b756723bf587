/*
 * Checks how a key event, the text and the selection turn into an edit command, and how a
 * rectangle is read from notification data. Offsets and lengths in the commands are UTF-8 bytes,
 * yet edits and caret moves cover whole characters.
 */
#include "platform/ui/TextInput.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

TEST(TextEditCommand, KeysMapToEdits) {
    using Kind = TextEditCommand::Kind;
    struct Case {
        int key;
        std::string text;
        TextRange selection;
        Kind kind;
        TextRange range;
        std::size_t caret;
    };
    // "aé b": a(0) é(1-2) space(3) b(4)
    const std::string text = "a\xC3\xA9 b";
    // Backspace at 3 takes {1, 2}, both bytes of é, and left from 3 lands on 1. Ranges are
    // compared for replace rows and carets for moveCaret rows; elsewhere those columns are
    // fillers.
    const Case cases[] = {
        {KeyEvent::kBackspace, "", {3, 0}, Kind::replace, {1, 2}, 0},
        {KeyEvent::kBackspace, "", {0, 0}, Kind::ignore, {}, 0},
        {KeyEvent::kDelete, "", {1, 0}, Kind::replace, {1, 2}, 0},
        {KeyEvent::kBackspace, "", {1, 3}, Kind::replace, {1, 3}, 0},
        {KeyEvent::kLeft, "", {3, 0}, Kind::moveCaret, {}, 1},
        {KeyEvent::kRight, "", {1, 0}, Kind::moveCaret, {}, 3},
        {0, "xy", {1, 2}, Kind::replace, {1, 2}, 0},
        {'q', "", {0, 0}, Kind::ignore, {}, 0},
        {KeyEvent::kReturn, "", {0, 0}, Kind::returnKey, {}, 0},
        {KeyEvent::kEscape, "", {0, 0}, Kind::none, {}, 0},
    };
    for (const auto& c : cases) {
        KeyEvent event;
        event.key = c.key;
        event.text = c.text;
        const TextEditCommand command = textEditCommandForKey(event, text, c.selection, false);
        EXPECT_EQ(command.kind, c.kind) << c.key;
        if (c.kind == Kind::replace) {
            EXPECT_EQ(command.range, c.range) << c.key;
        }
        if (c.kind == Kind::moveCaret) {
            EXPECT_EQ(command.caret, c.caret) << c.key;
        }
    }
    // Five bytes but four characters, as é counts once.
    EXPECT_EQ(characterCount(text), 4u);
}

TEST(TextInput, RectanglesComeBackFromUserInfo) {
    const nlohmann::json info = {{"frame", {{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4.5}}},
                                 {"bad", {{"x", 1}}}};
    EXPECT_EQ(rectFromUserInfo(info, "frame"), gfx::Rect(1, 2, 3, 4.5));
    // A rectangle with parts missing yields no value, and is not filled up with zeros.
    EXPECT_FALSE(rectFromUserInfo(info, "bad").has_value());
    EXPECT_FALSE(rectFromUserInfo(info, "missing").has_value());
    EXPECT_FALSE(rectFromUserInfo(nlohmann::json(), "frame").has_value());
}

}  // namespace
}  // namespace ui
