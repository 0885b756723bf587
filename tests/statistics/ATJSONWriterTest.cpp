#include "statistics/ATJSONWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

TEST(ATJSONWriter, EscapesTextsAsThePlatformWriterDoes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"a/b", R"("a\/b")"},
        {"https://x.io/e", R"("https:\/\/x.io\/e")"},
        {"quote \" and back \\", R"("quote \" and back \\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f", 2) + std::string(1, '\0'), R"("\u0001\u001f\u0000")"},
        {"\x7f", "\"\x7f\""},
        {"中文 ü 🍎", "\"中文 ü 🍎\""},  // outside ASCII: written as itself
        {"\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATJSONWriter::quote(c.in), c.out) << c.in;
    }
}

TEST(ATJSONWriter, ReplacesIllFormedUTF8InsteadOfFailing) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {std::string("a\xFF") + "b", "\"a" + fffd + "b\""},
        {"\xC3", "\"" + fffd + "\""},                          // truncated two-byte sequence
        {std::string("\xE4\xB8") + "x", "\"" + fffd + "x\""},  // one maximal subpart, one replacement
        {"\xC0\xAF", "\"" + fffd + fffd + "\""},               // overlong "/": two replacements, no "\/"
        {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},    // a surrogate
        {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // above U+10FFFF
        {"\xF0\x9F\x8D", "\"" + fffd + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATJSONWriter::quote(c.in), c.out);
    }
    ordered_json object = {{"k\xFF", "v\xFE"}};
    EXPECT_EQ(ATJSONWriter::write(object), "{\"k" + fffd + "\":\"v" + fffd + "\"}");
}

TEST(ATJSONWriter, WritesCompactValuesKeepingTheObjectsOrder) {
    ordered_json record = ordered_json::object();
    record["pn"] = 6;
    record["ct"] = "2026-01-01 08:00:00";
    record["at"] = "a/b";
    record["list"] = ordered_json::array({1, -2, true, false, nullptr, 3.0, 0.5, 18446744073709551615ULL});
    record["empty"] = ordered_json::object();
    EXPECT_EQ(ATJSONWriter::write(record),
              R"({"pn":6,"ct":"2026-01-01 08:00:00","at":"a\/b",)"
              R"("list":[1,-2,true,false,null,3,0.5,18446744073709551615],"empty":{}})");

    // An unordered value is written in its own (sorted) key order.
    json sorted = {{"b", 1}, {"a", "x/y"}};
    EXPECT_EQ(ATJSONWriter::write(sorted), R"({"a":"x\/y","b":1})");
    EXPECT_EQ(ATJSONWriter::write(json::array()), "[]");
}

TEST(ATJSONWriter, RefusesWhatThePlatformWriterCannotWrite) {
    EXPECT_EQ(ATJSONWriter::write(json("text")), std::nullopt);
    EXPECT_EQ(ATJSONWriter::write(json(5)), std::nullopt);
    EXPECT_EQ(ATJSONWriter::write(json(nullptr)), std::nullopt);
    EXPECT_EQ(ATJSONWriter::write(json::array({std::nan("")})), std::nullopt);
    EXPECT_EQ(ATJSONWriter::write(json{{"x", std::numeric_limits<double>::infinity()}}), std::nullopt);
    EXPECT_EQ(ATJSONWriter::write(json::array({json::binary({1, 2})})), std::nullopt);
}

TEST(ATJSONWriter, OutputParsesBackToTheSameValue) {
    const ordered_json value = {{"url", "https://a.b/c?d=e"}, {"n", 12}, {"s", "中\"\\\n"}};
    const auto text = ATJSONWriter::write(value);
    ASSERT_TRUE(text);
    EXPECT_EQ(ordered_json::parse(*text), value);
}

// The object writer takes a short plain member in one piece and anything else byte by byte: both
// must give write()'s bytes, whichever member comes first.
TEST(ATJSONWriter, ObjectWriterGivesTheDictionarysBytes) {
    const std::string longPlain(300, 'x');
    const std::vector<std::pair<std::string, std::string>> members = {
        {"pn", "plain"},       {"url", "https://x.io/e"},
        {"k\"q", "v\\"},       {"", ""},
        {"long", longPlain},   {"long/escaped", longPlain + "/"},
        {"utf8", "中文 \xFF"}, {"ctl", std::string("\x01\n", 2)},
    };
    for (std::size_t first = 0; first < members.size(); ++first) {
        ordered_json dict = ordered_json::object();
        std::string text;
        ATJSONObjectWriter writer(text);
        for (std::size_t k = 0; k < members.size(); ++k) {
            const auto& [key, value] = members[(first + k) % members.size()];
            dict[key] = value;
            writer.text(key, value);
        }
        dict["n"] = -12;
        writer.integer("n", -12);
        writer.finish();
        EXPECT_EQ(text, ATJSONWriter::write(dict)) << "first member " << first;
    }
}

}  // namespace
