/*
 * Answers credential requests from the main bundle's settings. The no-argument call looks up the
 * "sdk" section and passes it to the overload, where checks run from the identifier's form to its
 * region, then to the configured pool and its keys. The first check that fails returns its own
 * error.
 */
#include "platform/sdk/CognitoCredentialsProvider.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UUID.h"

namespace sdk {

namespace {

std::string textAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

CognitoCredentialsProvider::CognitoCredentialsProvider(std::string region, std::string identityPoolId)
    : region_(std::move(region)), identityPoolId_(std::move(identityPoolId)) {}

CredentialsResult CognitoCredentialsProvider::credentials() const {
    const nlohmann::json& settings = foundation::Bundle::main()->settings();
    const auto it = settings.find("sdk");
    return credentials(it != settings.end() ? *it : nlohmann::json::object());
}

CredentialsResult CognitoCredentialsProvider::credentials(const nlohmann::json& sdkSection) const {
    // Counted before any check, so refused requests show up in requestCount() too.
    ++requests_;
    const size_t colon = identityPoolId_.find(':');
    if (colon == std::string::npos || !foundation::isUUIDString(identityPoolId_.substr(colon + 1))) {
        return CredentialsError{"The identity pool identifier is not of the form <region>:<UUID>."};
    }
    // For "eu-west-1:<UUID>" the part before the colon is "eu-west-1", which must equal region_
    // exactly, case included.
    if (region_.empty() || identityPoolId_.substr(0, colon) != region_) {
        return CredentialsError{"The identity pool does not belong to the provider's region."};
    }
    // The contains() test has to come first, because operator[] on a const json object must not be
    // given an absent key.
    const nlohmann::json pool = sdkSection.is_object() && sdkSection.contains("identityPool")
                                    ? sdkSection["identityPool"]
                                    : nlohmann::json();
    // A missing pool reads as an empty id, which cannot match: identityPoolId_ is known to hold a
    // colon by now.
    if (textAt(pool, "identityPoolId") != identityPoolId_) {
        return CredentialsError{"The identity pool is not known."};
    }
    AWSCredentials credentials{textAt(pool, "accessKey"), textAt(pool, "secret"),
                               textAt(pool, "sessionToken")};
    if (credentials.accessKey.empty() || credentials.secretKey.empty()) {
        return CredentialsError{"The identity pool hands out no credentials."};
    }
    return credentials;
}

}  // namespace sdk
