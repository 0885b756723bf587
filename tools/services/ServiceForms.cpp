/*
 * Recognises which service a received request belongs to, checks it by that service's rules, and
 * encodes replies the way that service does. verify() picks the form from method and path, then
 * hands a Verdict by value to one checker, which fills in the plain body, parsed JSON and device
 * as it proves them, or returns early through rejected(). encodeReply() is the counterpart for the
 * way out and needs the same form. The fixture functions in between supply reply content from
 * files named after the path. Configuration and keys are read, never changed, while requests are
 * handled.
 */
#include "tools/services/ServiceForms.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/HMacUtils.h"
#include "core/MD5Utils.h"
#include "core/SignedRequest.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

namespace services {

namespace {

constexpr std::string_view kStoreModulePrefix = "/quillomart/rest/store/module/";
constexpr std::string_view kQuizPrefix = "/api/v1/";
constexpr std::string_view kPalmPath = "/api/v1/hand/identity";
constexpr std::string_view kFaceServicePrefix = "/api/public/v1/graphics/";
constexpr std::string_view kDataServicePath = "/ISO1819001";
constexpr std::string_view kConfigurationPath = "/api/v6/configurations";
constexpr std::string_view kDomesticAttributionPath = "/ISO1818002";
// Ends in "id" without a slash, because the number follows directly: "/install_data/v4.0/id123"
// leaves "123".
constexpr std::string_view kInstallDataPrefix = "/install_data/v4.0/id";

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr() clamps the length, so a text shorter than the prefix compares unequal instead of
    // reading past its end.
    return text.substr(0, prefix.size()) == prefix;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because tolower() is undefined for negative values, which a
               // plain char above 127 can have.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Constant time in the length of the expected text, so a caller learns nothing from the timing of a
// wrong guess but its length.
bool sameSecret(std::string_view expected, std::string_view given) {
    return expected.size() == given.size() &&
           CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

// Keeps whatever the checker has filled in so far, so a refused verdict still carries its form
// and, once deciphered, the plain body.
Verdict rejected(Verdict verdict, int status, std::string reason) {
    verdict.status = status;
    verdict.reason = std::move(reason);
    return verdict;
}

std::optional<nlohmann::json> parseObject(std::string_view text) {
    // The encoding is checked before parsing, so text that is not UTF-8 counts as no object.
    // Arrays, numbers and strings are refused as well, which lets callers use find() and
    // contains() on the result directly.
    if (!SignedRequest::isUTF8(text)) {
        return std::nullopt;
    }
    auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<nlohmann::json> parseObject(const Bytes& bytes) {
    return parseObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A body enciphered the quiz and data-service way: web-safe Base64 of DES. The empty body is the
// empty plain text.
std::optional<std::string> decipherBody(std::string_view body, std::string_view key) {
    if (body.empty()) {
        return std::string();
    }
    const auto cipher = foundation::base64Decode(body, foundation::Base64Alphabet::UrlSafe);
    if (!cipher) {
        return std::nullopt;
    }
    const auto plain = DesUtils::decodePadding5(*cipher, key);
    if (!plain) {
        return std::nullopt;
    }
    return foundation::stringFromBytes(*plain);
}

// The signature is the MD5 of method, path, raw query and body joined by newlines. A GET with an
// empty body therefore still ends in a newline after the query. The device details come afterwards
// from the "phead" parameter, and their "pname" must be the configured store identifier.
Verdict verifyStoreModule(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    const auto signature = request.header("X-Signature");
    if (!signature) {
        return rejected(std::move(verdict), 401, "no X-Signature");
    }
    // Set before the signature check so that a refusal for a wrong signature still shows the body
    // received.
    verdict.plainBody = request.body;
    const std::string signedText =
        request.method + "\n" + request.path() + "\n" + request.rawQuery() + "\n" + request.body;
    if (!sameSecret(MD5Utils::md5(signedText).value_or(""), *signature)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    const auto phead = request.rawParameter("phead");
    // The parameter is decoded from its raw text; a missing one and an undecodable one both leave
    // the device empty and share one refusal.
    const auto decoded = phead ? Base64Utils::decodeWithWebSafe(*phead) : std::nullopt;
    verdict.device = decoded ? parseObject(*decoded) : std::nullopt;
    if (!verdict.device) {
        return rejected(std::move(verdict), 400, "phead does not decode");
    }
    const auto pname = verdict.device->find("pname");
    if (pname == verdict.device->end() || !pname->is_string() || *pname != config.storeIdentifier) {
        return rejected(std::move(verdict), 400, "unknown pname");
    }
    return verdict;
}

// Serves the quiz and palm forms, which differ only in their two keys. verdict.form must already
// be set, as verify() does before calling.
Verdict verifyQuizForm(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    const bool palm = verdict.form == Form::Palm;
    const std::string& signingKey = palm ? config.keys.palmSigningKey : config.keys.quizSigningKey;
    const std::string& bodyKey = palm ? config.keys.palmBodyKey : config.keys.quizBodyKey;
    const auto signature = request.header("X-Signature");
    if (!signature) {
        return rejected(std::move(verdict), 401, "no X-Signature");
    }
    const auto source = request.header("X-Source");
    if (!source || !sameSecret(config.storeIdentifier, *source)) {
        return rejected(std::move(verdict), 401, "unknown X-Source");
    }
    // Deciphering has to come before the signature check, because the signature covers the plain
    // text and not the body as sent.
    const auto plain = decipherBody(request.body, bodyKey);
    if (!plain) {
        return rejected(std::move(verdict), 400, "body does not decipher");
    }
    verdict.plainBody = *plain;
    // An empty body is allowed: bodyJSON then stays unset, and the signed text ends after the
    // query's newline.
    if (!plain->empty()) {
        verdict.bodyJSON = parseObject(*plain);
        if (!verdict.bodyJSON) {
            return rejected(std::move(verdict), 400, "body is not a JSON object");
        }
    }
    // The method can be written as a constant because formForEndpoint() gives these forms to POST
    // requests alone.
    const std::string signedText = "POST\n" + request.path() + "\n" + request.rawQuery() + "\n" + *plain;
    if (!sameSecret(SignedRequest::hmacSignature(signedText, signingKey), *signature)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    return verdict;
}

// Here the JSON body travels in plain text and only the "device" parameter is enciphered. The
// signature therefore covers the body as received, and the query with the device still in its
// enciphered form.
Verdict verifyFaceService(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    const auto signature = request.header("X-Signature");
    if (!signature) {
        return rejected(std::move(verdict), 401, "no X-Signature");
    }
    const auto apiKey = request.rawParameter("api_key");
    if (!apiKey || !sameSecret(config.keys.faceApiKey, *apiKey)) {
        return rejected(std::move(verdict), 401, "unknown api_key");
    }
    const auto timestamp = request.rawParameter("timestamp");
    if (!timestamp || !isDecimal(*timestamp)) {
        return rejected(std::move(verdict), 400, "timestamp is not a number");
    }
    // Comparing with an optional makes a missing header unequal too, so absence and a wrong value
    // share this refusal.
    if (request.header("X-Crypto") != std::optional<std::string>("des")) {
        return rejected(std::move(verdict), 400, "X-Crypto is not des");
    }
    // Unpadded URL-safe Base64: a "=", "+" or "/" here is already a malformed field.
    const auto device = request.rawParameter("device");
    const auto cipher =
        device ? foundation::base64Decode(*device, foundation::Base64Alphabet::UrlSafe) : std::nullopt;
    // The configured secret is itself Base64 text; the DES key is cut from its decoded bytes, not
    // from the characters.
    const auto secret = Base64Utils::decodeWithWebSafe(config.keys.faceSecretKey);
    const auto key = secret ? DesUtils::keyFromFirstBytes(*secret) : std::nullopt;
    std::optional<Bytes> plainDevice;
    // device may be dereferenced here because cipher can only be set when the parameter was
    // present. The test for "=" refuses padded text.
    if (cipher && key && device->find('=') == std::string::npos) {
        plainDevice =
            DesUtils::cryptECB(*cipher, *key, DesUtils::Operation::Decrypt, DesUtils::Padding::PKCS7);
    }
    verdict.device = plainDevice ? parseObject(*plainDevice) : std::nullopt;
    if (!verdict.device) {
        return rejected(std::move(verdict), 400, "device does not decipher");
    }
    verdict.plainBody = request.body;
    if (!request.body.empty()) {
        verdict.bodyJSON = parseObject(request.body);
        if (!verdict.bodyJSON) {
            return rejected(std::move(verdict), 400, "body is not a JSON object");
        }
    }
    const std::string signedText =
        "POST\n" + request.path() + "\n" + request.rawQuery() + "\n" + request.body;
    if (!sameSecret(SignedRequest::hmacSignature(signedText, config.keys.faceApiSecret), *signature)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    return verdict;
}

// Works like the quiz form, with the body deciphered first and signed as plain text, but an empty
// body cannot pass because a "phead" object is required. The device details stay inside bodyJSON;
// verdict.device is not filled.
Verdict verifyDataService(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    const auto signature = request.header("X-Signature");
    if (!signature) {
        return rejected(std::move(verdict), 401, "no X-Signature");
    }
    const auto requestTime = request.rawParameter("requestTime");
    if (!requestTime || !isDecimal(*requestTime)) {
        return rejected(std::move(verdict), 400, "requestTime is not a number");
    }
    const auto plain = decipherBody(request.body, config.keys.dataBodyKey);
    if (!plain) {
        return rejected(std::move(verdict), 400, "body does not decipher");
    }
    verdict.plainBody = *plain;
    const std::string signedText = "POST\n" + request.path() + "\n" + request.rawQuery() + "\n" + *plain;
    if (!sameSecret(SignedRequest::hmacSignature(signedText, config.keys.dataSigningKey), *signature)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    // Parsed only after the signature matched, so a wrongly signed body is answered with 401
    // whatever it contains.
    verdict.bodyJSON = parseObject(*plain);
    // contains() comes before the index because operator[] on a non-const object would insert a
    // null "phead" into the body.
    if (!verdict.bodyJSON || !verdict.bodyJSON->contains("phead") ||
        !(*verdict.bodyJSON)["phead"].is_object()) {
        return rejected(std::move(verdict), 400, "body has no phead object");
    }
    return verdict;
}

// The signature arrives in "X-Auth-Token" and is computed over the GET line parts, including the
// raw query with the device still encoded. Once timestamp and device are accepted, the
// comma-separated group names are split out for fixtureReply().
Verdict verifyConfiguration(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    const auto token = request.header("X-Auth-Token");
    if (!token) {
        return rejected(std::move(verdict), 401, "no X-Auth-Token");
    }
    const auto appKey = request.rawParameter("app_key");
    if (!appKey || !sameSecret(config.keys.configurationAppKey, *appKey)) {
        return rejected(std::move(verdict), 401, "unknown app_key");
    }
    const std::string signedText = "GET\n" + request.path() + "\n" + request.rawQuery() + "\n" + request.body;
    if (!sameSecret(SignedRequest::hmacSignature(signedText, config.keys.configurationSigningKey), *token)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    const auto timestamp = request.rawParameter("timestamp");
    if (!timestamp || !isDecimal(*timestamp)) {
        return rejected(std::move(verdict), 400, "timestamp is not a number");
    }
    // Standard Base64, unescaped: "+" and "/" arrive as they are.
    const auto device = request.rawParameter("device");
    const auto decoded =
        device ? foundation::base64Decode(*device, foundation::Base64Alphabet::Standard) : std::nullopt;
    verdict.device = decoded ? parseObject(*decoded) : std::nullopt;
    if (!verdict.device) {
        return rejected(std::move(verdict), 400, "device does not decode");
    }
    const std::string names = request.rawParameter("config_names").value_or("");
    std::size_t start = 0;
    // Splits at commas and keeps empty pieces: "a,b" gives "a" and "b", while "a," gives "a" and
    // an empty name, since start may equal the size. The second test keeps an empty list from
    // producing one empty name.
    while (start <= names.size() && !names.empty()) {
        const auto comma = names.find(',', start);
        // Without a further comma the length wraps to a huge value, which substr() clamps to the
        // rest of the text.
        verdict.configNames.push_back(names.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return verdict;
}

// The domestic attribution form: the body is padded standard Base64 of DES-ECB under the first 8
// bytes of the key; the signature is HMAC-SHA256 under the access key of the plain text, in Base64
// made URL-safe ("+" to "-", "/" to "_", no "=" or double quotes).
std::string urlSafe(std::string text) {
    std::string out;
    for (const char c : text) {
        // For example, "ab+/c=" becomes "ab-_c".
        if (c == '+') {
            out.push_back('-');
        } else if (c == '/') {
            out.push_back('_');
        } else if (c != '=' && c != '"') {
            out.push_back(c);
        }
    }
    return out;
}

// Checks the cheap fields first, then deciphers, compares the signature, and only then looks into
// the JSON. The body is enciphered under a key of its own, while the signature uses the data
// service's signing key, so changing that key affects both forms.
Verdict verifyDomesticAttribution(const StandInConfig& config,
                                  const ReceivedRequest& request,
                                  Verdict verdict) {
    const auto signature = request.header("X-signature");
    if (!signature) {
        return rejected(std::move(verdict), 401, "no X-signature");
    }
    const auto requestTime = request.rawParameter("requesttime");
    if (!requestTime || !isDecimal(*requestTime)) {
        return rejected(std::move(verdict), 400, "requesttime is not a number");
    }
    // header() ignores case in the name, but the value must match exactly: "application/json;
    // charset=utf-8" is refused.
    if (request.header("content-Type") != std::optional<std::string>("application/json")) {
        return rejected(std::move(verdict), 400, "content-Type is not application/json");
    }
    const auto cipher = foundation::base64Decode(request.body, foundation::Base64Alphabet::Standard);
    const auto plain =
        cipher ? DesUtils::decodePadding5(*cipher, config.attribution.domesticDesKey) : std::nullopt;
    if (!plain) {
        return rejected(std::move(verdict), 400, "body does not decipher");
    }
    verdict.plainBody = foundation::stringFromBytes(*plain);
    const std::string signedText =
        "POST\n" + request.path() + "\n" + request.rawQuery() + "\n" + verdict.plainBody;
    // The expected signature is brought into the URL-safe spelling before comparing, so the
    // received header is compared as it stands, without decoding.
    const std::string expected =
        urlSafe(Base64Utils::encode(HMacUtils::hmacSHA256Encrypt(signedText, config.keys.dataSigningKey)));
    if (!sameSecret(expected, *signature)) {
        return rejected(std::move(verdict), 401, "wrong signature");
    }
    verdict.bodyJSON = parseObject(verdict.plainBody);
    if (!verdict.bodyJSON || !verdict.bodyJSON->contains("phead") ||
        !(*verdict.bodyJSON)["phead"].is_object()) {
        return rejected(std::move(verdict), 400, "body has no phead object");
    }
    // The product key lies inside the enciphered body, so it can be checked only at this late
    // point. A value that is not text is refused like an unknown one.
    const auto prodKey = verdict.bodyJSON->find("prodKey");
    if (prodKey == verdict.bodyJSON->end() || !prodKey->is_string() ||
        !sameSecret(config.attribution.domesticProdKey, prodKey->get<std::string>())) {
        return rejected(std::move(verdict), 401, "unknown prodKey");
    }
    // A copy of the "phead" object, so that callers find the device in the same field as for the
    // forms that send it as a parameter.
    verdict.device = (*verdict.bodyJSON)["phead"];
    return verdict;
}

Verdict verifyInstallData(const StandInConfig& config, const ReceivedRequest& request, Verdict verdict) {
    // Relies on the path having matched the prefix in formForEndpoint(); on a shorter path
    // substr() would throw.
    const std::string appId = request.path().substr(kInstallDataPrefix.size());
    if (appId != config.storeIdentifier) {
        return rejected(std::move(verdict), 404, "unknown app id");
    }
    const auto devKey = request.rawParameter("devkey");
    if (!devKey || !sameSecret(config.attribution.installDataDevKey, *devKey)) {
        return rejected(std::move(verdict), 401, "unknown devkey");
    }
    const auto deviceId = request.rawParameter("device_id");
    if (!deviceId || deviceId->empty()) {
        return rejected(std::move(verdict), 400, "no device_id");
    }
    if (request.header("accept") != std::optional<std::string>("application/json")) {
        return rejected(std::move(verdict), 400, "accept is not application/json");
    }
    // This form sends a bare device id instead of a device object, so a one-field object is built
    // to give verdict.device the same shape as elsewhere.
    verdict.device = nlohmann::json{{"device_id", *deviceId}};
    return verdict;
}

// Reads section[group][key] and gives an empty string when the group is missing, the key is
// missing or the value is not text, so an incomplete settings file does not throw.
std::string settingText(const nlohmann::json& section, std::string_view group, std::string_view key) {
    const auto inner = section.find(group);
    if (inner == section.end() || !inner->is_object()) {
        return {};
    }
    const auto value = inner->find(key);
    return value != inner->end() && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::string_view formName(Form form) {
    switch (form) {
        case Form::StoreModule:
            return "store module";
        case Form::Quiz:
            return "quiz";
        case Form::Palm:
            return "palm";
        case Form::FaceService:
            return "face service";
        case Form::DataService:
            return "data service";
        case Form::Configuration:
            return "configuration";
        case Form::DomesticAttribution:
            return "domestic attribution";
        case Form::InstallData:
            return "install data";
    }
    return {};
}

// Chooses the form from method and path alone, without headers or query. Prefix forms need at
// least one more character after the prefix, so the bare prefix is no endpoint. A new path must be
// placed with care where it overlaps an existing prefix.
std::optional<Form> formForEndpoint(std::string_view method, std::string_view path) {
    if (method == "GET") {
        if (startsWith(path, kStoreModulePrefix) && path.size() > kStoreModulePrefix.size()) {
            return Form::StoreModule;
        }
        if (path == kConfigurationPath) {
            return Form::Configuration;
        }
        // The remainder must be all digits, so "id123" is an endpoint and "id12x" is not.
        if (startsWith(path, kInstallDataPrefix) && isDecimal(path.substr(kInstallDataPrefix.size()))) {
            return Form::InstallData;
        }
        return std::nullopt;
    }
    if (method == "POST") {
        // Has to be tested before the quiz prefix: the palm path also begins with "/api/v1/" and
        // would otherwise be checked with the quiz keys.
        if (path == kPalmPath) {
            return Form::Palm;
        }
        if (startsWith(path, kQuizPrefix) && path.size() > kQuizPrefix.size()) {
            return Form::Quiz;
        }
        if (startsWith(path, kFaceServicePrefix) && path.size() > kFaceServicePrefix.size()) {
            return Form::FaceService;
        }
        if (path == kDataServicePath) {
            return Form::DataService;
        }
        if (path == kDomesticAttributionPath) {
            return Form::DomesticAttribution;
        }
    }
    return std::nullopt;
}

StandInConfig StandInConfig::fromMainBundle(std::filesystem::path fixtures) {
    // Positional initialisation: keys, store identifier and fixture folder must stay in the order
    // in which StandInConfig declares them.
    StandInConfig config{ServiceSettings::keys(), ServiceSettings::storeIdentifier(), std::move(fixtures)};
#ifdef ZENTROVA_SERVICES_PICTURES_DIR
    config.pictures = ZENTROVA_SERVICES_PICTURES_DIR;
#endif
    const auto& settings = foundation::Bundle::main()->settings();
    // Without a "statistics" object the attribution values and the upload key keep their defaults.
    if (const auto section = settings.find("statistics"); section != settings.end() && section->is_object()) {
        config.attribution.domesticDesKey = settingText(*section, "domestic", "desKey");
        config.attribution.domesticProdKey = settingText(*section, "domestic", "prodKey");
        config.attribution.installDataDevKey = settingText(*section, "attribution", "devKey");
        if (const auto key = section->find("uploadKey"); key != section->end() && key->is_string()) {
            config.statisticsUploadKey = key->get<std::string>();
        }
    }
    return config;
}

std::string ReceivedRequest::path() const {
    // For "/a?x=1" this gives "/a"; without a "?" find() returns npos and the whole target is the
    // path.
    return target.substr(0, target.find('?'));
}

std::string ReceivedRequest::rawQuery() const {
    const auto question = target.find('?');
    // The text after the first "?" is returned exactly as received, because the signatures are
    // computed over these very characters.
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}

// The first field with a matching name wins, whatever its case; later repeats are not seen.
std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        if (sameName(field, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Returns the value without percent-decoding. In "a=1&b&c=x=y", "b" gives an empty string and "c"
// gives "x=y", since only the first "=" separates. A name that is absent gives none, and the first
// of several equal names wins.
std::optional<std::string> ReceivedRequest::rawParameter(std::string_view name) const {
    const std::string query = rawQuery();
    std::size_t start = 0;
    while (start <= query.size()) {
        // The last pair has no "&", so its end is clamped to the query's size; start then moves
        // one past the size and ends the loop.
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view pair(query.data() + start, end - start);
        const auto equals = pair.find('=');
        // Without "=" the count is npos and the whole pair is compared as the name.
        if (pair.substr(0, equals) == name) {
            return equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The entry point for checking. It settles the form first, since the checkers depend on it, and
// passes the verdict on by move. An accepted request returns with the status its Verdict was
// created with.
Verdict verify(const StandInConfig& config, const ReceivedRequest& request) {
    Verdict verdict;
    verdict.form = formForEndpoint(request.method, request.path());
    if (!verdict.form) {
        // The path is tried again under the other method to tell 405 from 404: a GET on
        // "/api/v1/quiz/list" would match as POST and so gets 405, while an unknown path gets 404.
        const bool otherMethod =
            formForEndpoint(request.method == "GET" ? "POST" : "GET", request.path()).has_value();
        return rejected(std::move(verdict), otherMethod ? 405 : 404,
                        otherMethod ? "wrong method" : "no such endpoint");
    }
    switch (*verdict.form) {
        case Form::StoreModule:
            return verifyStoreModule(config, request, std::move(verdict));
        case Form::Quiz:
        case Form::Palm:
            return verifyQuizForm(config, request, std::move(verdict));
        case Form::FaceService:
            return verifyFaceService(config, request, std::move(verdict));
        case Form::DataService:
            return verifyDataService(config, request, std::move(verdict));
        case Form::Configuration:
            return verifyConfiguration(config, request, std::move(verdict));
        case Form::DomesticAttribution:
            return verifyDomesticAttribution(config, request, std::move(verdict));
        case Form::InstallData:
            return verifyInstallData(config, request, std::move(verdict));
    }
    return verdict;
}

// Writes the JSON as text and wraps it as the form's client expects. The reply's Base64 variant is
// not always that of the request: the data service receives the URL-safe alphabet but is answered
// through the plain encoder, and domestic attribution is the reverse. If enciphering fails, the
// cipher text is taken as empty.
WireReply encodeReply(const StandInConfig& config, Form form, const nlohmann::json& json) {
    WireReply reply;
    const std::string text = json.dump();
    switch (form) {
        case Form::StoreModule:
        case Form::FaceService:
        case Form::InstallData:
            reply.body = text;
            break;
        case Form::DomesticAttribution: {
            const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(text),
                                                         config.attribution.domesticDesKey);
            reply.body = foundation::base64Encode(cipher.value_or(Bytes{}),
                                                  foundation::Base64Alphabet::UrlSafe, false);
            reply.contentType = "text/plain";
            break;
        }
        case Form::Quiz:
        case Form::Palm: {
            const auto& key = form == Form::Palm ? config.keys.palmBodyKey : config.keys.quizBodyKey;
            const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(text), key);
            // The quotes make the body a JSON string; Base64 characters need no escaping inside
            // it.
            reply.body = "\"" + Base64Utils::encodeWithWebSafe(cipher.value_or(Bytes{})) + "\"";
            break;
        }
        case Form::DataService: {
            const auto cipher =
                DesUtils::encodePadding5(foundation::bytesFromString(text), config.keys.dataBodyKey);
            reply.body = "\"" + Base64Utils::encode(cipher.value_or(Bytes{})) + "\"";
            break;
        }
        case Form::Configuration: {
            const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(text),
                                                         config.keys.configurationReplyKey);
            // The cipher bytes go out raw, without Base64, which is why the content type is
            // changed to a binary one.
            reply.body = foundation::stringFromBytes(cipher.value_or(Bytes{}));
            reply.contentType = "application/octet-stream";
            break;
        }
    }
    return reply;
}

// Walks the value recursively and rewrites strings at any depth. Object keys, numbers, booleans
// and nulls come back unchanged.
nlohmann::json withOwnAddress(nlohmann::json json, std::string_view baseURL) {
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        for (auto at = text.find(kOwnAddressPlaceholder); at != std::string::npos;
             at = text.find(kOwnAddressPlaceholder, at + baseURL.size())) {
            text.replace(at, kOwnAddressPlaceholder.size(), baseURL);
        }
        return text;
    }
    if (json.is_object() || json.is_array()) {
        for (auto& value : json) {
            value = withOwnAddress(std::move(value), baseURL);
        }
    }
    return json;
}

std::string fixtureName(std::string_view path) {
    // Drops one leading slash and flattens the rest, so "/api/v6/configurations" becomes
    // "api-v6-configurations.json", a single file directly in the fixture folder.
    std::string name(path.substr(path.starts_with('/') ? 1 : 0));
    std::replace(name.begin(), name.end(), '/', '-');
    return name + ".json";
}

std::optional<nlohmann::json> configurationGroupFixture(const StandInConfig& config, std::string_view name) {
    // A group name is a plain word; anything that could leave the folder has no fixture.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
        return std::nullopt;
    }
    // stem() removes ".json" again, so the group files lie in a folder named like the endpoint's
    // own fixture: "api-v6-configurations/<name>.json".
    const auto folder = config.fixtures / std::filesystem::path(fixtureName(kConfigurationPath)).stem();
    const auto text = foundation::FileManager::readTextFile(folder / (std::string(name) + ".json"));
    if (!text) {
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    // A group's value is always handed out as text: a file holding a JSON string is used as it is,
    // and one holding {"a":1} becomes the string of that object.
    return value.is_string() ? value : nlohmann::json(value.dump());
}

// Finds the canned reply for a request by its path, or none. A file that does not parse counts as
// absent. Configuration requests are put together group by group from verdict.configNames, so they
// need a verdict that verify() has completed.
std::optional<nlohmann::json> fixtureReply(const StandInConfig& config,
                                           const ReceivedRequest& request,
                                           const Verdict& verdict) {
    const auto text = foundation::FileManager::readTextFile(config.fixtures / fixtureName(request.path()));
    std::optional<nlohmann::json> fixture;
    if (text) {
        auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded()) {
            fixture = std::move(parsed);
        }
    }
    if (verdict.form == Form::Configuration) {
        // A fixture that is not an object cannot be searched by group name, so it is returned
        // whole.
        if (fixture && !fixture->is_object()) {
            return fixture;
        }
        nlohmann::json groups = nlohmann::json::object();
        // An existing fixture file counts as found even when it has none of the groups asked for,
        // and the reply is then an empty object. Without it, at least one group file must exist.
        bool found = fixture.has_value();
        for (const auto& name : verdict.configNames) {
            if (fixture) {
                // The shared file takes precedence over a group's own file, and its value is
                // copied as it stands, without being turned into text.
                if (auto it = fixture->find(name); it != fixture->end()) {
                    groups[name] = *it;
                    continue;
                }
            }
            if (auto value = configurationGroupFixture(config, name)) {
                groups[name] = std::move(*value);
                found = true;
            }
        }
        return found ? std::optional<nlohmann::json>(std::move(groups)) : std::nullopt;
    }
    return fixture;
}

}  // namespace services
