#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace sdk {

// Temporary credentials for the object store, as an identity pool hands them out.
struct AWSCredentials {
    std::string accessKey;
    std::string secretKey;
    // Empty when the pool hands out long-lived keys.
    std::string sessionToken;
};

// Why no credentials came. The message names no key, secret or token, so it may be shown or logged.
struct CredentialsError {
    std::string message;
};

using CredentialsResult = std::variant<AWSCredentials, CredentialsError>;

// The identity-pool credentials provider of the object-store SDK.
//
// On the phone the provider asks the identity service for the temporary credentials of an
// unauthenticated identity in the pool. Linux has no such service, so this stand-in answers from the
// "sdk" section of the main bundle's settings:
//   "identityPool": {"identityPoolId", "accessKey", "secret", "sessionToken"}
// It hands the key pair and session token out only for the pool named there, and only when the pool
// identifier has the identity service's form "<region>:<UUID>" with the provider's own region, as
// the real service refuses a pool that is unknown or that lives in another region. The settings are
// read on every call, like credentials that are fetched afresh.
//
// Immutable apart from its call counter; thread-safe.
class CognitoCredentialsProvider {
public:
    CognitoCredentialsProvider(std::string region, std::string identityPoolId);

    [[nodiscard]] const std::string& region() const { return region_; }
    [[nodiscard]] const std::string& identityPoolId() const { return identityPoolId_; }

    [[nodiscard]] CredentialsResult credentials() const;
    // The same, answered from a given "sdk" section, for tests of the rules above.
    [[nodiscard]] CredentialsResult credentials(const nlohmann::json& sdkSection) const;

    // How often credentials were asked for, so tests can read what the app asked of the SDK.
    [[nodiscard]] std::size_t requestCount() const { return requests_.load(); }

private:
    std::string region_;
    std::string identityPoolId_;
    mutable std::atomic<std::size_t> requests_{0};
};

}  // namespace sdk
