/*
 * Runs an HTTP server that answers in place of the app's services and records exchanges for
 * callers to inspect. A request enters through handle, which tries pictures, the public-IP text
 * and statistics uploads first, then verifies it and takes the first answer that applies: refusal,
 * scripted reply, computed reply, fixture, error. Scripts, configuration groups, face stores and
 * the exchange record are shared by request handlers and outside callers under one mutex, which
 * the methods release before they return. Generated pictures outlive the request that made them,
 * so a reply can name one that a later GET fetches.
 */
#include "tools/services/StandIn.h"

#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/DesUtils.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/FileManager.h"
#include "tools/services/ArticleCatalogue.h"
#include "tools/services/BabyMaker.h"
#include "tools/services/FaceAger.h"
#include "tools/services/PalmReading.h"
#include "tools/services/QuizCatalogue.h"

namespace services {
namespace {

constexpr const char* kBabyGenerationPath = "/api/public/v1/graphics/portrait_zeroshot_baby";
constexpr const char* kFaceAgingPath = "/api/public/v1/graphics/face_aging";

}  // namespace

StandIn::StandIn(StandInConfig config, int port)
    : config_(std::move(config)), faceStores_(FaceStores::fromMainBundle()) {
    httplib::Server& server = http_.server();
    // The library's default shares the port (SO_REUSEPORT): a second stand-in, or anything else on
    // the port, would then take half of the app's requests without anyone noticing.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    // The app's web pages (terms of use, privacy policy): plain files of the fixture folder's "web"
    // folder, served as they are, before the catch-all of the signed services.
    server.Get(R"(/(Zentrova_statement|Zentrova_privacy)\.html)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   servePage(request, response);
               });
    // The library tries handlers in the order they were registered, so these patterns must come
    // after the page route or they would swallow it. Telling a known endpoint from an unknown one
    // is left to verify, which lets a refused request be recorded too.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    // Comes last: a request may arrive as soon as the port is open, and by then the routes and the
    // members they use must be in place.
    http_.listen(port);
}

StandIn::~StandIn() {
    // The route handlers hold this object's address, so the server has to end before the members
    // they use are destroyed.
    stop();
}

void StandIn::stop() {
    http_.stop();
    http_.wait();
}

void StandIn::wait() {
    http_.wait();
}

void StandIn::servePage(const httplib::Request& request, httplib::Response& response) {
    // Dropping the leading "/" matters: joining a filesystem path with an absolute one discards
    // the left side, so "/x.html" would be looked up at the root instead of in the "web" folder.
    // The route's pattern admits two fixed names, so no other path gets here. Page requests are
    // not added to the exchanges.
    std::ifstream file(config_.fixtures / "web" / request.path.substr(1), std::ios::binary);
    if (!file) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
        return;
    }
    std::ostringstream content;
    content << file.rdbuf();
    response.status = 200;
    response.set_content(content.str(), "text/html; charset=utf-8");
}

std::string StandIn::baseURL() const {
    return http_.baseURL();
}

void StandIn::script(std::string_view path, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    // One script per path: a second call replaces the first together with whatever was left of its
    // count.
    scripts_.insert_or_assign(std::string(path), std::move(reply));
}

void StandIn::scriptForBody(std::string_view path,
                            std::string field,
                            nlohmann::json value,
                            ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    // Unlike script, this appends. Several entries may share a path and field, and the earliest
    // match answers until its count runs out, after which the next one takes over.
    bodyScripts_.push_back({std::string(path), std::move(field), std::move(value), std::move(reply)});
}

void StandIn::clearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
    bodyScripts_.clear();
}

// Picks the scripted reply for a request and uses up one of its turns. Body scripts come first, in
// the order they were added, then the script for the path. The reply is returned as a copy, so the
// caller can act on it after the lock is released and the entry is gone.
std::optional<ScriptedReply> StandIn::takeScript(const std::string& path,
                                                 const std::optional<nlohmann::json>& body) {
    std::lock_guard lock(mutex_);
    if (body && body->is_object()) {
        for (auto script = bodyScripts_.begin(); script != bodyScripts_.end(); ++script) {
            const auto held = body->find(script->field);
            if (script->path != path || held == body->end() || *held != script->value) {
                continue;
            }
            ScriptedReply reply = script->reply;
            // A positive count is used up: with times 2 the first request leaves 1, and the second
            // reaches 0 and erases the entry. A count that starts at 0 is never lowered, so that
            // script answers until it is replaced or cleared. Erasing invalidates the iterator,
            // which is harmless here because the loop is left at once.
            if (script->reply.times > 0 && --script->reply.times == 0) {
                bodyScripts_.erase(script);
            }
            return reply;
        }
    }
    auto it = scripts_.find(path);
    if (it == scripts_.end()) {
        return std::nullopt;
    }
    ScriptedReply reply = it->second;
    if (it->second.times > 0 && --it->second.times == 0) {
        scripts_.erase(it);
    }
    return reply;
}

