/*
 * Checks the header list's lookup, combining and replacing rules on objects built in memory, then
 * how a response works out its expected body length from such a list. No request is sent, so a
 * failure here points at the value types alone.
 */
#include "platform/net/HTTPHeaders.h"

#include <gtest/gtest.h>

#include "platform/net/HTTPURLResponse.h"

using net::HTTPHeaders;

namespace {

TEST(HTTPHeaders, LooksUpWithoutRegardToCase) {
    HTTPHeaders headers{{"Content-Type", "application/json"}};
    EXPECT_EQ(headers.value("content-type"), "application/json");
    EXPECT_EQ(headers.value("CONTENT-TYPE"), "application/json");
    EXPECT_FALSE(headers.value("Content-Length"));
}

TEST(HTTPHeaders, AddCombinesAndSetReplaces) {
    HTTPHeaders headers;
    headers.add("Accept", "a");
    headers.add("X-Sig", "s");
    headers.add("accept", "b");
    // "accept" joins the entry made by "Accept", so three adds leave two fields, with the first
    // spelling kept in front.
    EXPECT_EQ(headers.value("Accept"), "a, b");
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.fields()[0].first, "Accept") << "order kept";

    headers.append("Accept", "c");
    headers.set("ACCEPT", "only");
    // Whatever append() left under this name, set() has to bring it back to one field beside
    // X-Sig.
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.value("Accept"), "only");

    headers.remove("x-sig");
    EXPECT_EQ(headers.size(), 1u);
}

TEST(HTTPURLResponse, ExpectedLengthComesFromContentLength) {
    EXPECT_EQ(net::HTTPURLResponse(std::nullopt, 200, "HTTP/1.1", {{"content-length", "42"}})
                  .expectedContentLength(),
              42);
    EXPECT_EQ(net::HTTPURLResponse(std::nullopt, 200).expectedContentLength(), -1);
    // Text that is not a number gives the same -1 as a missing header, which keeps an unknown
    // length apart from a real 0.
    EXPECT_EQ(net::HTTPURLResponse(std::nullopt, 200, "HTTP/1.1", {{"Content-Length", "x"}})
                  .expectedContentLength(),
              -1);
    const net::HTTPURLResponse empty;
    EXPECT_EQ(empty.statusCode(), 0);
    EXPECT_FALSE(empty.url());
}

}  // namespace
