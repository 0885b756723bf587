#include "platform/ui/internal/TextEditing.h"

#include <string>

#include <gtest/gtest.h>

namespace ui::internal {
namespace {

TEST(TextEditing, ClampSelectionKeepsRangesInsideTheTextAndOnCharacters) {
    struct Case {
        TextRange in;
        TextRange expected;
    };
    // "a" then "é" (two bytes) then "b".
    const std::string text =
        "a\xC3\xA9"
        "b";
    const Case cases[] = {
        {{0, 1}, {0, 1}},
        {{2, 1}, {1, 1}},  // inside "é": back to its start
        {{9, 3}, {4, 0}},  // past the end
        {{3, 9}, {3, 1}},  // too long
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampSelection(text, c.in), c.expected) << c.in.location << "+" << c.in.length;
    }
}

TEST(TextEditing, ReplaceTextChecksTheRangeAgainAfterAsking) {
    std::string text = "hello";
    TextRange selection{5, 0};
    EXPECT_TRUE(replaceText(text, selection, {1, 3}, "ipp", [] { return true; }));
    EXPECT_EQ(text, "hippo");
    EXPECT_EQ(selection, (TextRange{4, 0}));

    EXPECT_FALSE(replaceText(text, selection, {4, 2}, "x", [] { return true; }));
    EXPECT_FALSE(replaceText(text, selection, {0, 1}, "x", [] { return false; }));
    // The one asked shortens the text itself: the range no longer fits, nothing is replaced.
    EXPECT_FALSE(replaceText(text, selection, {3, 2}, "x", [&] {
        text = "hi";
        return true;
    }));
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(selection, (TextRange{4, 0}));
}

}  // namespace
}  // namespace ui::internal
