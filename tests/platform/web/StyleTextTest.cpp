#include "platform/web/StyleText.h"

#include <gtest/gtest.h>

#include <string>

namespace web {
namespace {

TEST(StyleText, RemovesCommentsAsCSSReadsThem) {
    struct Case {
        std::string sheet;
        std::string expected;
    };
    const Case cases[] = {
        {"p{color:red}/* p{color:blue} */b{}", "p{color:red}b{}"},
        {"p{margin:1px/**/2px}", "p{margin:1px2px}"},
        // An unterminated comment runs to the end of the text.
        {"a/*", "a"},
        {"p{color:red} /* p{color:blue}", "p{color:red} "},
        {"/*/*", ""},
        {"/**/a/*", "a"},
        // Removing a comment never joins a "/" and a "*" into a new opening.
        {"a//**/*b", "a/ *b"},
        // Strings and unquoted addresses are not comments; their "/*" is written another way.
        {"p::before{content:\"/*\"}", "p::before{content:\"/\\2a \"}"},
        {"p{content:'a/*b'}/**/", "p{content:'a/\\2a b'}"},
        {"p{background:url(a/*b.png)}", "p{background:url(a/%2Ab.png)}"},
        {"p{background:url( \"a.png\" )/*x*/}", "p{background:url( \"a.png\" )}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prepareStyleSheet(c.sheet), c.expected) << c.sheet;
    }
    EXPECT_EQ(prepareStyleAttribute("color: red /* blue */; margin: 0"), "color: red ; margin: 0");
    EXPECT_EQ(prepareStyleAttribute("color: red /* margin: 0"), "color: red ");
}

TEST(StyleText, KeepsVariablesFromReferringToVariables) {
    struct Case {
        std::string sheet;
        std::string expected;
    };
    const Case cases[] = {
        // Plain custom properties and their uses stay as written.
        {":root{--c:#0f0} p{color:var(--c)}", ":root{--c:#0f0} p{color:var(--c)}"},
        {"p{border:var(--w) solid var(--c)}", "p{border:var(--w) solid var(--c)}"},
        // A custom property defined through var() is invalid, wherever litehtml reads a block.
        {"p{--a:var(--a)}", "p{--a:var-(--a)}"},
        {"p{color:red; --A : 1px var(--b)}", "p{color:red; --A : 1px var-(--b)}"},
        {"@media screen{p{--a:var(--b)}}", "@media screen{p{--a:var-(--b)}}"},
        {"p{content:\";--a:var(--b)\"}", "p{content:\";--a:var(--b)\"}"},
        // Only custom properties are variables.
        {"p{width:var(width)}", "p{width:var-(width)}"},
        {"p{width:var( --w )}", "p{width:var( --w )}"},
        // A substituted value never runs into the text after it.
        {"b{color:var(--x)r(color)}", "b{color:var(--x) r(color)}"},
        {"b{color:var(--x)(y)}", "b{color:var(--x) (y)}"},
        {"b{margin:var(--x), 0}", "b{margin:var(--x), 0}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prepareStyleSheet(c.sheet), c.expected) << c.sheet;
    }
    EXPECT_EQ(prepareStyleAttribute("--a:var(--b);color:var(--a)"), "--a:var-(--b);color:var(--a)");
    EXPECT_EQ(prepareStyleAttribute("color:var(--x)r(color)"), "color:var(--x) r(color)");
}

TEST(StyleText, DisarmsImportsAndDeepMedia) {
    EXPECT_EQ(prepareStyleSheet("@import url(a.css); p{}"), "@imporx url(a.css); p{}");
    EXPECT_EQ(prepareStyleSheet("@import"), "@imporx");

    std::string nested;
    std::string expected;
    for (int depth = 1; depth <= kMaxMediaNesting + 1; ++depth) {
        nested += "@media screen{";
        expected += depth <= kMaxMediaNesting ? "@media screen{" : "@medix screen{";
    }
    nested += "p{--a:var(--a)}";
    // Inside the dropped block nothing is read as a declaration: only the name's var() is disarmed.
    expected += "p{--a:var(--a)}";
    EXPECT_EQ(prepareStyleSheet(nested), expected);
}

}  // namespace
}  // namespace web
