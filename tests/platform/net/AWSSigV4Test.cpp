/*
 * Sends signed requests to a local HTTP server and checks their AWS Signature Version 4 from the
 * receiving side. signedPut() attaches the credentials, send() runs the request until its
 * completion has been called, and verify() recomputes the signature from what the server recorded,
 * using its own HMAC chain. Separate tests cover the helpers for hashing, query strings and names.
 */
#include "platform/net/AWSSigV4.h"

#include <openssl/hmac.h>

#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "tests/support/net/LocalHttpServer.h"

using foundation::RunLoop;
using net::AWSSigV4Signing;
using net::URL;
using net::URLRequest;
using net::URLSession;
using testsupport::LocalHttpServer;
using testsupport::RecordedRequest;

namespace {

constexpr char kAccessKey[] = "AKIDEXAMPLE00000001";
constexpr char kSecret[] = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";

// Writes the high half of each byte first, so 0xAF becomes "af". The digits are lowercase because
// signatures are compared as text.
std::string hex(const unsigned char* bytes, size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

// Returns the 32 raw bytes, not hex, because each result serves as the key of the next step in
// verify(). The string may contain zero bytes, so its size must be used.
std::string hmac(const std::string& key, const std::string& data) {
    unsigned char out[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length);
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string sha256Of(const std::string& text) {
    return net::sigv4::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string trimmed(std::string value) {
    while (!value.empty() && value.front() == ' ') {
        value.erase(value.begin());
    }
    while (!value.empty() && value.back() == ' ') {
        value.pop_back();
    }
    return value;
}

// A store's side of Signature Version 4, written from the published algorithm: it rebuilds the
// canonical request from what arrived and checks the signature and the payload hash.
struct Verdict {
    // Both flags start false, so a request without a usable Authorization header counts as
    // rejected.
    bool signatureMatches = false;
    bool payloadHashMatches = false;
    std::vector<std::string> signedHeaders;
};

// The canonical request is built from the recorded method, path, query and headers, so anything
// altered after signing makes the signature differ.
Verdict verify(const RecordedRequest& request, const std::string& secret, const std::string& region) {
    Verdict verdict;
    const auto authorization = request.header("Authorization");
    if (!authorization || !authorization->starts_with("AWS4-HMAC-SHA256 ")) {
        return verdict;
    }
    std::map<std::string, std::string> parts;
    // 17 is the length of the prefix checked above, its trailing space included. What remains is a
    // comma-separated list of name=value parts.
    std::stringstream stream(authorization->substr(17));
    std::string part;
    while (std::getline(stream, part, ',')) {
        part = trimmed(part);
        const size_t equals = part.find('=');
        parts[part.substr(0, equals)] = part.substr(equals + 1);
    }
    std::stringstream names(parts["SignedHeaders"]);
    std::string name;
    std::string canonicalHeaders;
    // Headers are taken in the order the client listed them, so this loop does not check that they
    // are sorted. A listed header that did not arrive counts as empty.
    while (std::getline(names, name, ';')) {
        verdict.signedHeaders.push_back(name);
        canonicalHeaders += name + ":" + trimmed(request.header(name).value_or("")) + "\n";
    }
    // The hash goes into the canonical request as it was sent, not as recomputed. A changed body
    // therefore clears payloadHashMatches and leaves signatureMatches alone.
    const std::string payloadHash = request.header("x-amz-content-sha256").value_or("");
    verdict.payloadHashMatches = payloadHash == sha256Of(request.body);
    // The query is used just as it arrived, so the client has to send it in canonical form
    // already. Each header line ends in a newline, and the one added after them makes the required
    // empty line.
    const std::string canonical = request.method + "\n" + request.path + "\n" + request.rawQuery + "\n" +
                                  canonicalHeaders + "\n" + parts["SignedHeaders"] + "\n" + payloadHash;
    const std::string timestamp = request.header("X-Amz-Date").value_or("");
    // The first eight characters of the timestamp are year, month and day, which both the scope
    // and the signing key depend on.
    const std::string date = timestamp.substr(0, 8);
    const std::string scope = date + "/" + region + "/s3/aws4_request";
    const std::string toSign = "AWS4-HMAC-SHA256\n" + timestamp + "\n" + scope + "\n" + sha256Of(canonical);
    // The key is derived in the fixed order of date, region, service and terminator. Swapping two
    // steps gives a different key.
    std::string key = hmac("AWS4" + secret, date);
    key = hmac(key, region);
    key = hmac(key, "s3");
    key = hmac(key, "aws4_request");
    const std::string signature = hmac(key, toSign);
    const std::string expected =
        hex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
    // The credential is compared too, so a wrong access key, date or region in the scope fails
    // even where the signature is right.
    verdict.signatureMatches =
        parts["Credential"] == std::string(kAccessKey) + "/" + scope && parts["Signature"] == expected;
    return verdict;
}

// Written by the completion and polled by send(), both under the mutex. It is shared, so a
// completion that comes after the wait has run out still has somewhere to write.
struct Outcome {
    std::mutex mutex;
    bool done = false;
    std::optional<net::HTTPURLResponse> response;
    std::optional<net::Error> error;
};

class AWSSigV4Test : public ::testing::Test {
protected:
    std::shared_ptr<Outcome> send(URLRequest request) {
        auto outcome = std::make_shared<Outcome>();
        auto task = session->dataTask(
            std::move(request), [outcome](std::optional<Bytes>, std::optional<net::HTTPURLResponse> response,
                                          std::optional<net::Error> error) {
                std::lock_guard lock(outcome->mutex);
                outcome->response = std::move(response);
                outcome->error = std::move(error);
                outcome->done = true;
            });
        task->resume();
        // Runs the main loop for at most 10 seconds. On a timeout the outcome is returned without
        // a response or error, so callers assert on these before using them.
        EXPECT_TRUE(RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(outcome->mutex);
                return outcome->done;
            },
            10.0));
        return outcome;
    }

    URLRequest signedPut(const std::string& pathAndQuery, const std::string& secret) {
        URLRequest request(*URL::parse(server.url(pathAndQuery)));
        request.setHTTPMethod("PUT");
        // The zero byte and 0xFF show that the body is hashed and sent by length, not as text.
        request.setHTTPBody(Bytes{'j', 'p', 'e', 'g', 0x00, 0xFF});
        AWSSigV4Signing signing;
        signing.region = "us-west-2";
        signing.accessKeyId = kAccessKey;
        signing.secretAccessKey = secret;
        // Only the credentials are attached here. Tests change the method and headers afterwards
        // and the signature still verifies, so it is computed when the request is sent.
        request.setAWSSigV4(signing);
        return request;
    }

    LocalHttpServer server;
    // Declared after the server, so the session is destroyed while the server still exists.
    std::shared_ptr<URLSession> session = URLSession::make();
};

}  // namespace

TEST(AWSSigV4Helpers, PayloadHashIsLowercaseHexSHA256) {
    EXPECT_EQ(net::sigv4::sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(AWSSigV4Helpers, CanonicalQueryIsSortedAndEncodedOnce) {
    struct Case {
        std::string query;
        std::optional<std::string> canonical;
    };
    // Parameters are sorted by name, then by value. Escapes are decoded before encoding, so "%2f"
    // becomes "%2F" and not "%252f", while "%7E" becomes a plain "~". A '+' is a literal plus and
    // not a space. Empty parts are dropped, and a malformed escape gives nullopt.
    const Case cases[] = {
        {"", ""},
        {"z=1&a=2", "a=2&z=1"},
        {"b=2&a=3&a=1", "a=1&a=3&b=2"},
        {"acl", "acl="},
        {"k=a%2fb", "k=a%2Fb"},
        {"k=a+b&k2=%7E", "k=a%2Bb&k2=~"},
        {"prefix=image/face/", "prefix=image%2Fface%2F"},
        {"&&x=1&", "x=1"},
        {"bad=%G1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::sigv4::canonicalQuery(c.query), c.canonical) << c.query;
    }
}

// These names become parts of the credential scope, so empty ones and ones with a colon or a space
// are refused.
TEST(AWSSigV4Helpers, OnlyPlainRegionAndServiceNames) {
    EXPECT_TRUE(net::sigv4::isPlainName("us-west-2"));
    EXPECT_TRUE(net::sigv4::isPlainName("s3"));
    EXPECT_FALSE(net::sigv4::isPlainName(""));
    EXPECT_FALSE(net::sigv4::isPlainName("us:west"));
    EXPECT_FALSE(net::sigv4::isPlainName("s3 x"));
}

TEST_F(AWSSigV4Test, SignedPutCarriesPayloadHashAndTokenAndVerifies) {
    server.reply("PUT", "/bucket/image/face/a.jpg", 200, "");
    URLRequest request = signedPut("/bucket/image/face/a.jpg?z=1&a=2", kSecret);
    request.setValueForHTTPHeaderField("image/jpeg", "Content-Type");
    // awsSigV4() gives an optional, of which this is a copy. The token takes effect only once the
    // copy is set back.
    auto signing = *request.awsSigV4();
    signing.sessionToken = "session-token-value";
    request.setAWSSigV4(signing);

    auto outcome = send(request);

    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(outcome->response->statusCode(), 200);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawQuery, "a=2&z=1") << "sent in the order it was signed in";
    EXPECT_EQ(requests[0].header("x-amz-security-token"), "session-token-value");
    const Verdict verdict = verify(requests[0], kSecret, "us-west-2");
    EXPECT_TRUE(verdict.signatureMatches);
    EXPECT_TRUE(verdict.payloadHashMatches);
    // The names must come in sorted order, and the token has to be among the signed headers when
    // there is one.
    const std::vector<std::string> expected = {"content-type", "host", "x-amz-content-sha256", "x-amz-date",
                                               "x-amz-security-token"};
    EXPECT_EQ(verdict.signedHeaders, expected);
}

TEST_F(AWSSigV4Test, WithoutContentTypeOrTokenStillVerifies) {
    server.reply("PUT", "/bucket/k", 200, "");
    auto outcome = send(signedPut("/bucket/k", kSecret));

    ASSERT_TRUE(outcome->response);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].header("x-amz-security-token"));
    const Verdict verdict = verify(requests[0], kSecret, "us-west-2");
    EXPECT_TRUE(verdict.signatureMatches);
    EXPECT_TRUE(verdict.payloadHashMatches);
}

TEST_F(AWSSigV4Test, SignedGetHashesTheEmptyPayload) {
    server.reply("GET", "/bucket/k", 200, "body");
    URLRequest request = signedPut("/bucket/k", kSecret);
    // The body set by signedPut() is still on the request, yet a GET must be signed with the hash
    // of no bytes.
    request.setHTTPMethod("GET");
    send(request);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("x-amz-content-sha256"), net::sigv4::sha256Hex({}));
    EXPECT_TRUE(verify(requests[0], kSecret, "us-west-2").signatureMatches);
}

