/*
 * Answers PUT and GET requests in the manner of OSS, keeping the objects in memory and checking
 * request signatures against configured accounts. Each request is first resolved to a bucket and
 * key, then verified, then served, and its outcome is added to a list of exchanges that a caller
 * can read back. Handlers run on the server's threads while the owner reads from its own, so
 * objects, exchanges and the ETag switch are used under one mutex. The accounts and the clock are
 * settled before listening starts and are only read afterwards.
 */
#include "tools/objectstore/OSSStandIn.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/StringTrim.h"

namespace objectstore {

namespace {

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char above 127 may become.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Header values lose the blanks around them, nothing else.
std::string trimmed(std::string_view text) {
    return std::string(foundation::trimmed(text, " \t"));
}

std::string base64(const unsigned char* bytes, size_t length) {
    // Four characters for every three bytes begun, plus one for the terminating NUL that
    // EVP_EncodeBlock writes: a 16-byte MD5 needs 24 + 1, a 20-byte SHA-1 28 + 1. The resize below
    // cuts the NUL off again.
    std::string text(4 * ((length + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(length));
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return text;
}

// Base64 is the form compared with the Content-MD5 header, upper-case hex the form used in the
// ETag.
std::string md5(std::string_view body, bool asHex) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(body.data(), body.size(), digest, &length, EVP_md5(), nullptr);
    if (!asHex) {
        return base64(digest, length);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

// RFC 1123 only ("Thu, 01 Jan 2026 00:00:00 GMT"), read with English names whatever the locale.
std::optional<double> parseHTTPDate(std::string_view text) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char weekday[4] = {};
    char month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const std::string copy(text);
    int consumed = 0;
    // %n is not counted among the seven fields and is stored only once "GMT" has matched, so a
    // missing zone or trailing text makes consumed differ from the size. The comma must stand at
    // index 3 because sscanf would otherwise skip leading blanks.
    if (std::sscanf(copy.c_str(), "%3s, %d %3s %d %d:%d:%d GMT%n", weekday, &day, month, &year, &hour,
                    &minute, &second, &consumed) != 7 ||
        consumed != static_cast<int>(copy.size()) || copy.size() < 4 || copy[3] != ',') {
        return std::nullopt;
    }
    const auto it = std::find_if(std::begin(kMonths), std::end(kMonths),
                                 [&](const char* name) { return std::string_view(name) == month; });
    if (it == std::end(kMonths)) {
        return std::nullopt;
    }
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so January 2026 becomes 126 and 0.
    parts.tm_year = year - 1900;
    parts.tm_mon = static_cast<int>(it - std::begin(kMonths));
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    return static_cast<double>(timegm(&parts));
}

// Decides whether the bucket is sought in the path or in the host name. The caller has already
// removed the port, so a colon that remains means an IPv6 address; digits and dots alone mean
// IPv4.
bool isAddressOrLocalhost(std::string_view host) {
    if (host == "localhost" || host.find(':') != std::string_view::npos) {
        return true;
    }
    return !host.empty() &&
           std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

void sendError(httplib::Response& response, int status, const std::string& code, const std::string& message) {
    response.status = status;
    response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code +
                             "</Code>\n  <Message>" + message +
                             "</Message>\n  <RequestId>00000000000000000000000</RequestId>\n</Error>\n",
                         "application/xml");
}

// An absent key, a value that is not a string and a parent that is not an object all give an empty
// string, which fromSettings treats as not configured.
std::string textAt(const nlohmann::json& object, const char* key) {
    const auto it = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && it != object.end() && it->is_string() ? it->get<std::string>()
                                                                       : std::string();
}

}  // namespace

OSSStandInConfig OSSStandInConfig::fromSettings(const nlohmann::json& settings) {
    OSSStandInConfig config;
    const auto store = settings.is_object() ? settings.find("objectStore") : settings.end();
    if (!settings.is_object() || store == settings.end() || !store->contains("oss")) {
        return config;
    }
    const nlohmann::json& oss = (*store)["oss"];
    for (const char* group : {"china", "other"}) {
        if (!oss.is_object() || !oss.contains(group)) {
            continue;
        }
        const nlohmann::json& entry = oss[group];
        OSSAccount account{textAt(entry, "accessKeyId"), textAt(entry, "accessKeySecret"),
                           textAt(entry, "bucket")};
        // An account counts only when all three fields are filled; a partial one is dropped
        // without an error.
        if (!account.accessKeyId.empty() && !account.accessKeySecret.empty() && !account.bucket.empty()) {
            config.accounts.push_back(std::move(account));
        }
    }
    return config;
}

OSSStandInConfig OSSStandInConfig::fromMainBundle() {
    return fromSettings(foundation::Bundle::main()->settings());
}

OSSStandIn::OSSStandIn(OSSStandInConfig config, int port) : config_(std::move(config)) {
    // A caller may supply its own clock, which verify() then uses to judge the Date header.
    if (!config_.now) {
        config_.now = [] { return foundation::nowSeconds(); };
    }
    httplib::Server& server = http_.server();
    // The limit is 64 MiB; the server itself refuses a larger body, so such a request is not
    // recorded as an exchange.
    server.set_payload_max_length(64 * 1024 * 1024);
    server.Put(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handlePut(request, response);
    });
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handleGet(request, response);
    });
    // Comes last, since a request may arrive as soon as the server listens and needs the handlers
    // and the clock in place.
    http_.listen(port);
}

