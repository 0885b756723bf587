#include "Extensions/StringFormatExtension.h"

#include <gtest/gtest.h>

TEST(StringFormatExtension, FillsObjectPlaceholdersAndLeavesOtherSpecifiersInert) {
    struct Case {
        const char* format;
        std::initializer_list<std::string_view> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"Discover more with %@", {"Zentrova"}, "Discover more with Zentrova"},
        {"%@ and %@", {"a", "b"}, "a and b"},
        // A translation asking for more texts than it is given gets nothing in their place.
        {"%@ and %@", {"a"}, "a and "},
        // printf conversions in a translation stay text, never read an argument.
        {"%d%% of %s by %@", {"us"}, "%d% of %s by us"},
        {"trailing %", {}, "trailing %"},
        {"no placeholder", {"unused"}, "no placeholder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringFormatExtension::formatWithObjects(c.format, c.arguments), c.expected) << c.format;
    }
}