TEST_F(AWSSigV4Test, AnotherSecretGivesASignatureTheStoreRejects) {
    // The server answers 200 whatever the signature is. The rejection is found by verify() alone.
    server.reply("PUT", "/bucket/k", 200, "");
    send(signedPut("/bucket/k", "not-the-secret"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(verify(requests[0], kSecret, "us-west-2").signatureMatches);
}

// Each request has one thing wrong: an Authorization header of its own, an empty header value, or
// a region that is not a plain name. All must fail before anything reaches the server.
TEST_F(AWSSigV4Test, RequestsThatCannotBeSignedAreRefusedWithoutTraffic) {
    URLRequest withAuthorization = signedPut("/bucket/k", kSecret);
    withAuthorization.setValueForHTTPHeaderField("Bearer x", "Authorization");
    URLRequest withEmptyField = signedPut("/bucket/k", kSecret);
    withEmptyField.setValueForHTTPHeaderField("", "X-Empty");
    URLRequest withBadRegion = signedPut("/bucket/k", kSecret);
    auto signing = *withBadRegion.awsSigV4();
    signing.region = "us:west";
    withBadRegion.setAWSSigV4(signing);

    for (URLRequest* request : {&withAuthorization, &withEmptyField, &withBadRegion}) {
        auto outcome = send(*request);
        EXPECT_TRUE(outcome->error);
        EXPECT_FALSE(outcome->response);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// The signature covers the path, so it would not fit the redirect's target. The caller gets the
// 307 itself.
TEST_F(AWSSigV4Test, SignedRequestIsNotRedirected) {
    server.on("PUT", "/bucket/k", [](const RecordedRequest&, httplib::Response& response) {
        response.status = 307;
        response.set_header("Location", "/elsewhere");
    });
    auto outcome = send(signedPut("/bucket/k", kSecret));

    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(outcome->response->statusCode(), 307);
    EXPECT_EQ(server.requestCount("/elsewhere"), 0u);
}
