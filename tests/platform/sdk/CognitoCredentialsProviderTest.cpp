/*
 * Tests a credentials provider that serves one identity pool from a settings section. It is built
 * with a region and a pool id, and credentials() returns either the keys or an error, so each test
 * asserts which one it holds before std::get, which throws on the wrong alternative. Most tests
 * pass their own section; the last lets the provider read the bundle's settings.
 */
#include "platform/sdk/CognitoCredentialsProvider.h"

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "tests/support/TestEnvironment.h"

using sdk::AWSCredentials;
using sdk::CognitoCredentialsProvider;
using sdk::CredentialsError;

namespace {

// Has the form "<region>:<UUID>"; the part before the colon must equal the region a provider is
// built with.
constexpr char kPool[] = "us-west-2:0b5c2a47-3e1d-4f6a-9b8c-7d2e1f0a3b4c";

// Builds a complete settings section in which the pool id and the token can vary, so a refusal can
// be traced to the one thing a test changed.
nlohmann::json section(const std::string& poolId, const std::string& token = "token-1") {
    return {{"identityPool",
             {{"identityPoolId", poolId}, {"accessKey", "AK1"}, {"secret", "SK1"}, {"sessionToken", token}}}};
}

}  // namespace

TEST(CognitoCredentialsProvider, HandsOutTheConfiguredPoolsCredentials) {
    CognitoCredentialsProvider provider("us-west-2", kPool);
    const auto result = provider.credentials(section(kPool));
    ASSERT_TRUE(std::holds_alternative<AWSCredentials>(result));
    const auto& credentials = std::get<AWSCredentials>(result);
    EXPECT_EQ(credentials.accessKey, "AK1");
    EXPECT_EQ(credentials.secretKey, "SK1");
    EXPECT_EQ(credentials.sessionToken, "token-1");
    // Each provider counts its own requests; this one has been asked once.
    EXPECT_EQ(provider.requestCount(), 1u);
}

TEST(CognitoCredentialsProvider, RefusesPoolsItDoesNotServe) {
    struct Case {
        std::string region;
        std::string poolId;
        nlohmann::json section;
    };
    // Every row breaks one rule. The malformed ids appear both in the provider and in its section,
    // so the two agree and the form alone is the reason for refusal. The last row has an access
    // key but no secret, showing that partial credentials are refused, not handed out half filled.
    const Case cases[] = {
        // Another pool than the settings'.
        {"us-west-2", "us-west-2:11111111-2222-3333-4444-555555555555", section(kPool)},
        // The pool lives in another region than the provider's.
        {"eu-west-1", kPool, section(kPool)},
        // Not "<region>:<UUID>".
        {"us-west-2", "us-west-2-0b5c2a47", section("us-west-2-0b5c2a47")},
        {"us-west-2", "us-west-2:not-a-uuid", section("us-west-2:not-a-uuid")},
        // No credentials in the settings.
        {"us-west-2", kPool, nlohmann::json::object()},
        {"us-west-2", kPool, {{"identityPool", {{"identityPoolId", kPool}, {"accessKey", "AK1"}}}}},
    };
    for (const auto& c : cases) {
        CognitoCredentialsProvider provider(c.region, c.poolId);
        const auto result = provider.credentials(c.section);
        ASSERT_TRUE(std::holds_alternative<CredentialsError>(result)) << c.region << " " << c.poolId;
        // An error text may end up in a log, so it must not quote the section's secret, even where
        // the section was complete and only the pool or region did not match.
        const auto& message = std::get<CredentialsError>(result).message;
        EXPECT_EQ(message.find("SK1"), std::string::npos) << "no secret in the message";
    }
}

// A session token is optional: the keys are still handed out, with sessionToken left empty, and no
// error is raised.
TEST(CognitoCredentialsProvider, WithoutATokenHandsOutLongLivedKeys) {
    CognitoCredentialsProvider provider("us-west-2", kPool);
    const auto result = provider.credentials(section(kPool, ""));
    ASSERT_TRUE(std::holds_alternative<AWSCredentials>(result));
    EXPECT_TRUE(std::get<AWSCredentials>(result).sessionToken.empty());
}

TEST(CognitoCredentialsProvider, ReadsTheBundlesSettings) {
    testsupport::TempHome home;
    const auto& settings = foundation::Bundle::main()->settings();
    ASSERT_TRUE(settings.contains("sdk"));
    const std::string poolId = settings["sdk"]["identityPool"]["identityPoolId"].get<std::string>();
    // The region is cut from the pool id itself, so "us-west-2:…" gives "us-west-2" and the test
    // keeps working when the settings name a pool elsewhere.
    CognitoCredentialsProvider provider(poolId.substr(0, poolId.find(':')), poolId);
    // Called without a section, the provider falls back to the bundle's settings; the access key
    // is compared with the value read directly from there.
    const auto result = provider.credentials();
    ASSERT_TRUE(std::holds_alternative<AWSCredentials>(result));
    EXPECT_EQ(std::get<AWSCredentials>(result).accessKey,
              settings["sdk"]["identityPool"]["accessKey"].get<std::string>());
}
