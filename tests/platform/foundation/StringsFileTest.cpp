/*
 * Feeds string tables to StringsFile::parse as literals and checks both outcomes: a table of
 * decoded entries, or an error with a line and a message. A failed parse must leave the table
 * empty, so callers never see half a file. The same entry point takes UTF-8 and, when a byte order
 * mark says so, UTF-16 in either byte order.
 */
#include "platform/foundation/StringsFile.h"

#include <gtest/gtest.h>

using foundation::StringsFile;
using foundation::StringsTable;

namespace {

TEST(StringsFile, ParsesEntriesWithEscapesAndComments) {
    // The key "plain" comes first and last, to show that a duplicate replaces the earlier value. A
    // key with no value, like "self", stands for itself.
    const std::string text =
        "/* Header\n"
        "   comment */\n"
        "\"plain\" = \"Plain\";\n"
        "// a line comment with \"quotes\" = \"x\";\n"
        "\"escapes\" = \"q\\\" b\\\\ n\\n t\\t r\\r\";\n"
        "\"unicode\" = \"caf\\U00e9 \\u4E2D\";\n"
        "\"pair\" = \"\\UD83D\\UDE00\";\n"
        "\"octal\" = \"\\101\";\n"
        "unquoted_key = \"Word\";\n"
        "\"bare\" = value;\n"
        "\"self\";\n"
        "\"spaced\"   =\n   \"Over lines\"   ;  /* trailing */\n"
        "\"utf8\" = \"中文\";\n"
        "\"plain\" = \"Later wins\";\n";
    const auto result = StringsFile::parse(text);
    ASSERT_TRUE(result.ok()) << result.error->line << ": " << result.error->message;
    // Escapes arrive as UTF-8. The pair \UD83D\UDE00 joins into U+1F600 and gives the four bytes
    // F0 9F 98 80, and octal \101 is 65, the letter A.
    const StringsTable expected = {
        {"plain", "Later wins"},
        {"escapes", "q\" b\\ n\n t\t r\r"},
        {"unicode", "caf\xC3\xA9 \xE4\xB8\xAD"},
        {"pair", "\xF0\x9F\x98\x80"},
        {"octal", "A"},
        {"unquoted_key", "Word"},
        {"bare", "value"},
        {"self", "self"},
        {"spaced", "Over lines"},
        {"utf8", "中文"},
    };
    EXPECT_EQ(result.table, expected);
}

TEST(StringsFile, MalformedTablesReportTheLineAndGiveNoEntries) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        std::string message;
    };
    const Case cases[] = {
        {"missing semicolon", "\"a\" = \"A\";\n\"b\" = \"B\"\n\"c\" = \"C\";\n", 2,
         "missing \";\" after the value"},
        {"missing semicolon at end", "\"a\" = \"A\";\n\"b\" = \"B\"\n", 2,
         "missing \";\" at the end of the file"},
        {"missing equals", "\"a\" \"A\";\n", 1, "expected \"=\" or \";\" after the key"},
        {"missing value", "\"a\" = ;\n", 1, "expected a value after \"=\""},
        {"unterminated text", "\"a\" = \"A\";\n\"b\" = \"B;\n", 2, "unterminated quoted text"},
        {"unterminated comment", "\"a\" = \"A\";\n/* open\n", 2, "unterminated comment"},
        {"bad unicode escape", "\n\"a\" = \"\\U12G4\";\n", 2,
         "\\U must be followed by four hexadecimal digits"},
        {"lone surrogate", "\"a\" = \"\\UD83D\";\n", 1, "unpaired UTF-16 surrogate in \\U escape"},
        {"stray character", "\"a\" = \"A\";\n# not a comment\n", 2, "expected a key"},
    };
    for (const auto& c : cases) {
        const auto result = StringsFile::parse(c.text);
        // Must be an ASSERT, since the lines below dereference the error.
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error->line, c.line) << c.name;
        EXPECT_EQ(result.error->message, c.message) << c.name;
        // Several cases have a good "a" entry before the fault; it must be dropped too.
        EXPECT_TRUE(result.table.empty()) << c.name;
    }
}

TEST(StringsFile, ReadsUtf16WithAByteOrderMarkAndSkipsAUtf8One) {
    // "k"="v"; in UTF-16 little endian, the encoding string tables are often saved in.
    const std::string utf16le("\xFF\xFE\"\0k\0\"\0=\0\"\0v\0\"\0;\0", 18);
    EXPECT_EQ(StringsFile::parse(utf16le).table, (StringsTable{{"k", "v"}}));
    const std::string utf16be("\xFE\xFF\0\"\0k\0\"\0=\0\"\0v\0\"\0;", 18);
    EXPECT_EQ(StringsFile::parse(utf16be).table, (StringsTable{{"k", "v"}}));
    EXPECT_EQ(StringsFile::parse("\xEF\xBB\xBF\"k\" = \"v\";").table, (StringsTable{{"k", "v"}}));
}

TEST(StringsFile, EmptyAndCommentOnlyTablesAreValid) {
    for (const char* text : {"", "  \n", "/* nothing */", "// nothing"}) {
        const auto result = StringsFile::parse(text);
        EXPECT_TRUE(result.ok()) << text;
        EXPECT_TRUE(result.table.empty()) << text;
    }
}

}  // namespace
