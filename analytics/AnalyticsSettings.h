#pragma once

#include <string>

// The settings the analytics services are started with, never in code, and none of them is ever
// written to a log:
//
//   productPublicKey  "analytics" "statistics" "productPublicKey" (32 hexadecimal characters)
//   umengAppKey       "analytics" "umeng" "appKey" (24 hexadecimal characters)
//   afDevKey          "statistics" "attribution" "devKey" (the attribution SDK's developer key)
//   chineseUrl        "statistics" "domestic" "url" (base URL of the domestic acquisition-type
//                     request; empty when EndpointSetting refuses it)
//   desKey, prodKey   "statistics" "domestic" "desKey" / "prodKey"
//   accesskey         the data service's signing key ("services" "keys" "dataService"
//                     "signingKey"): the domestic request is signed with that same key, so there is
//                     one setting for both
//
// The statistics report URL is the statistics endpoint of the service hosts, and the store
// identifier (the app id of the attribution and the domestic requests) that of the services
// section. A missing entry reads as the empty text. Read from the main bundle on every call;
// callable from any thread.
struct AnalyticsSettings {
    std::string productPublicKey;
    std::string afDevKey;
    std::string chineseUrl;
    std::string desKey;
    std::string prodKey;
    std::string accesskey;
    std::string umengAppKey;

    [[nodiscard]] static AnalyticsSettings fromMainBundle();
};