OSSStandIn::~OSSStandIn() {
    // The handlers use the members below the server: serving ends before they go.
    stop();
    wait();
}

std::string OSSStandIn::baseURL() const {
    return http_.baseURL();
}

void OSSStandIn::wait() {
    http_.wait();
}

void OSSStandIn::stop() {
    http_.stop();
}

void OSSStandIn::setAnswersWithoutETag(bool on) {
    std::lock_guard lock(mutex_);
    withoutETag_ = on;
}

// Hands out a copy made under the lock, so the caller's object stays unchanged when a later PUT
// replaces the stored one.
std::optional<StoredObject> OSSStandIn::object(std::string_view bucket, std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find({std::string(bucket), std::string(key)});
    return it == objects_.end() ? std::nullopt : std::optional(it->second);
}

std::vector<OSSExchange> OSSStandIn::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

OSSStandIn::Target OSSStandIn::targetOf(const httplib::Request& request) {
    std::string host = request.get_header_value("Host");
    // Brackets are handled before the port: "[::1]:9000" becomes "::1", whereas cutting at the
    // first colon would leave only "[".
    if (host.starts_with("[")) {
        host = host.substr(1, host.find(']') - 1);
    } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    // The path as the server decoded it: OSS signs the object name itself, not its escaped form.
    std::string path = request.path;
    if (path.starts_with("/")) {
        path.erase(0, 1);
    }
    if (isAddressOrLocalhost(host)) {
        const size_t slash = path.find('/');
        if (slash == std::string::npos) {
            // A path without a slash names only a bucket; the empty key makes a PUT fail with 400
            // and a GET with 404.
            return {path, {}};
        }
        return {path.substr(0, slash), path.substr(slash + 1)};
    }
    return {host.substr(0, host.find('.')), path};
}

// Builds the text both sides must sign byte for byte: method, Content-MD5, Content-Type and Date
// on a line each, then the x-oss- fields, then the resource. An absent header still leaves its
// empty line.
std::string OSSStandIn::stringToSign(const httplib::Request& request, std::string_view resource) {
    std::vector<std::pair<std::string, std::string>> ossFields;
    for (const auto& [name, value] : request.headers) {
        std::string lower = lowerCased(name);
        if (lower.starts_with("x-oss-")) {
            ossFields.emplace_back(std::move(lower), trimmed(value));
        }
    }
    // Sorted by the lower-cased names, so the order and spelling the client sent do not change the
    // signature.
    std::sort(ossFields.begin(), ossFields.end());
    std::string text = request.method + "\n" + request.get_header_value("Content-MD5") + "\n" +
                       request.get_header_value("Content-Type") + "\n" + request.get_header_value("Date") +
                       "\n";
    for (const auto& [name, value] : ossFields) {
        text += name + ":" + value + "\n";
    }
    text += resource;
    return text;
}

