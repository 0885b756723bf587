#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ServiceSettings.h"

namespace services {

// The request forms the maker's services speak, by the endpoint that receives them.
enum class Form {
    StoreModule,          // GET  /quillomart/rest/store/module/<id>: MD5 "X-Signature", plain JSON reply
    Quiz,                 // POST /api/v1/...: quiz keys, enciphered body and reply
    Palm,                 // POST /api/v1/hand/identity: the same form under the palm keys
    FaceService,          // POST /api/public/v1/graphics/...: plain JSON, enciphered device in the query
    DataService,          // POST /ISO1819001: enciphered body, reply in standard Base64
    Configuration,        // GET  /api/v6/configurations: "X-Auth-Token", raw DES reply
    DomesticAttribution,  // POST /ISO1818002: "X-signature", Base64 DES body, URL-safe Base64 DES reply
    InstallData,          // GET  /install_data/v4.0/id<app id>: the developer key in the query, plain JSON
};

[[nodiscard]] std::string_view formName(Form form);
// The form a method and path belong to; none for an endpoint the services do not have.
[[nodiscard]] std::optional<Form> formForEndpoint(std::string_view method, std::string_view path);

// What the stand-in shares with the app: the keys and the store identifier from the settings file,
// and the folder of fixture replies.
// The statistics library's outside services: the domestic attribution service's keys and the
// attribution provider's install-data developer key (the "statistics" section of the settings).
// The domestic request is signed with the data service's signing key and the install-data path
// names the store identifier, so both come from StandInConfig's keys and storeIdentifier: one
// setting each, read alike by the app and the stand-in.
struct AttributionKeys {
    std::string domesticDesKey;
    std::string domesticProdKey;
    std::string installDataDevKey;
};

struct StandInConfig {
    ServiceKeys keys;
    std::string storeIdentifier;
    std::filesystem::path fixtures;
    AttributionKeys attribution = {};
    // The rasterised pictures served under "/pictures/" (none: no pictures are served).
    std::filesystem::path pictures = {};
    // The statistics upload key ("statistics.uploadKey"): batches decipher under its first 8 bytes.
    std::string statisticsUploadKey;
    // Where taken statistics records go, one JSON object a line; none leaves the uploads to
    // another server (the tests start their own).
    std::optional<std::filesystem::path> statisticsLog;

    // Keys and store identifier from the main bundle's settings ("services" and "statistics").
    [[nodiscard]] static StandInConfig fromMainBundle(std::filesystem::path fixtures);
};

// One request as it came off the wire. `target` is the request target exactly as sent: signatures
// are recomputed over its raw query, never over parsed parameters (a parser turns "+" into a space
// and may drop "=" padding, and the configuration form carries unescaped standard Base64 there).
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    [[nodiscard]] std::string path() const;
    [[nodiscard]] std::string rawQuery() const;
    // Case-insensitive, the first field of that name.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
    // The raw value of the first query parameter of that name, split at "&" and the first "=", not
    // decoded in any way.
    [[nodiscard]] std::optional<std::string> rawParameter(std::string_view name) const;
};

// The stand-in's judgement of one request and what it learnt from it.
struct Verdict {
    // 200 when the request passed every check; 401 for a wrong signature or credential, 400 for a
    // body or field that does not decipher or decode, 404 / 405 for an unknown endpoint or method.
    int status = 200;
    std::string reason;
    std::optional<Form> form;
    // The body's plain text: deciphered (quiz, palm, data service) or as sent (store, face service).
    std::string plainBody;
    // The body's JSON, when it has one.
    std::optional<nlohmann::json> bodyJSON;
    // The device description decoded from the query ("phead" or "device"), when the form has one.
    std::optional<nlohmann::json> device;
    // The configuration groups asked for.
    std::vector<std::string> configNames;
};

// Checks one request the way the services do: it recomputes the signature over the plain text it
// received (after deciphering where the form enciphers) and the raw query, compares it in constant
// time, and deciphers and parses the body and the device fields.
[[nodiscard]] Verdict verify(const StandInConfig& config, const ReceivedRequest& request);

// A reply on the wire: status, content type and bytes.
struct WireReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// The reply `json` would be on the wire for a form: plain JSON (store module, face service);
// compact JSON enciphered under the body key in web-safe Base64 inside double quotes (quiz, palm);
// the same in standard Base64 (data service); raw DES bytes under the reply key (configuration).
[[nodiscard]] WireReply encodeReply(const StandInConfig& config, Form form, const nlohmann::json& json);

// Fixture texts write the stand-in's own address as this placeholder ("{{standin}}/pictures/palm.png"),
// so that the pictures they name come from the stand-in that serves them, whatever its port.
inline constexpr std::string_view kOwnAddressPlaceholder = "{{standin}}";
// Every text inside `json` with the placeholder replaced by `baseURL`.
[[nodiscard]] nlohmann::json withOwnAddress(nlohmann::json json, std::string_view baseURL);

// The fixture file of an endpoint path: the path without its leading "/", every "/" made "-", with
// ".json": "/api/v1/quiz/fetch" is "api-v1-quiz-fetch.json".
[[nodiscard]] std::string fixtureName(std::string_view path);
// The fixture reply for a verified request; none when there is no fixture (or it is not valid JSON).
// For the configuration form only the requested groups: each from the endpoint's fixture file when
// it holds the group, else from the group's own file (configurationGroupFixture).
[[nodiscard]] std::optional<nlohmann::json> fixtureReply(const StandInConfig& config,
                                                         const ReceivedRequest& request,
                                                         const Verdict& verdict);
// A configuration group's own fixture: "api-v6-configurations/<name>.json" in the fixture folder,
// holding the group's value (an array or an object), which the reply carries as its JSON text, as
// the service does; a file that holds a JSON text is carried as that text. None without such a file.
[[nodiscard]] std::optional<nlohmann::json> configurationGroupFixture(const StandInConfig& config,
                                                                      std::string_view name);

}  // namespace services