void StandIn::setConfigurationGroup(std::string name, std::optional<nlohmann::json> value) {
    std::lock_guard lock(mutex_);
    // An empty value is stored as well and differs from having no entry: it removes the group from
    // replies, while no entry leaves the fixture's group as it is.
    configurationGroups_.insert_or_assign(std::move(name), std::move(value));
}

void StandIn::clearConfigurationGroups() {
    std::lock_guard lock(mutex_);
    configurationGroups_.clear();
}

void StandIn::scriptClassification(nlohmann::json reply, int times, int status) {
    ScriptedReply scripted;
    scripted.status = status;
    scripted.json = std::move(reply);
    scripted.times = times;
    // Goes through script, so it replaces any reply already scripted for this path, and the JSON
    // is enciphered for the request's form when it is sent.
    script("/ISO1819001", std::move(scripted));
}

// Lays the groups set by callers over the fixture, for requested names only. With no fixture it
// starts from an empty object. A fixture that is not an object cannot hold groups and is passed on
// unchanged.
std::optional<nlohmann::json> StandIn::configurationReply(std::optional<nlohmann::json> fixture,
                                                          const Verdict& verdict) const {
    if (fixture && !fixture->is_object()) {
        return fixture;
    }
    std::lock_guard lock(mutex_);
    bool answered = fixture.has_value();
    nlohmann::json reply = fixture ? std::move(*fixture) : nlohmann::json::object();
    for (const auto& name : verdict.configNames) {
        const auto it = configurationGroups_.find(name);
        if (it == configurationGroups_.end()) {
            continue;
        }
        // A group set to be absent counts as an answer too: if it is the only one asked for and
        // there is no fixture, the reply is an empty object and not "no fixture".
        answered = true;
        if (it->second) {
            // Groups travel as JSON text inside a string: the array [1,2] is sent as the string
            // "[1,2]". A value that is already a string is taken as that text, since dumping it
            // would add a second layer of quotes.
            reply[name] = it->second->is_string() ? *it->second : nlohmann::json(it->second->dump());
        } else {
            reply.erase(name);
        }
    }
    return answered ? std::optional<nlohmann::json>(std::move(reply)) : std::nullopt;
}

void StandIn::setFaceStores(FaceStores stores) {
    std::lock_guard lock(mutex_);
    faceStores_ = std::move(stores);
}

FaceStores StandIn::faceStores() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so a reply in progress keeps one consistent set of stores even if
    // setFaceStores is called meanwhile.
    return faceStores_;
}

std::vector<Exchange> StandIn::exchanges() const {
    std::lock_guard lock(mutex_);
    // A copy taken under the lock, which the caller can walk while handlers go on adding entries.
    return exchanges_;
}

std::size_t StandIn::exchangeCount() const {
    std::lock_guard lock(mutex_);
    return exchanges_.size();
}

std::size_t StandIn::exchangeCount(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& exchange : exchanges_) {
        count += exchange.request.path() == path ? 1 : 0;
    }
    return count;
}

void StandIn::clearExchanges() {
    std::lock_guard lock(mutex_);
    exchanges_.clear();
}

// An empty result means the request is not for a picture and handle should go on; a picture that
// is not found is still an answer, with status 404.
std::optional<WireReply> StandIn::pictureReply(const ReceivedRequest& request) const {
    constexpr std::string_view kPrefix = "/pictures/";
    const std::string path = request.path();
    if (request.method != "GET" || !path.starts_with(kPrefix)) {
        return std::nullopt;
    }
    WireReply reply;
    const std::string name = path.substr(kPrefix.size());
    // A picture is a plain file name; anything that could leave the folder has none.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name.front() != '.';
    auto bytes = plain && !config_.pictures.empty()
                     ? foundation::FileManager::readFile(config_.pictures / name)
                     : std::nullopt;
    // Else one of the app's own images the served quizzes name, from the main bundle.
    if (!bytes) {
        if (const auto file = pictureFile(path)) {
            bytes = foundation::FileManager::readFile(*file);
        }
    }
    if (!bytes) {
        reply.status = 404;
        reply.contentType = "text/plain";
        reply.body = "no picture";
        return reply;
    }
    reply.contentType = "image/png";
    reply.body.assign(bytes->begin(), bytes->end());
    return reply;
}

