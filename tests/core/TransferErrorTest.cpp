/*
 * Checks how a failed transfer becomes a domain, code and message, either from an object store's
 * HTTP reply or from a transport error.
 */
#include "core/TransferError.h"

#include <gtest/gtest.h>

TEST(TransferError, StoreRepliesGiveTheirErrorCodeOnly) {
    struct Case {
        int status;
        std::optional<std::string> body;
        std::string message;
    };
    // The message is the text of the Code element and nothing else from the body. Without a usable
    // one, as with HTML, a code containing a space or no body, it falls back to "HTTP" and the
    // status.
    const Case cases[] = {
        {403,
         "<?xml "
         "version=\"1.0\"?><Error><Code>SignatureDoesNotMatch</Code><StringToSign>PUT\n/b</StringToSign></"
         "Error>",
         "SignatureDoesNotMatch"},
        {404, "<Error><Code>NoSuchBucket</Code></Error>", "NoSuchBucket"},
        {500, "<html>oops</html>", "HTTP 500"},
        {400, "<Code>two words</Code>", "HTTP 400"},
        {503, std::nullopt, "HTTP 503"},
    };
    for (const auto& c : cases) {
        std::optional<Bytes> body;
        if (c.body) {
            body = Bytes(c.body->begin(), c.body->end());
        }
        const auto error = TransferError::fromStoreReply(c.status, body);
        EXPECT_EQ(error.domain, TransferError::kObjectStoreErrorDomain);
        EXPECT_EQ(error.code, c.status);
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(TransferError, TransportErrorsKeepThePlatformDomainAndCode) {
    const auto error = TransferError::fromNetError(net::Error(net::ErrorCode::timedOut));
    EXPECT_EQ(error.domain, "NSURLErrorDomain");
    // -1001 is the platform's own number for a timeout in NSURLErrorDomain.
    EXPECT_EQ(error.code, -1001);
    EXPECT_FALSE(error.message.empty());
}
