#include "platform/net/URL.h"

#include <gtest/gtest.h>

using net::URL;
using net::URLCharacterSet;

namespace {

TEST(URL, SplitsTheParts) {
    struct Case {
        std::string text;
        std::string scheme, host;
        std::optional<int> port;
        std::string path;
        std::optional<std::string> query, fragment;
        std::optional<int> effectivePort;
    };
    const Case cases[] = {
        {"https://api.example.com/api/v1/quiz/fetch?requestTime=1700000000", "https", "api.example.com",
         std::nullopt, "/api/v1/quiz/fetch", "requestTime=1700000000", std::nullopt, 443},
        {"HTTP://127.0.0.1:8080", "http", "127.0.0.1", 8080, "", std::nullopt, std::nullopt, 8080},
        {"http://h/p?", "http", "h", std::nullopt, "/p", "", std::nullopt, 80},
        {"http://h/p?a=1+2&b=%2F#top", "http", "h", std::nullopt, "/p", "a=1+2&b=%2F", "top", 80},
        {"http://[::1]:9000/x", "http", "::1", 9000, "/x", std::nullopt, std::nullopt, 9000},
        {"http://h:/x", "http", "h", std::nullopt, "/x", std::nullopt, std::nullopt, 80},
        {"file:///etc/hosts", "file", "", std::nullopt, "/etc/hosts", std::nullopt, std::nullopt,
         std::nullopt},
        {"mailto:someone@example.com", "mailto", "", std::nullopt, "someone@example.com", std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = URL::parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
        EXPECT_EQ(url->effectivePort(), c.effectivePort) << c.text;
    }
}

TEST(URL, KeepsUserInfo) {
    const auto url = URL::parse("https://user:secret@host.example/x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "secret");
    EXPECT_EQ(url->host(), "host.example");
}

TEST(URL, RefusesTextThatIsNotAnAbsoluteURL) {
    const char* cases[] = {
        "",
        "no scheme here",
        "/relative/path",
        "://missing-scheme",
        "1http://digit-first",
        "http://exa mple.com/",
        "http://example.com/a b",
        "http://example.com/\x7f",
        "http://example.com/\xc3\xa9",
        "http://example.com/<tag>",
        "http://example.com/{x}",
        "http://example.com/%zz",
        "http://example.com/%4",
        "http://example.com/#a#b",
        "http://example.com:99999/",
        "http://example.com:80a/",
        "http://[::1/",
        "http://[zz]/",
        "http://example.com/[x]",
        "http://ex\"ample.com/",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(URL::parse(text)) << text;
    }
}

TEST(URL, RequestTargetIsPathAndRawQuery) {
    EXPECT_EQ(URL::parse("http://h")->requestTarget(), "/");
    EXPECT_EQ(URL::parse("http://h?x=1")->requestTarget(), "/?x=1");
    EXPECT_EQ(URL::parse("http://h/a/b?c=d+e#frag")->requestTarget(), "/a/b?c=d+e");
}

TEST(URL, OnlyHttpAndHttpsAreTheHttpFamily) {
    EXPECT_TRUE(URL::parse("http://h/")->isHTTPFamily());
    EXPECT_TRUE(URL::parse("HTTPS://h/")->isHTTPFamily());
    EXPECT_FALSE(URL::parse("ftp://h/")->isHTTPFamily());
    EXPECT_FALSE(URL::parse("file:///x")->isHTTPFamily());
}

TEST(URL, LoopbackHostsAreOnlyThisMachinesNames) {
    struct Case {
        std::string host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.255.3.9", true},
        {"::1", true},
        {"localhost", true},
        {"LocalHost.", true},
        {"stats.cn.localhost", true},
        // Forms a resolver may read as loopback, and names that only look like it.
        {"127.1", false},
        {"127.0.0.01", false},
        {"0x7f.0.0.1", false},
        {"127.0.0.1.example.com", false},
        {"128.0.0.1", false},
        {"127.0.0.256", false},
        {"localhost.example.com", false},
        {"notlocalhost", false},
        {".localhost", false},
        {"::2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::isLoopbackHost(c.host), c.loopback) << c.host;
    }
}

TEST(URL, SameOriginIsSchemeHostAndEffectivePort) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"http://a.example/x", "http://A.EXAMPLE:80/y?z", true},
        {"https://a.example/", "https://a.example:443/", true},
        {"http://a.example/", "https://a.example/", false},
        {"http://a.example:8080/", "http://a.example:8081/", false},
        {"http://a.example/", "http://b.example/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URL::parse(c.a)->isSameOrigin(*URL::parse(c.b)), c.same) << c.a << " " << c.b;
    }
}

TEST(PercentEncoding, EncodesOutsideTheAllowedSet) {
    struct Case {
        std::string in;
        URLCharacterSet set;
        std::string out;
    };
    const Case cases[] = {
        {"a b&c=d/e?f", URLCharacterSet::Unreserved, "a%20b%26c%3Dd%2Fe%3Ff"},
        {"a b&c=d/e?f", URLCharacterSet::Query, "a%20b&c=d/e?f"},
        {"a;b/c@d", URLCharacterSet::Path, "a%3Bb/c@d"},
        {"user:name", URLCharacterSet::User, "user%3Aname"},
        {"-._~AZaz09", URLCharacterSet::Unreserved, "-._~AZaz09"},
        {"\xc3\xa9", URLCharacterSet::Query, "%C3%A9"},
        {"+", URLCharacterSet::Unreserved, "%2B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::percentEncode(c.in, c.set), c.out) << c.in;
    }
}

TEST(PercentEncoding, DecodesEscapesAndRefusesBrokenOnes) {
    EXPECT_EQ(net::percentDecode("a%20b%2fc+d"), "a b/c+d");
    EXPECT_EQ(net::percentDecode(""), "");
    EXPECT_FALSE(net::percentDecode("%"));
    EXPECT_FALSE(net::percentDecode("%2"));
    EXPECT_FALSE(net::percentDecode("%g0"));
}

}  // namespace
