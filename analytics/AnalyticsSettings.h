#pragma once

#include <string>

// The settings the analytics services are started with. They live in the "analytics" section of the
// bundle's settings file, never in code, and none of them is ever written to a log:
//
//   "analytics": {
//     "statistics": {
//       "productPublicKey": "<32 hexadecimal characters>",
//       "afDevKey":         "<22 characters: the attribution SDK's developer key>",
//       "chineseUrl":       "<base URL of the domestic acquisition-type request>",
//       "desKey":           "<8 characters>",
//       "prodKey":          "<24 characters>",
//       "accesskey":        "<32 characters: the data service's signing key>"
//     },
//     "umeng": {"appKey": "<24 hexadecimal characters>"}
//   }
//
// The statistics report URL is the statistics endpoint of the service hosts, and the store
// identifier that of the services section. A missing entry reads as the empty text. Read from the
// main bundle on every call; callable from any thread.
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
