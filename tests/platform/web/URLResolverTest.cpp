/*
 * Holds resolveURL and its helpers to tables of base, reference and expected result, where nullopt
 * means that the reference leads nowhere. Ordinary, practical and broken input is compared
 * exactly. A cross product of odd bases and references then checks a weaker rule, that a non-empty
 * result can be parsed by net::URL. The last test covers schemes, loadable addresses, fragments
 * and data: URLs.
 */
#include "platform/web/URLResolver.h"

#include <gtest/gtest.h>

#include "platform/net/URL.h"

namespace web {
namespace {

TEST(URLResolver, ResolvesReferencesAsBrowsersDo) {
    struct Case {
        const char* base;
        const char* reference;
        std::optional<std::string> expected;
    };
    const char* base = "http://a/b/c/d;p?q";
    const Case cases[] = {
        // The normal and abnormal examples of RFC 3986, section 5.4.
        {base, "g", "http://a/b/c/g"},
        {base, "./g", "http://a/b/c/g"},
        {base, "g/", "http://a/b/c/g/"},
        {base, "/g", "http://a/g"},
        {base, "//g", "http://g"},
        {base, "?y", "http://a/b/c/d;p?y"},
        {base, "g?y", "http://a/b/c/g?y"},
        {base, "#s", "http://a/b/c/d;p?q#s"},
        {base, "g#s", "http://a/b/c/g#s"},
        {base, "", "http://a/b/c/d;p?q"},
        {base, "..", "http://a/b/"},
        {base, "../g", "http://a/b/g"},
        {base, "../../../g", "http://a/g"},
        {base, "/./g", "http://a/g"},
        {base, "g/../h", "http://a/b/c/h"},
        // What pages write in practice: white space around and inside, spaces and other scripts.
        {"https://x.com/articles/1.html", "  pics/a b.png\n", "https://x.com/articles/pics/a%20b.png"},
        {"https://x.com/", "图片/猫.png", "https://x.com/%E5%9B%BE%E7%89%87/%E7%8C%AB.png"},
        {"https://x.com/a", "mailto:help@example.com", "mailto:help@example.com"},
        {"https://x.com/a", "HTTPS://Y.com/p", "https://Y.com/p"},
        {"", "relative.html", std::nullopt},
        {"about:blank", "relative.html", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveURL(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(URLResolver, GivesNothingForABrokenAuthority) {
    struct Case {
        const char* base;
        const char* reference;
        std::optional<std::string> expected;
    };
    // Ports are accepted up to 65535, so 99999 is refused, while port 0 and an empty port after
    // the colon pass unchanged. A reference starting with "//" takes only its scheme from the
    // base. A "%" without two hex digits after it is itself escaped, so "a%zz" becomes "a%25zz".
    const Case cases[] = {
        {"https://x.com/a", "http://[::1]:8(/x", std::nullopt},
        {"https://x.com/a", "s://]", std::nullopt},
        {"https://x.com/a", "http://a.example:99999/", std::nullopt},
        {"https://x.com/a", "http://u@[::1/", std::nullopt},
        {"https://x.com/a", "//b.example:12a/p", std::nullopt},
        {"https://x.com/a", "//[::1", std::nullopt},
        // A base whose authority is broken resolves nothing relative to it.
        {"http://[::1/a", "b", std::nullopt},
        // Well-formed authorities, IPv6 and ports included.
        {"https://x.com/a", "http://[::1]:8080/x", "http://[::1]:8080/x"},
        {"https://x.com/a", "//b.example:65535/p", "https://b.example:65535/p"},
        {"https://x.com/a", "//u:p@b.example:/p", "https://u:p@b.example:/p"},
        {"http://[fe80::1%25eth0]:80/a/b", "../c", "http://[fe80::1%25eth0]:80/c"},
        {"https://x.com/a", "http://a.example:0/", "http://a.example:0/"},
        // Brackets and a second "#" outside the authority are escaped, not refused.
        {"https://x.com/a", "x[y]#a#b", "https://x.com/x%5By%5D#a%23b"},
        {"https://x.com/a", "a%zz", "https://x.com/a%25zz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveURL(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(URLResolver, EveryResultParsesAsAURL) {
    // Some of these cannot serve as a base for relative references, and two have a broken
    // authority.
    const char* bases[] = {
        "http://a/b/c/d;p?q", "https://x.com/", "http://[::1]:8080/a", "data:text/html,hi", "about:blank", "",
        "http://[::1/",       "s://]",          "mailto:a@b.c",
    };
    const char* references[] = {
        "g",
        "../../..",
        "//g",
        "#s",
        "",
        "?y",
        "http://[::1]:8(/x",
        "s://]",
        "http://a.example:99999/",
        "http://u@[::1/",
        "//b.example:12a/p",
        "//[",
        "//]",
        "//:",
        "//@",
        "//a:b:c/",
        "//[::1]x/",
        "a b\"c<d>e{f}g|h^i`j",
        "x#y#z",
        "%",
        "%4",
        "图片",
        "[",
        "]",
        "http:",
        "http://",
        "h://a:+1/",
        "javascript:alert(1)",
        "data:,<p>#1 #2</p>",
        "\t//a\nb/",
        "//a/%2",
        "HTTP://[::1]:65536/",
    };
    // Nine bases with 32 references make 288 pairs, each named in the message if it fails.
    for (const char* base : bases) {
        for (const char* reference : references) {
            const std::optional<std::string> resolved = resolveURL(base, reference);
            // No result, or an empty one, is an acceptable answer here; only a non-empty string
            // has to parse.
            if (resolved && !resolved->empty()) {
                EXPECT_TRUE(net::URL::parse(*resolved)) << base << " + " << reference << " = " << *resolved;
            }
        }
    }
}

TEST(URLResolver, TellsSchemesAndReadsDataURLs) {
    // The scheme comes back in lower case. In "a/b:c" the colon follows a slash and so belongs to
    // the path, which leaves no scheme.
    EXPECT_EQ(urlScheme("HTTPS://x"), "https");
    EXPECT_EQ(urlScheme("a/b:c"), "");
    EXPECT_TRUE(isLoadableURL("https://x.com"));
    EXPECT_TRUE(isLoadableURL("data:text/html,hi"));
    // resolveURL passes mailto: references through, so a resolved address still needs this check
    // before it is loaded.
    EXPECT_FALSE(isLoadableURL("mailto:a@b.c"));
    EXPECT_FALSE(isLoadableURL("javascript:alert(1)"));
    EXPECT_FALSE(isLoadableURL("file:///etc/passwd"));
    EXPECT_EQ(withoutFragment("https://x.com/a?b#c"), "https://x.com/a?b");

    // With no media type given, the default one is reported; without ";base64" the data is
    // percent-decoded, turning "%20" into a space.
    auto text = parseDataURL("data:,A%20b");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->mediaType, "text/plain;charset=US-ASCII");
    EXPECT_EQ(foundation::stringFromBytes(text->data), "A b");
    // The media type is lowercased, and the spaces inside the base64 text are skipped: "aGVsbG8="
    // decodes to "hello".
    auto encoded = parseDataURL("data:image/PNG;base64,aGV s bG8=");
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->mediaType, "image/png");
    EXPECT_EQ(foundation::stringFromBytes(encoded->data), "hello");
    // Three ways to get nothing: no comma before the data, characters outside the base64 alphabet,
    // and a scheme other than data:.
    EXPECT_FALSE(parseDataURL("data:image/png;base64"));
    EXPECT_FALSE(parseDataURL("data:;base64,@@@"));
    EXPECT_FALSE(parseDataURL("https://x.com/a.png"));
}

}  // namespace
}  // namespace web