void StandIn::handle(const httplib::Request& request, httplib::Response& response) {
    // The pictures this stand-in made or draws (generated results, template banners); not endpoints
    // of the services either.
    if (request.method == "GET") {
        // Answered before the request is copied, so these fetches do not appear among the
        // exchanges, unlike those that pictureReply answers.
        auto picture = madePictures_.find(request.path);
        if (!picture) {
            picture = bannerPicture(request.path);
        }
        if (picture) {
            response.status = 200;
            response.set_content(*picture, "image/jpeg");
            return;
        }
    }
    ReceivedRequest received;
    received.method = request.method;
    received.target = request.target;
    received.body = request.body;
    for (const auto& [name, value] : request.headers) {
        // Added by the server library, not sent by the client.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") {
            continue;
        }
        received.headers.emplace_back(name, value);
    }

    if (auto picture = pictureReply(received)) {
        // Pictures skip verify, so the verdict keeps its default status of 200 even when the
        // picture was not found; the exchange's own status tells the outcome.
        Exchange exchange{received, {}, picture->status};
        {
            std::lock_guard lock(mutex_);
            exchanges_.push_back(std::move(exchange));
        }
        response.status = picture->status;
        response.set_content(picture->body, picture->contentType.c_str());
        return;
    }

    if (request.method == "GET" && received.path() == kPublicIPPath) {
        // The public-IP text service: unsigned, the caller's address as plain text (or a scripted
        // body in its place).
        Exchange exchange{received, {}, 200};
        exchange.verdict.status = 200;
        std::string body = request.remote_addr;
        // Only the script's status and raw body count here. A script with status 503 and no raw
        // body sends 503 with empty text, not the caller's address.
        if (auto scripted = takeScript(received.path(), std::nullopt)) {
            exchange.status = scripted->status;
            body = scripted->rawBody.value_or("");
        }
        response.status = exchange.status;
        response.set_content(body, "text/plain");
        std::lock_guard lock(mutex_);
        exchanges_.push_back(std::move(exchange));
        return;
    }

    // Without a log file set, such uploads go on to verify like any other request.
    if (config_.statisticsLog && request.method == "POST" && received.path().starts_with("/e/")) {
        takeStatistics(received, response);
        return;
    }

    // The status 0 is provisional and is overwritten once the reply is known. The branches below
    // read the verdict's form without testing it, so they rely on verify setting one whenever it
    // reports 200.
    Exchange exchange{received, verify(config_, received), 0};
    WireReply wire;
    // Refusal comes before takeScript, so a request that fails its checks does not use up a
    // scripted turn.
    if (exchange.verdict.status != 200) {
        wire.status = exchange.verdict.status;
        wire.contentType = "text/plain";
        wire.body = exchange.verdict.reason;
    } else if (auto scripted = takeScript(received.path(), exchange.verdict.bodyJSON)) {
        if (scripted->whileHeld) {
            // Runs with no lock held, since takeScript has already returned, so the callback may
            // itself call methods that take the mutex. The reply waits until it returns.
            scripted->whileHeld();
        }
        wire.status = scripted->status;
        if (scripted->rawBody) {
            // A raw body goes out byte for byte and wins over JSON; JSON is encoded as the
            // request's form demands. With neither, the body stays empty.
            wire.body = *scripted->rawBody;
            wire.contentType = scripted->contentType;
        } else if (scripted->json) {
            const WireReply encoded = encodeReply(config_, *exchange.verdict.form, *scripted->json);
            wire.body = encoded.body;
            wire.contentType = encoded.contentType;
        }
    } else if (exchange.verdict.form == Form::Quiz && isQuizCatalogueEndpoint(received.path())) {
        wire = encodeReply(config_, Form::Quiz,
                           quizCatalogueReply(config_, received, exchange.verdict, baseURL()));
    } else if (exchange.verdict.form == Form::Quiz && isArticleCatalogueEndpoint(received.path())) {
        wire = encodeReply(config_, Form::Quiz,
                           articleCatalogueReply(config_, received, exchange.verdict, baseURL()));
    } else if (received.path() == "/api/v1/face/detect" && exchange.verdict.bodyJSON) {
        wire = encodeReply(config_, *exchange.verdict.form,
                           faceDetectReply(faceStores(), *exchange.verdict.bodyJSON));
    } else if (received.path() == "/api/v1/hand/identity" && exchange.verdict.bodyJSON &&
               exchange.verdict.bodyJSON->is_object() && exchange.verdict.bodyJSON->contains("image") &&
               (*exchange.verdict.bodyJSON)["image"].is_object()) {
        // ---- the palm reading: an upload record is read; any other body gets the fixtures' reply
        wire = encodeReply(config_, *exchange.verdict.form,
                           palmReadingReply(faceStores(), *exchange.verdict.bodyJSON));
        // ---- end of the palm reading
    } else if (received.path() == kBabyGenerationPath) {
        // A request without a JSON body is passed on as null. The picture store is handed over
        // along with the base URL, so that a generated picture can be fetched by a later GET,
        // which handle looks up there first.
        wire = encodeReply(
            config_, *exchange.verdict.form,
            babyGenerationReply(faceStores(), exchange.verdict.bodyJSON.value_or(nlohmann::json()), baseURL(),
                                madePictures_));
    } else if (received.path() == kFaceAgingPath && exchange.verdict.bodyJSON &&
               exchange.verdict.bodyJSON->contains("target_age")) {
        // A body without an age keeps the checked-in fixture's answer, which the form tests read.
        wire = encodeReply(config_, *exchange.verdict.form,
                           faceAgingReply(faceStores(), exchange.verdict.bodyJSON.value_or(nlohmann::json()),
                                          baseURL(), madePictures_));
    } else if (exchange.verdict.form == Form::Configuration) {
        if (auto reply =
                configurationReply(fixtureReply(config_, received, exchange.verdict), exchange.verdict)) {
            wire = encodeReply(config_, Form::Configuration, *reply);
        } else {
            wire.status = 404;
            wire.contentType = "text/plain";
            wire.body = "no fixture";
        }
    } else if (auto fixture = fixtureReply(config_, received, exchange.verdict)) {
        wire = encodeReply(config_, *exchange.verdict.form, withOwnAddress(std::move(*fixture), baseURL()));
    } else if (exchange.verdict.form == Form::StoreModule) {
        // An unknown module gets a JSON error result in place of the plain-text answer below. The
        // doubled braces matter: a list of pairs that each start with a string becomes a JSON
        // object.
        wire = encodeReply(config_, Form::StoreModule,
                           {{"errorResult", {{"errorCode", "FAIL"}, {"errorMsg", "no such module"}}}});
    } else {
        wire.status = 404;
        wire.contentType = "text/plain";
        wire.body = "no fixture";
    }
    // Records what was sent, which may differ from the verdict: a request that passes with 200 can
    // be scripted to get 503. The exchange is stored before the handler returns, so a client that
    // has its reply can already find it.
    exchange.status = wire.status;
    {
        std::lock_guard lock(mutex_);
        exchanges_.push_back(std::move(exchange));
    }
    response.status = wire.status;
    response.set_content(wire.body, wire.contentType.c_str());
}

