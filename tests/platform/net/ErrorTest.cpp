/*
 * Checks how curl's result codes become the application's network errors, with their numbers,
 * domain and messages. The second argument of fromCurlCode() tells it that there is no network
 * link, which changes the meaning of some failures.
 */
#include "platform/net/Error.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

using net::Error;
using net::ErrorCode;

namespace {

TEST(Error, MapsCurlResultsOnce) {
    struct Case {
        CURLcode curl;
        ErrorCode expected;
        int number;
    };
    // Several curl codes may share one error: CURLE_RECV_ERROR and CURLE_GOT_NOTHING both become
    // networkConnectionLost, -1005. Running out of memory has no closer match and gives unknown,
    // -1.
    const Case cases[] = {
        {CURLE_OPERATION_TIMEDOUT, ErrorCode::timedOut, -1001},
        {CURLE_COULDNT_CONNECT, ErrorCode::cannotConnectToHost, -1004},
        {CURLE_COULDNT_RESOLVE_HOST, ErrorCode::cannotFindHost, -1003},
        {CURLE_RECV_ERROR, ErrorCode::networkConnectionLost, -1005},
        {CURLE_GOT_NOTHING, ErrorCode::networkConnectionLost, -1005},
        {CURLE_URL_MALFORMAT, ErrorCode::badURL, -1000},
        {CURLE_UNSUPPORTED_PROTOCOL, ErrorCode::unsupportedURL, -1002},
        {CURLE_PEER_FAILED_VERIFICATION, ErrorCode::secureConnectionFailed, -1200},
        {CURLE_SSL_CONNECT_ERROR, ErrorCode::secureConnectionFailed, -1200},
        {CURLE_ABORTED_BY_CALLBACK, ErrorCode::cancelled, -999},
        {CURLE_TOO_MANY_REDIRECTS, ErrorCode::tooManyRedirects, -1007},
        {CURLE_WRITE_ERROR, ErrorCode::cannotWriteToFile, -3003},
        {CURLE_OUT_OF_MEMORY, ErrorCode::unknown, -1},
    };
    for (const auto& c : cases) {
        const Error error = Error::fromCurlCode(c.curl);
        EXPECT_EQ(error.code(), c.expected) << c.curl;
        EXPECT_EQ(error.numericCode(), c.number) << c.curl;
        EXPECT_FALSE(error.message().empty());
        EXPECT_EQ(error.domain(), "NSURLErrorDomain");
    }
}

TEST(Error, WithoutALinkLookupAndConnectFailuresMeanOffline) {
    EXPECT_EQ(Error::fromCurlCode(CURLE_COULDNT_RESOLVE_HOST, true).code(),
              ErrorCode::notConnectedToInternet);
    EXPECT_EQ(Error::fromCurlCode(CURLE_COULDNT_CONNECT, true).numericCode(), -1009);
    // A timeout stays a timeout even without a link. Only the failed lookup and the failed
    // connection above turn into -1009.
    EXPECT_EQ(Error::fromCurlCode(CURLE_OPERATION_TIMEDOUT, true).code(), ErrorCode::timedOut);
}

TEST(Error, MessagesAreThePlatformsWording) {
    EXPECT_EQ(Error(ErrorCode::timedOut).message(), "The request timed out.");
    EXPECT_EQ(Error(ErrorCode::cancelled).message(), "cancelled");
    // A message passed in replaces the default wording for the code.
    EXPECT_EQ(Error(ErrorCode::unknown, "custom").message(), "custom");
}

}  // namespace
