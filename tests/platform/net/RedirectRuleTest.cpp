/*
 * Checks the redirect decision on its own, without a session or network: given the current
 * request, the status, the location and the hops already taken, it delivers the response, fails or
 * supplies the next request. The first test walks through the choice of action, the second through
 * which headers cross to another origin, and the third through what happens to method and body. A
 * shared builder gives the requests the same credential headers, so what the next request has lost
 * can be seen.
 */
#include "platform/net/RedirectRule.h"

#include <gtest/gtest.h>

using net::ErrorCode;
using net::RedirectRule;
using net::URL;
using net::URLRequest;
using net::URLRequestRedirectPolicy;

namespace {

// Follows redirects unless told otherwise, unlike a plain URLRequest. The URL must parse, since
// the result is dereferenced unchecked. The header setter takes the value first and the name
// second.
URLRequest request(const std::string& url,
                   const std::string& method = "GET",
                   URLRequestRedirectPolicy policy = URLRequestRedirectPolicy::FollowSecurely) {
    URLRequest made(*URL::parse(url));
    made.setHTTPMethod(method);
    made.setRedirectPolicy(policy);
    made.setValueForHTTPHeaderField("sig", "X-Signature");
    made.setValueForHTTPHeaderField("token", "X-Auth-Token");
    made.setValueForHTTPHeaderField("image/*", "Accept");
    // Only methods other than GET get a body and its Content-Type, which lets the tests see both
    // kept or dropped.
    if (method != "GET") {
        made.setHTTPBody(Bytes{'b'});
        made.setValueForHTTPHeaderField("application/json", "Content-Type");
    }
    return made;
}

TEST(RedirectRule, DecidesWhetherAndWhereToFollow) {
    using Action = RedirectRule::Action;
    struct Case {
        const char* name;
        URLRequest current;
        int status;
        std::string location;
        int followed;
        Action action;
        // Only the rows that fail name an error; for the others the empty value means that none
        // may be set.
        std::optional<ErrorCode> error = std::nullopt;
    };
    net::AWSSigV4Signing signing{"us-west-2", "s3", "AKID", "secret", std::nullopt};
    // It asks to follow, yet must not be followed: an AWS Signature Version 4 signature covers the
    // host and path, so it would not fit the new address.
    URLRequest signedFollowing = request("http://store.example/b/k", "PUT");
    signedFollowing.setAWSSigV4(signing);
    // A body may not cross origins, so the 308 to port 8080 is handed back to the caller. The 303
    // to b.example is followed because it turns into a GET and leaves the body behind.
    const Case cases[] = {
        {"default policy", URLRequest(*URL::parse("https://a.example/")), 307, "https://b.example/", 0,
         Action::Deliver},
        {"follow none", request("https://a.example/", "GET", URLRequestRedirectPolicy::FollowNone), 302,
         "https://a.example/b", 0, Action::Deliver},
        {"signed, even when asked to follow", signedFollowing, 307, "http://store.example/c", 0,
         Action::Deliver},
        {"not a redirect status", request("http://a.example/"), 300, "http://a.example/b", 0,
         Action::Deliver},
        {"not modified", request("http://a.example/"), 304, "http://a.example/b", 0, Action::Deliver},
        {"no location", request("http://a.example/"), 302, "", 0, Action::Deliver},
        {"https to http", request("https://a.example/"), 301, "http://a.example/", 0, Action::Fail,
         ErrorCode::appTransportSecurityRequiresSecureConnection},
        {"https to https", request("https://a.example/"), 301, "https://b.example/", 0, Action::Follow},
        {"http to https", request("http://a.example/"), 302, "https://a.example/", 0, Action::Follow},
        {"to ftp", request("http://a.example/"), 302, "ftp://a.example/f", 0, Action::Fail,
         ErrorCode::unsupportedURL},
        {"to file", request("http://a.example/"), 302, "file:///etc/passwd", 0, Action::Fail,
         ErrorCode::unsupportedURL},
        {"fifth hop", request("http://a.example/"), 302, "http://a.example/6", 4, Action::Follow},
        {"sixth hop", request("http://a.example/"), 302, "http://a.example/7", 5, Action::Fail,
         ErrorCode::tooManyRedirects},
        {"body kept within the origin", request("http://a.example/", "POST"), 307, "http://a.example/b", 0,
         Action::Follow},
        {"body not carried to another origin", request("http://a.example/", "POST"), 308,
         "http://a.example:8080/b", 0, Action::Deliver},
        {"POST becomes a GET elsewhere", request("http://a.example/", "POST"), 303, "http://b.example/", 0,
         Action::Follow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count holds the hops already followed and the limit is 5, so 4 still allows a fifth
        // hop and 5 refuses the sixth.
        const auto decision = RedirectRule::decide(c.current, c.status, c.location, c.followed, 5);
        EXPECT_EQ(decision.action, c.action);
        // A next request exists only when the action is Follow; callers can rely on the two going
        // together.
        EXPECT_EQ(decision.next.has_value(), c.action == Action::Follow);
        ASSERT_EQ(decision.error.has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(decision.error->code(), *c.error);
        }
    }
}

TEST(RedirectRule, AnotherOriginGetsNoneOfTheRequestsCredentials) {
    struct Case {
        std::string location;
        bool keepsCredentials;
    };
    // An origin is scheme, host and port together. Each of the last three rows changes the host,
    // the port or the scheme, and one difference is enough to drop the credentials.
    const Case cases[] = {
        {"http://a.example/elsewhere", true},
        {"http://b.example/", false},
        {"http://a.example:8080/", false},
        {"https://a.example/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        const auto decision = RedirectRule::decide(request("http://a.example/"), 302, c.location, 0, 5);
        ASSERT_TRUE(decision.next);
        EXPECT_EQ(decision.next->url().absoluteString(), c.location);
        // Accept says nothing about who is asking, so it travels in every row while the two X-
        // headers depend on the origin.
        EXPECT_EQ(decision.next->valueForHTTPHeaderField("Accept"), "image/*");
        EXPECT_EQ(decision.next->valueForHTTPHeaderField("X-Signature").has_value(), c.keepsCredentials);
        EXPECT_EQ(decision.next->valueForHTTPHeaderField("X-Auth-Token").has_value(), c.keepsCredentials);
    }
}

TEST(RedirectRule, SeeOtherTurnsABodyIntoABodilessGet) {
    const auto decision =
        RedirectRule::decide(request("http://a.example/", "POST"), 303, "http://a.example/r", 0, 5);
    ASSERT_TRUE(decision.next);
    EXPECT_EQ(decision.next->httpMethod(), "GET");
    EXPECT_FALSE(decision.next->httpBody());
    // Content-Type described the body, so it goes with it. The signature stays because the target
    // has the same origin.
    EXPECT_FALSE(decision.next->valueForHTTPHeaderField("Content-Type"));
    EXPECT_EQ(decision.next->valueForHTTPHeaderField("X-Signature"), "sig");

    // The contrast to 303: a 307 repeats the request as it was, with method and body intact, here
    // again within one origin.
    const auto kept =
        RedirectRule::decide(request("http://a.example/", "PUT"), 307, "http://a.example/r", 0, 5);
    ASSERT_TRUE(kept.next);
    EXPECT_EQ(kept.next->httpMethod(), "PUT");
    EXPECT_EQ(kept.next->httpBody(), Bytes{'b'});
}

}  // namespace
