/*
 * Checks UTF-8 validation together with the UTF-16 length, which is defined for malformed text
 * too.
 */
#include "statistics/ATUTF8.h"

#include <gtest/gtest.h>

namespace {

TEST(ATUTF8, ValidityAndUTF16Length) {
    struct Case {
        std::string text;
        bool valid;
        std::size_t utf16;
    };
    const Case cases[] = {
        {"", true, 0},       {"abcdef", true, 6},    {"ü中", true, 2},
        {"🍎", true, 2},  // outside the basic plane: a surrogate pair
        {"a\xFF", false, 2}, {"\xE4\xB8", false, 1}, {"\xC0\x80", false, 2},
    };
    // In malformed text the cut-off "\xE4\xB8" counts as one unit, but "\xC0\x80" counts as two.
    for (const auto& c : cases) {
        EXPECT_EQ(atutf8::isValid(c.text), c.valid) << c.text;
        EXPECT_EQ(atutf8::utf16Length(c.text), c.utf16) << c.text;
        if (c.valid) {
            EXPECT_EQ(atutf8::sanitized(c.text), c.text);
        }
    }
}

}  // namespace
