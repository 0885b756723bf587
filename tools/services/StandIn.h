#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/loopback/LoopbackServer.h"
#include "tools/services/FaceDetect.h"
#include "tools/services/MadePictures.h"
#include "tools/services/ServiceForms.h"

namespace services {

// One exchange as the stand-in saw and answered it.
struct Exchange {
    ReceivedRequest request;
    Verdict verdict;
    // The status the stand-in answered with (the verdict's, or a scripted reply's).
    int status = 0;
};

// A reply a test puts in place of the fixture, for the next `times` requests to a path (every one
// with -1). It is sent only for requests that pass verification; a rejected request still gets its
// 401 or 400.
struct ScriptedReply {
    int status = 200;
    // Encoded as the form's replies are...
    std::optional<nlohmann::json> json;
    // ...or these bytes exactly as they stand (for replies that must not decode).
    std::optional<std::string> rawBody;
    std::string contentType = "application/json";
    int times = -1;
    // Runs on the server's thread before the reply goes out; a test blocks in it to hold the reply
    // (and must let it return before the stand-in stops).
    std::function<void()> whileHeld;
};

// A stand-in of the maker's services on 127.0.0.1, for the tests and the app's local run.
//
// It also serves the pictures its fixtures name ("/pictures/<name>.png", unsigned, as a file host
// would), and writes its own address into the fixture texts that name them.
//
// It speaks every request form as the app's signed senders define it, checks each request as the
// real services do (see verify()) and answers from the fixture folder, each reply enciphered as its
// form's replies are: a wrong signature or credential gets 401, a body or device field that does not
// decipher 400, a verified request without a fixture 404 (the store module answers its own "FAIL"
// error result instead). Keys and the store identifier come from the same settings file the app
// reads. Nothing it receives is logged. It also serves the app's two web pages (terms of use and
// privacy policy) from the fixture folder's "web" folder, unsigned, as the web site does.
//
// It serves from its own thread between construction and destruction; exchanges are recorded and may
// be read from any thread.
// The statistics service's records of one batch: the body's lines of Base64 joined, deciphered
// (DES-ECB, PKCS#7, under the first 8 bytes of the upload key) and read as a JSON array of objects,
// as the service reads them; none when any step refuses.
[[nodiscard]] std::optional<nlohmann::json> decodeStatisticsBatch(std::string_view body,
                                                                  std::string_view uploadKey);

// The path of the public-IP text service ("services.hosts.publicIP" points here).
inline constexpr std::string_view kPublicIPPath = "/ip";

class StandIn {
public:
    // Port 0 takes a free port.
    explicit StandIn(StandInConfig config, int port = 0);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // False when the port could not be bound.
    [[nodiscard]] bool isListening() const { return http_.isListening(); }
    [[nodiscard]] int port() const { return http_.port(); }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string baseURL() const;

    void script(std::string_view path, ScriptedReply reply);
    // A reply for the requests to `path` whose JSON body holds `value` under `field` only; it goes
    // before the path's plain script. Several may stand for one path (one per field value).
    void scriptForBody(std::string_view path, std::string field, nlohmann::json value, ScriptedReply reply);
    void clearScripts();

    // Puts a value in place of a configuration group's fixture for every later request that asks
    // for it (the group's JSON value; the reply carries its text). With none, the group is left out
    // of the replies.
    void setConfigurationGroup(std::string name, std::optional<nlohmann::json> value);
    void clearConfigurationGroups();
    // Scripts the user classification's next `times` replies (every one with -1): the reply object,
    // enciphered as the data service's replies are, e.g. {"errorCode": 0, "data": 2}.
    void scriptClassification(nlohmann::json reply, int times = -1, int status = 200);

    [[nodiscard]] std::vector<Exchange> exchanges() const;
    [[nodiscard]] std::size_t exchangeCount() const;
    // Exchanges whose path (without query) is `path`.
    [[nodiscard]] std::size_t exchangeCount(std::string_view path) const;
    void clearExchanges();

    // Blocks until the server stops (from another thread or a signal), for the executable.
    void wait();
    void stop();

    [[nodiscard]] const StandInConfig& config() const { return config_; }

    // ---- the face check: where "/api/v1/face/detect" reads the uploads back (the main bundle's
    // object stores at construction).
    void setFaceStores(FaceStores stores);
    [[nodiscard]] FaceStores faceStores() const;

    // ---- made pictures: what the generating endpoints made, served at "/results/<name>" (see
    // MadePictures); the baby generation adds its babies here, and the face ageing may add its own.
    [[nodiscard]] MadePictures& madePictures() { return madePictures_; }

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void servePage(const httplib::Request& request, httplib::Response& response);
    void takeStatistics(const ReceivedRequest& received, httplib::Response& response);
    std::optional<ScriptedReply> takeScript(const std::string& path,
                                            const std::optional<nlohmann::json>& body);
    // The picture a GET of "/pictures/<name>" asks for (404 without it); none for any other request.
    std::optional<WireReply> pictureReply(const ReceivedRequest& request) const;
    // The configuration reply with the groups set by setConfigurationGroup in place; none when
    // neither fixtures nor set groups answer any requested name.
    std::optional<nlohmann::json> configurationReply(std::optional<nlohmann::json> fixture,
                                                     const Verdict& verdict) const;

    StandInConfig config_;
    loopback::LoopbackServer http_;

    mutable std::mutex mutex_;
    std::map<std::string, ScriptedReply, std::less<>> scripts_;
    struct BodyScript {
        std::string path;
        std::string field;
        nlohmann::json value;
        ScriptedReply reply;
    };
    std::vector<BodyScript> bodyScripts_;
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> configurationGroups_;
    std::vector<Exchange> exchanges_;
    FaceStores faceStores_;
    MadePictures madePictures_;
};

}  // namespace services
