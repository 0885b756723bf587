/*
 * Covers the building blocks of a signed request: splitting the path, checking and writing JSON,
 * encoding the signature, and reading language, locale and time. The functions under test are
 * static and take device facts and the time from shared state, so tests that depend on these set
 * them first and then call.
 */
#include "core/SignedRequest.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Adds nothing of its own; the base supplies the controllable clock that the timestamp test
// reaches through time.
class SignedRequestTest : public testsupport::AppTest {};

TEST_F(SignedRequestTest, SplitsPathAtTheFirstQuestionMark) {
    struct Case {
        const char* path;
        const char* resource;
        const char* query;
    };
    // Only the first question mark splits, so a later one stays in the query. "/a" and "/a?" give
    // the same pair, which means a bare trailing question mark is lost.
    const Case cases[] = {
        {"/api/v1/quiz/list?size=999", "/api/v1/quiz/list", "size=999"},
        {"/api/v1/quiz/fetch", "/api/v1/quiz/fetch", ""},
        {"/a?b=1?c=2", "/a", "b=1?c=2"},
        {"/a?", "/a", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto [resource, query] = SignedRequest::splitPathAndQuery(c.path);
        EXPECT_EQ(resource, c.resource) << c.path;
        EXPECT_EQ(query, c.query) << c.path;
    }
}

TEST_F(SignedRequestTest, OnlyObjectsThatJSONCanCarryAreValid) {
    EXPECT_TRUE(SignedRequest::isValidJSONObject({{"a", 1}, {"b", {1.5, "x"}}}));
    EXPECT_TRUE(SignedRequest::isValidJSONObject(nlohmann::json::object()));
    EXPECT_FALSE(SignedRequest::isValidJSONObject(nlohmann::json::array({1, 2})));
    EXPECT_FALSE(SignedRequest::isValidJSONObject("text"));
    // JSON has no notation for NaN or infinity, and the check has to look inside nested values
    // too, as the next case shows.
    EXPECT_FALSE(SignedRequest::isValidJSONObject({{"a", std::numeric_limits<double>::quiet_NaN()}}));
    EXPECT_FALSE(SignedRequest::isValidJSONObject({{"a", {{"b", std::numeric_limits<double>::infinity()}}}}));
    // These bytes are not valid UTF-8. compactJSON reports such text, here a lead byte without its
    // continuation, as a null result.
    EXPECT_FALSE(SignedRequest::isValidJSONObject({{"a", std::string("\xff\xfe")}}));
    EXPECT_FALSE(SignedRequest::compactJSON({{"a", std::string("\xc3")}}).has_value());
    // Keys come out sorted and without spaces, so equal objects give equal text to sign.
    EXPECT_EQ(SignedRequest::compactJSON({{"b", 1}, {"a", "x"}}), R"({"a":"x","b":1})");
}

TEST_F(SignedRequestTest, SignatureIsUnpaddedUrlSafeBase64Of32Bytes) {
    const std::string signature = SignedRequest::hmacSignature("POST\n/a\n\n", "key");
    // 32 bytes take 44 Base64 characters including one "=", which leaves 43 without it.
    EXPECT_EQ(signature.size(), 43u);
    EXPECT_EQ(signature.find_first_of("=+/"), std::string::npos);
    // The 24 bits split into the six-bit values 62, 63, 62, 63, the two symbols on which the
    // alphabets differ.
    const Bytes digest = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(SignedRequest::urlSafeSignature(digest), "-_-_");
    EXPECT_EQ(SignedRequest::urlSafeSignature(Bytes{}), "");
}

TEST_F(SignedRequestTest, LanguageCodeAndServiceLanguage) {
    struct Case {
        std::vector<std::string> preferred;
        const char* code;
        const char* service;
    };
    // The first preferred language alone decides: German followed by French gives de, not fr. The
    // service language then replaces codes such as it and de with en. Traditional Chinese for
    // Taiwan keeps its region, while zh-Hans-CN shrinks to zh.
    const Case cases[] = {
        {{"zh-Hans-CN"}, "zh", "zh"},
        {{"zh-Hant-TW"}, "zh-TW", "zh-TW"},
        {{"pt-BR"}, "pt", "pt"},
        {{"it-IT"}, "it", "en"},
        {{"es_es"}, "es", "es"},
        {{"it_it"}, "it", "en"},
        {{"ja"}, "ja", "ja"},
        {{"de-DE", "fr-FR"}, "de", "en"},
        {{}, "en", "en"},
    };
    for (const auto& c : cases) {
        foundation::DeviceInfo::current().setPreferredLanguages(c.preferred);
        // The label guards against the empty list, where element 0 does not exist.
        EXPECT_EQ(SignedRequest::languageCode(), c.code) << (c.preferred.empty() ? "none" : c.preferred[0]);
        EXPECT_EQ(SignedRequest::serviceLanguage(), c.service);
    }
}

TEST_F(SignedRequestTest, LocaleWithoutCountryOrCurrencyKeepsTheServicesSpellings) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.regionCode = "BR";
        facts.currencyCode = "BRL";
    });
    EXPECT_EQ(SignedRequest::localeCountry(), "BR");
    EXPECT_EQ(SignedRequest::localeCurrency(), "BRL");
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.regionCode.reset();
        facts.currencyCode.reset();
    });
    // The two fallbacks are spelled differently, the country one without the n after the k, and
    // both are compared exactly.
    EXPECT_EQ(SignedRequest::localeCountry(), "unkown");
    EXPECT_EQ(SignedRequest::localeCurrency(), "unknown");
}

TEST_F(SignedRequestTest, TimestampsAreTruncatedSecondsAndMilliseconds) {
    // A fraction of .9999 tells truncation from rounding, which would give 1767225601 and
    // 1767225601000.
    time.clock().setNow(1767225600.9999);
    EXPECT_EQ(SignedRequest::timestampSeconds(), 1767225600);
    EXPECT_EQ(SignedRequest::timestampMilliseconds(), 1767225600999);
}

TEST_F(SignedRequestTest, ErrorDescriptions) {
    EXPECT_EQ(SignedRequest::errorDescription(RequestError(net::Error(net::ErrorCode::timedOut))),
              net::Error(net::ErrorCode::timedOut).message());
    EXPECT_EQ(SignedRequest::errorDescription(RequestError(NetworkError{0})),
              "The operation couldn’t be completed. (NetworkError error 0.)");
}

}  // namespace