// Returns nothing when the request is accepted, otherwise the status and error code of the first
// check that fails. The bucket is checked after the signature, so only a correctly signed request
// can learn that a bucket does not exist.
std::optional<std::pair<int, std::string>> OSSStandIn::verify(const httplib::Request& request,
                                                              const Target& target) const {
    const std::string authorization = request.get_header_value("Authorization");
    // The last colon separates id and signature, as Base64 contains none. In "OSS id1:abc=" it
    // stands at 7, so the id is the three characters from offset 4.
    const size_t colon = authorization.rfind(':');
    if (!authorization.starts_with("OSS ") || colon == std::string::npos || colon < 4) {
        return std::pair(403, std::string("AccessDenied"));
    }
    const std::string accessKeyId = authorization.substr(4, colon - 4);
    const std::string signature = authorization.substr(colon + 1);
    const auto account = std::find_if(config_.accounts.begin(), config_.accounts.end(),
                                      [&](const OSSAccount& a) { return a.accessKeyId == accessKeyId; });
    if (account == config_.accounts.end()) {
        return std::pair(403, std::string("InvalidAccessKeyId"));
    }
    const auto date = parseHTTPDate(request.get_header_value("Date"));
    // An unreadable or absent date is refused like a skewed one, and the skew counts in both
    // directions.
    if (!date || std::fabs(config_.now() - *date) > config_.maxSkewSeconds) {
        return std::pair(403, std::string("RequestTimeTooSkewed"));
    }
    // The signed text holds this header but not the body, so the comparison ties the two together
    // when the header is sent.
    if (request.has_header("Content-MD5") &&
        request.get_header_value("Content-MD5") != md5(request.body, false)) {
        return std::pair(400, std::string("InvalidDigest"));
    }
    // The resource has the same form for both ways of naming the bucket.
    const std::string toSign = stringToSign(request, "/" + target.bucket + "/" + target.key);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), account->accessKeySecret.data(), static_cast<int>(account->accessKeySecret.size()),
         reinterpret_cast<const unsigned char*>(toSign.data()), toSign.size(), mac, &length);
    const std::string expected = base64(mac, length);
    // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides and would run past a shorter signature.
    if (expected.size() != signature.size() ||
        CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) != 0) {
        return std::pair(403, std::string("SignatureDoesNotMatch"));
    }
    const bool known = std::any_of(config_.accounts.begin(), config_.accounts.end(),
                                   [&](const OSSAccount& a) { return a.bucket == target.bucket; });
    if (!known) {
        return std::pair(404, std::string("NoSuchBucket"));
    }
    // The bucket exists but belongs to another configured account, hence 403 rather than 404.
    if (account->bucket != target.bucket) {
        return std::pair(403, std::string("AccessDenied"));
    }
    return std::nullopt;
}

// Takes the mutex itself, so the handlers call it after releasing theirs. They call it once on
// every way out, refusals included.
void OSSStandIn::record(const httplib::Request& request,
                        const Target& target,
                        int status,
                        std::string errorCode) {
    std::lock_guard lock(mutex_);
    exchanges_.push_back(
        OSSExchange{request.method, target.bucket, target.key, status, std::move(errorCode)});
}

void OSSStandIn::handlePut(const httplib::Request& request, httplib::Response& response) {
    const Target target = targetOf(request);
    if (target.bucket.empty() || target.key.empty()) {
        sendError(response, 400, "InvalidObjectName", "The object name is not valid.");
        record(request, target, 400, "InvalidObjectName");
        return;
    }
    if (const auto refusal = verify(request, target)) {
        sendError(response, refusal->first, refusal->second, "The request was refused.");
        record(request, target, refusal->first, refusal->second);
        return;
    }
    // The quotation marks are part of the stored ETag, so PUT and GET send the same value
    // unchanged.
    StoredObject object{request.body, request.get_header_value("Content-Type"),
                        "\"" + md5(request.body, true) + "\""};
    bool withoutETag = false;
    {
        // Storing the object and reading the switch share one lock, as another thread may flip the
        // switch meanwhile. A second PUT to the same bucket and key replaces the first.
        std::lock_guard lock(mutex_);
        objects_[{target.bucket, target.key}] = object;
        withoutETag = withoutETag_;
    }
    response.status = 200;
    // The switch affects only this header: the object is stored all the same, and a GET still
    // sends its ETag.
    if (!withoutETag) {
        response.set_header("ETag", object.etag);
    }
    response.set_header("x-oss-request-id", "00000000000000000000000");
    record(request, target, 200, {});
}

void OSSStandIn::handleGet(const httplib::Request& request, httplib::Response& response) {
    const Target target = targetOf(request);
    // A GET without this header is served unsigned; one that carries it must pass the same checks
    // as a PUT.
    if (request.has_header("Authorization")) {
        if (const auto refusal = verify(request, target)) {
            sendError(response, refusal->first, refusal->second, "The request was refused.");
            record(request, target, refusal->first, refusal->second);
            return;
        }
    }
    const auto object = this->object(target.bucket, target.key);
    if (!object) {
        sendError(response, 404, "NoSuchKey", "The specified key does not exist.");
        record(request, target, 404, "NoSuchKey");
        return;
    }
    response.status = 200;
    response.set_header("ETag", object->etag);
    // An upload without a Content-Type was stored with an empty one, so a general binary type is
    // sent instead.
    response.set_content(object->body,
                         object->contentType.empty() ? "application/octet-stream" : object->contentType);
    record(request, target, 200, {});
}

}  // namespace objectstore
