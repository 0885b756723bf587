/*
 * Checks how text is cut into pieces for line breaking. A helper gathers the word and space
 * callbacks into one list in call order, and the tests compare that list with exact cuts or join
 * it again to show that no byte was lost.
 */
#include "platform/web/TextBreaking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace web {
namespace {

// Spaces are bracketed to show which callback a piece came from: "a b" gives "a", "[ ]", "b".
std::vector<std::string> parts(std::string_view text) {
    std::vector<std::string> out;
    splitTextForLineBreaking(
        text, [&](std::string_view word) { out.emplace_back(word); },
        [&](std::string_view space) { out.push_back("[" + std::string(space) + "]"); });
    return out;
}

TEST(TextBreaking, CutsTextWrittenWithoutSpaces) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // Each space is reported by itself, so two make two entries; empty text makes no call.
    const Case cases[] = {
        {"plain words here", {"plain", "[ ]", "words", "[ ]", "here"}},
        // Ideographs break between each other, never before closing punctuation.
        {"你好世界。", {"你", "好", "世", "界。"}},
        {"読む（本）", {"読", "む", "（本）"}},
        // A Latin word inside Chinese stays whole.
        {"我用Linux系统", {"我", "用", "Linux", "系", "统"}},
        {"版本C++20好", {"版", "本", "C++20", "好"}},
        {"", {}},
        {"  ", {"[ ]", "[ ]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parts(c.text), c.expected) << c.text;
    }
}

TEST(TextBreaking, FindsThaiWordsAndCoversTheText) {
    const std::string thai = "ภาษาไทยง่ายนิดเดียว";
    const auto words = parts(thai);
    EXPECT_GT(words.size(), 2u);
    std::string joined;
    for (const auto& word : words) {
        joined += word;
    }
    EXPECT_EQ(joined, thai);

    // Damaged UTF-8 is passed through, not dropped.
    const std::string broken = "\xe4\xbd abc \xff";
    std::string covered;
    for (const auto& part : parts(broken)) {
        // Turns the bracketed mark back into its space, or the joined text could not equal the
        // input.
        covered += part == "[ ]" ? " " : part;
    }
    EXPECT_EQ(covered, broken);
}

}  // namespace
}  // namespace web
