#pragma once

#include <optional>
#include <string>
#include <string_view>

// The object stores' settings, from the "objectStore" section of the main bundle's settings file:
//   "s3":  {"identityPoolId", "region", "bucket", "endpoint"}
//   "oss": {"endpoint", "china": {"accessKeyId", "accessKeySecret", "bucket"}, "other": {...}}
// The endpoints are base URLs ("https://s3.us-west-2.amazonaws.com"; the local stores in the
// settings that ship); a test points them at its own servers with a bundle of its own. An endpoint
// EndpointSetting refuses (plain http outside this machine) reads as empty, with the refusal kept
// beside it for the upload's error. Values are read afresh on every call and never logged.
//
// Stateless; callable from any thread.
class ObjectStoreSettings {
public:
    struct S3 {
        std::string identityPoolId;
        std::string region;
        std::string bucket;
        std::string endpoint;
        // Why `endpoint` is empty, naming the setting; none when it may be used.
        std::optional<std::string> endpointRefusal;
    };
    struct OSSGroup {
        std::string accessKeyId;
        std::string accessKeySecret;
        std::string bucket;
    };
    struct OSS {
        std::string endpoint;
        std::optional<std::string> endpointRefusal;
        OSSGroup china;
        OSSGroup other;
    };

    ObjectStoreSettings() = delete;

    // None when a value is missing or not a text.
    [[nodiscard]] static std::optional<S3> s3();
    [[nodiscard]] static std::optional<OSS> oss();

    // The China group serves the country codes "cn" and "CN" exactly; every other code, the empty one
    // included, gets the other group.
    [[nodiscard]] static bool isChinaCountry(std::string_view countryCode);
};
