#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/loopback/LoopbackServer.h"

namespace objectstore {

// One key pair of the store and the bucket it may write.
struct OSSAccount {
    std::string accessKeyId;
    std::string accessKeySecret;
    std::string bucket;
};

struct OSSStandInConfig {
    std::vector<OSSAccount> accounts;
    // A request whose Date lies further than this from now is refused, as the real store does.
    double maxSkewSeconds = 900;
    // "Now" for that check, in seconds since 1970; the app's clock unless given (so a test on the
    // manual clock signs and checks on the same timeline).
    std::function<double()> now;

    // The two country groups of an "objectStore"."oss" settings section, each with its bucket.
    [[nodiscard]] static OSSStandInConfig fromSettings(const nlohmann::json& settings);
    // The same from the main bundle's settings, as the app reads them.
    [[nodiscard]] static OSSStandInConfig fromMainBundle();
};

struct StoredObject {
    std::string body;
    std::string contentType;
    // As sent in the ETag field: the upper-case hex MD5 of the body in double quotes.
    std::string etag;
};

// One request as the stand-in saw and judged it.
struct OSSExchange {
    std::string method;
    std::string bucket;
    std::string key;
    int status = 0;
    // The OSS error code of a refused request ("SignatureDoesNotMatch"); empty on success.
    std::string errorCode;
};

// A stand-in of Alibaba Cloud OSS on 127.0.0.1, for the upload tests and the app's local run.
//
// PUT /<key> on "<bucket>.<host>" (virtual-hosted) or PUT /<bucket>/<key> on an address or
// "localhost" (path style) stores an object once the request passes the store's checks, in this
// order: an "Authorization" of the form "OSS <access key id>:<signature>" (else 403 AccessDenied), a
// known access key id (403 InvalidAccessKeyId), a Date in RFC 1123 form within maxSkewSeconds of now
// (403 RequestTimeTooSkewed), a Content-MD5 that matches the body when one is sent (400
// InvalidDigest), the HMAC-SHA1 signature over the published string to sign, compared in constant
// time (403 SignatureDoesNotMatch), and the key's own bucket (403 AccessDenied for another one, 404
// NoSuchBucket for an unknown one). Success answers 200 with the ETag. GET reads an object back: a
// signed GET is checked the same way, an anonymous one is served as from a public-read bucket.
// Errors come as OSS's XML error document. Nothing it receives is logged.
//
// Serves on its own thread between construction and destruction; objects and exchanges may be read
// from any thread.
class OSSStandIn {
public:
    // Port 0 takes a free port.
    explicit OSSStandIn(OSSStandInConfig config, int port = 0);
    ~OSSStandIn();
    OSSStandIn(const OSSStandIn&) = delete;
    OSSStandIn& operator=(const OSSStandIn&) = delete;

    [[nodiscard]] bool isListening() const { return http_.isListening(); }
    [[nodiscard]] int port() const { return http_.port(); }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string baseURL() const;

    [[nodiscard]] std::optional<StoredObject> object(std::string_view bucket, std::string_view key) const;
    [[nodiscard]] std::vector<OSSExchange> exchanges() const;

    // For the client's handling of a reply that carries no result: stored objects are then
    // acknowledged with 200 and no ETag.
    void setAnswersWithoutETag(bool on);

    // Blocks until stop() is called (from another thread or a signal handler), for the executable.
    void wait();
    void stop();

    // The string to sign of a request, as the store computes it; public for tests.
    [[nodiscard]] static std::string stringToSign(const httplib::Request& request, std::string_view resource);

private:
    struct Target {
        std::string bucket;
        std::string key;
    };
    static Target targetOf(const httplib::Request& request);
    // The error code when the request must be refused, with its status.
    std::optional<std::pair<int, std::string>> verify(const httplib::Request& request,
                                                      const Target& target) const;
    void handlePut(const httplib::Request& request, httplib::Response& response);
    void handleGet(const httplib::Request& request, httplib::Response& response);
    void record(const httplib::Request& request, const Target& target, int status, std::string errorCode);

    OSSStandInConfig config_;
    loopback::LoopbackServer http_;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, StoredObject> objects_;
    std::vector<OSSExchange> exchanges_;
    bool withoutETag_ = false;
};

}  // namespace objectstore