// Undoes an upload in steps: join the lines, decode Base64, decipher with DES, parse the JSON. A
// failure at any of them gives no result, never a partial batch.
std::optional<nlohmann::json> decodeStatisticsBatch(std::string_view body, std::string_view uploadKey) {
    std::string joined;
    for (char c : body) {
        // Line breaks are dropped before decoding, so "QUJD\r\nREVG" is read as "QUJDREVG".
        if (c != '\r' && c != '\n') {
            joined.push_back(c);
        }
    }
    const auto cipher = foundation::base64Decode(joined);
    const auto key =
        DesUtils::keyFromFirstBytes(uploadKey.substr(0, std::min<std::size_t>(8, uploadKey.size())));
    if (!cipher || !key) {
        return std::nullopt;
    }
    const auto plain =
        DesUtils::cryptECB(*cipher, *key, DesUtils::Operation::Decrypt, DesUtils::Padding::PKCS7);
    if (!plain) {
        return std::nullopt;
    }
    auto records = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is not
    // an array and so fails here. One entry that is not an object rejects the whole batch, while
    // an empty array passes as a batch of no records.
    if (!records.is_array() ||
        !std::all_of(records.begin(), records.end(), [](const auto& r) { return r.is_object(); })) {
        return std::nullopt;
    }
    return records;
}

void StandIn::takeStatistics(const ReceivedRequest& received, httplib::Response& response) {
    Exchange exchange{received, {}, 200};
    auto records = decodeStatisticsBatch(received.body, config_.statisticsUploadKey);
    // Decoding is done before the lock is taken. The lock then covers the file as well as the
    // exchanges, so the lines of two uploads handled at once do not mix.
    std::lock_guard lock(mutex_);
    if (!records) {
        exchange.status = 400;
        response.status = 400;
        response.set_content("the batch does not decode", "text/plain");
    } else {
        std::ofstream log(*config_.statisticsLog, std::ios::app);
        for (const auto& record : *records) {
            // Dumped without indentation, and line breaks inside strings are escaped, so a record
            // always fills exactly one line.
            log << record.dump() << '\n';
        }
        response.status = 200;
        response.set_content(R"({"sc":"SUCCESS"})", "application/json");
    }
    exchanges_.push_back(std::move(exchange));
}

}  // namespace services
