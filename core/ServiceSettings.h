#pragma once

#include <string>
#include <string_view>

// The settings the maker's services are reached with: the store identifier, the base URLs of both
// host sets and every signing and cipher key. They live in the "services" section of the bundle's
// settings file, never in code, and none of them is ever written to a log:
//
//   "services": {
//     "storeIdentifier": "<10 digits>",
//     "hosts": {
//       "domestic": {"storeModule", "configuration", "statistics", "quiz", "faceService", "dataService"},
//       "overseas": {the same roles},
//       "palm": "<base URL>"
//     },
//     "keys": {
//       "quiz":          {"signingKey", "bodyKey"},
//       "palm":          {"signingKey", "bodyKey"},
//       "faceService":   {"apiKey", "apiSecret", "secretKey"},
//       "dataService":   {"bodyKey", "signingKey"},
//       "configuration": {"appKey", "signingKey", "replyKey"}
//     }
//   }
//
// A missing entry reads as the empty text. The local stand-in of the services reads the same
// section. Values are read from the main bundle on every call; callable from any thread.
struct ServiceKeys {
    std::string quizSigningKey;
    std::string quizBodyKey;
    std::string palmSigningKey;
    std::string palmBodyKey;
    std::string faceApiKey;
    std::string faceApiSecret;
    std::string faceSecretKey;
    std::string dataBodyKey;
    std::string dataSigningKey;
    std::string configurationAppKey;
    std::string configurationSigningKey;
    std::string configurationReplyKey;
};

// The host roles of the two sets (the palm host is one fixed value outside them).
enum class ServiceHostRole { StoreModule, Configuration, Statistics, Quiz, FaceService, DataService };
enum class ServiceHostSet { Domestic, Overseas };

class ServiceSettings {
public:
    ServiceSettings() = delete;

    [[nodiscard]] static std::string storeIdentifier();
    [[nodiscard]] static ServiceKeys keys();
    // A host EndpointSetting refuses (plain http outside this machine) reads as the empty text.
    [[nodiscard]] static std::string host(ServiceHostSet set, ServiceHostRole role);
    [[nodiscard]] static std::string palmHost();
    // The public-IP text service (answers the caller's address as plain text): "services.hosts.publicIP".
    [[nodiscard]] static std::string publicIPHost();
    // The host's path in the settings file: "services.hosts.overseas.quiz".
    [[nodiscard]] static std::string hostSettingPath(ServiceHostSet set, ServiceHostRole role);

    // The settings file's name of a role: "storeModule", "configuration", ...
    [[nodiscard]] static std::string_view roleName(ServiceHostRole role);
};
