/*
 * Checks trimming with the default white space, a set of characters and a predicate, down to
 * inputs that vanish entirely.
 */
#include "platform/foundation/StringTrim.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(StringTrim, CutsOnlyTheChosenCharactersFromBothEnds) {
    struct Case {
        std::string_view in, whiteSpace, blanks;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \t\n\r\v\f", "", "\n\r\v\f"},
        {"  a b  ", "a b", "a b"},
        {"\ta\n", "a", "a\n"},
        {"a", "a", "a"},
        // Bytes above ASCII are never white space, whatever the locale says.
        {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::trimmed(c.in), c.whiteSpace) << c.in;
        EXPECT_EQ(foundation::trimmed(c.in, " \t"), c.blanks) << c.in;
    }
    // Without the cast, a byte such as 0xA0 would be negative where char is signed and would pass
    // as a control character. The space, 0x20, just misses the limit and stays.
    const auto isControl = [](char ch) { return static_cast<unsigned char>(ch) < 0x20; };
    EXPECT_EQ(foundation::trimmed("\x01{} \x02", isControl), "{} ");
    EXPECT_EQ(foundation::trimmed("\"'Noto Sans'\"", "\"'"), "Noto Sans");
}

}  // namespace
