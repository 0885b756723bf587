#include "platform/web/URLResolver.h"

#include <gtest/gtest.h>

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

TEST(URLResolver, TellsSchemesAndReadsDataURLs) {
    EXPECT_EQ(urlScheme("HTTPS://x"), "https");
    EXPECT_EQ(urlScheme("a/b:c"), "");
    EXPECT_TRUE(isLoadableURL("https://x.com"));
    EXPECT_TRUE(isLoadableURL("data:text/html,hi"));
    EXPECT_FALSE(isLoadableURL("mailto:a@b.c"));
    EXPECT_FALSE(isLoadableURL("javascript:alert(1)"));
    EXPECT_FALSE(isLoadableURL("file:///etc/passwd"));
    EXPECT_EQ(withoutFragment("https://x.com/a?b#c"), "https://x.com/a?b");

    auto text = parseDataURL("data:,A%20b");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->mediaType, "text/plain;charset=US-ASCII");
    EXPECT_EQ(foundation::stringFromBytes(text->data), "A b");
    auto encoded = parseDataURL("data:image/PNG;base64,aGV s bG8=");
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->mediaType, "image/png");
    EXPECT_EQ(foundation::stringFromBytes(encoded->data), "hello");
    EXPECT_FALSE(parseDataURL("data:image/png;base64"));
    EXPECT_FALSE(parseDataURL("data:;base64,@@@"));
    EXPECT_FALSE(parseDataURL("https://x.com/a.png"));
}

}  // namespace
}  // namespace web
