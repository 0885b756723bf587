/*
 * Hand-built requests for the service forms go through services::verify under the keys of
 * testConfig, and the tests compare the status and the device or body it read. The fixture's
 * builders sign method, path, query and plain body joined by newlines; a test then changes one
 * part of a finished request, or has a bad value signed correctly, to tell a 401 from a 400.
 * Towards the end the direction turns: encodeReply's output is read back by the app's own
 * decoders, and a verdict is turned into a fixture reply.
 */
#include "tools/services/ServiceForms.h"

#include <gtest/gtest.h>

#include "core/Base64Utils.h"
#include "core/ConfigurationRequest.h"
#include "core/DataServiceRequest.h"
#include "core/DesUtils.h"
#include "core/MD5Utils.h"
#include "core/QuestionNetworkHelper.h"
#include "core/ShopNetworkHelper.h"
#include "core/SignedRequest.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/services/StandInTestConfig.h"

namespace {

using services::Form;
using services::ReceivedRequest;
using services::StandInConfig;
using servicestest::testConfig;

// DES with PKCS5 padding, then web-safe Base64. The cipher result is dereferenced at once, so the
// key has to be one that encodePadding5 accepts.
std::string webSafeCipher(const std::string& text, const std::string& key) {
    return Base64Utils::encodeWithWebSafe(*DesUtils::encodePadding5(foundation::bytesFromString(text), key));
}

// Requests written out by hand, the way each form defines them, independently of the app's senders.
class ServiceFormsTest : public testsupport::AppTest {
protected:
    // GoogleTest builds a new fixture object for each test, so a test starts from its own copy of
    // the settings.
    StandInConfig config = testConfig();

    // The signature is a plain MD5 with no key in it; the text ends in a newline because the empty
    // body would follow. The pname is a parameter so that a test can send another store identifier
    // under a matching signature.
    ReceivedRequest storeModule(const std::string& pname = "1234567890") const {
        const std::string phead = Base64Utils::encodeWithWebSafe(
            foundation::bytesFromString(nlohmann::json{{"pname", pname}, {"aid", "A"}}.dump(2)));
        const std::string path = "/quillomart/rest/store/module/112525";
        const std::string query = "phead=" + phead + "&pageId=0";
        const std::string signature = *MD5Utils::md5("GET\n" + path + "\n" + query + "\n");
        return {"GET", path + "?" + query, {{"X-Signature", signature}}, ""};
    }

    // The signature covers the plain JSON while the body carries its cipher, so the receiver has
    // to decipher before it can check the signature. The palm flag selects the keys but not the
    // path, which lets a test send quiz keys to a palm endpoint.
    ReceivedRequest quiz(const std::string& target, const std::string& json, bool palm = false) const {
        const auto& signingKey = palm ? config.keys.palmSigningKey : config.keys.quizSigningKey;
        const auto& bodyKey = palm ? config.keys.palmBodyKey : config.keys.quizBodyKey;
        // For "/api/v1/quiz/list?size=999" without JSON, the signed text is POST, the path and
        // "size=999", each followed by a newline, and then nothing.
        const auto [path, query] = SignedRequest::splitPathAndQuery(target);
        const std::string signature =
            SignedRequest::hmacSignature("POST\n" + path + "\n" + query + "\n" + json, signingKey);
        // Tests change these headers by position: index 1 is the signature and index 2 the source.
        // An empty JSON text is sent as an empty body, since padding would otherwise turn it into
        // one full cipher block.
        return {
            "POST",
            target,
            {{"Content-Type", "application/json"}, {"X-Signature", signature}, {"X-Source", "1234567890"}},
            json.empty() ? "" : webSafeCipher(json, bodyKey)};
    }

    // The body travels as plain JSON here, and the device field goes into the query exactly as
    // given, so a malformed field is still signed correctly. X-Crypto must stay the last header,
    // because a test removes it with pop_back.
    ReceivedRequest faceService(const std::string& deviceField) const {
        const std::string path = "/api/public/v1/graphics/face_aging";
        const std::string query =
            "api_key=" + config.keys.faceApiKey + "&device=" + deviceField + "&timestamp=17";
        const std::string body = R"({"age":55})";
        const std::string signature = SignedRequest::hmacSignature(
            "POST\n" + path + "\n" + query + "\n" + body, config.keys.faceApiSecret);
        return {"POST", path + "?" + query, {{"X-Signature", signature}, {"X-Crypto", "des"}}, body};
    }

    // The secret key is itself Base64 text and is decoded to bytes before use. The cipher is first
    // written as standard Base64 and then converted to the base64url form that the query carries.
    std::string faceDevice(const std::string& json) const {
        const Bytes key = *Base64Utils::decodeWithWebSafe(config.keys.faceSecretKey);
        const auto cipher = DesUtils::encodePadding5(foundation::bytesFromString(json), key);
        return Base64Utils::base64UrlEncodedStringFromBase64String(Base64Utils::encode(*cipher));
    }

    // As with quiz requests, the signature is made over the plain JSON and the body holds the
    // cipher. The request time is fixed and part of the signed query.
    ReceivedRequest dataService(const std::string& json) const {
        const std::string query = "requestTime=1767225600500";
        const std::string signature = SignedRequest::hmacSignature(
            "POST\n/ISO1819001\n" + query + "\n" + json, config.keys.dataSigningKey);
        return {"POST",
                "/ISO1819001?" + query,
                {{"X-Signature", signature}},
                webSafeCipher(json, config.keys.dataBodyKey)};
    }

    // The signature travels in X-Auth-Token instead of X-Signature. Device and names are put into
    // the query without escaping, and the signed text is the same raw query, so '+', '/' and '='
    // must reach the verifier unchanged.
    ReceivedRequest configuration(const std::string& device,
                                  const std::string& names = "ads_configure") const {
        const std::string query = "app_key=" + config.keys.configurationAppKey + "&config_names=" + names +
                                  "&device=" + device + "&timestamp=1767225600500";
        const std::string signature = SignedRequest::hmacSignature(
            "GET\n/api/v6/configurations\n" + query + "\n", config.keys.configurationSigningKey);
        return {"GET", "/api/v6/configurations?" + query, {{"X-Auth-Token", signature}}, ""};
    }

    // Uses standard Base64, not the web-safe alphabet of the store's phead.
    static std::string configurationDevice(const std::string& aid) {
        return Base64Utils::encode(foundation::bytesFromString(nlohmann::json{{"aid", aid}}.dump(2)));
    }
};

// A form depends on method and path together: the configuration path has one under GET and none
// under POST. The store path also needs something after its last slash.
TEST_F(ServiceFormsTest, EndpointsAndTheirForms) {
    struct Case {
        const char* method;
        const char* path;
        std::optional<Form> form;
    };
    const Case cases[] = {
        {"GET", "/quillomart/rest/store/module/112525", Form::StoreModule},
        {"GET", "/quillomart/rest/store/module/", std::nullopt},
        {"POST", "/api/v1/quiz/fetch", Form::Quiz},
        {"POST", "/api/v1/article/list/by_lang", Form::Quiz},
        {"POST", "/api/v1/face/detect", Form::Quiz},
        {"POST", "/api/v1/hand/identity", Form::Palm},
        {"POST", "/api/public/v1/graphics/face_aging", Form::FaceService},
        {"POST", "/ISO1819001", Form::DataService},
        {"GET", "/api/v6/configurations", Form::Configuration},
        {"POST", "/api/v6/configurations", std::nullopt},
        {"GET", "/api/v1/quiz/fetch", std::nullopt},
        {"GET", "/", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(services::formForEndpoint(c.method, c.path), c.form) << c.method << " " << c.path;
    }
    // verify separates two kinds of refusal: an unknown path gives 404, a known path under another
    // method gives 405.
    EXPECT_EQ(services::verify(config, {"GET", "/nothing", {}, ""}).status, 404);
    EXPECT_EQ(services::verify(config, {"GET", "/ISO1819001", {}, ""}).status, 405);
}

// Parameters are split at '&' and then at their first '=', so "b=x=y" yields "x=y". A name without
// '=' gives an empty value, which differs from the nullopt of an absent name, and "=e" is stored
// under the empty name. A decoding parser would turn "%2B+" into a plus and a space; here it stays
// as sent.
TEST_F(ServiceFormsTest, RawParametersAreNeverDecoded) {
    const ReceivedRequest request{"GET", "/p?a=1&b=x=y&c&d=%2B+&=e", {}, ""};
    EXPECT_EQ(request.path(), "/p");
    EXPECT_EQ(request.rawQuery(), "a=1&b=x=y&c&d=%2B+&=e");
    EXPECT_EQ(request.rawParameter("a"), "1");
    EXPECT_EQ(request.rawParameter("b"), "x=y");
    EXPECT_EQ(request.rawParameter("c"), "");
    EXPECT_EQ(request.rawParameter("d"), "%2B+");
    EXPECT_EQ(request.rawParameter(""), "e");
    EXPECT_EQ(request.rawParameter("z"), std::nullopt);
}

TEST_F(ServiceFormsTest, StoreModule) {
    const auto good = services::verify(config, storeModule());
    EXPECT_EQ(good.status, 200) << good.reason;
    EXPECT_EQ(good.device->at("aid"), "A");

    // The added parameter lengthens the query after it was signed, so the MD5 no longer matches.
    auto tampered = storeModule();
    tampered.target += "&x=1";
    EXPECT_EQ(services::verify(config, tampered).status, 401);
    auto unsigned_ = storeModule();
    unsigned_.headers.clear();
    EXPECT_EQ(services::verify(config, unsigned_).status, 401);
    // The builder signs this request correctly, so the other store identifier is refused with 400
    // and not 401.
    EXPECT_EQ(services::verify(config, storeModule("0000000000")).status, 400);
}

TEST_F(ServiceFormsTest, QuizAndPalm) {
    const std::string json = R"({"quiz_id":101})";
    auto good = services::verify(config, quiz("/api/v1/quiz/fetch", json));
    EXPECT_EQ(good.status, 200) << good.reason;
    // The verdict carries the deciphered JSON, not the body text that was sent.
    EXPECT_EQ(good.bodyJSON, nlohmann::json({{"quiz_id", 101}}));
    EXPECT_EQ(services::verify(config, quiz("/api/v1/hand/identity", json, true)).status, 200);
    // A request without a body passes as long as the signature was made over an empty last part.
    EXPECT_EQ(services::verify(config, quiz("/api/v1/quiz/list?size=999", "")).status, 200);

    // Quiz keys on the palm endpoint: the body does not decipher under the palm key.
    EXPECT_EQ(services::verify(config, quiz("/api/v1/hand/identity", json)).status, 400);
    // The key written out below is the quiz signing key of testConfig and the path is right; the
    // signed text differs from the request in its body, "{}" instead of the quiz JSON.
    auto wrongSignature = quiz("/api/v1/quiz/fetch", json);
    wrongSignature.headers[1].second =
        SignedRequest::hmacSignature("POST\n/api/v1/quiz/fetch\n\n{}", "0123456789ABCDEF");
    EXPECT_EQ(services::verify(config, wrongSignature).status, 401);
    // X-Source is not part of the signed text, so the signature still matches and the 401 comes
    // from the header value alone.
    auto otherSource = quiz("/api/v1/quiz/fetch", json);
    otherSource.headers[2].second = "1111111111";
    EXPECT_EQ(services::verify(config, otherSource).status, 401);
    // The percent sign belongs to neither Base64 alphabet, so this fails while deciphering, before
    // there is any plain text to check the signature against.
    auto garbled = quiz("/api/v1/quiz/fetch", json);
    garbled.body = "%%%";
    EXPECT_EQ(services::verify(config, garbled).status, 400);
    // Correctly signed and enciphered, but the JSON is an array where an object is required.
    EXPECT_EQ(services::verify(config, quiz("/api/v1/quiz/fetch", "[1]")).status, 400);
}

// Both signatures use the right key and differ in one character of the query: "q=a+b" matches the
// target as sent, "q=a b" does not.
TEST_F(ServiceFormsTest, PlusInTheQueryIsSignedAsSentNotAsAParserReadsIt) {
    auto request = quiz("/api/v1/quiz/list?q=a+b", "");
    EXPECT_EQ(services::verify(config, request).status, 200);
    // What a server that signed its parsed parameters would have expected.
    request.headers[1].second =
        SignedRequest::hmacSignature("POST\n/api/v1/quiz/list\nq=a b\n", "0123456789ABCDEF");
    EXPECT_EQ(services::verify(config, request).status, 401);
}

TEST_F(ServiceFormsTest, FaceService) {
    const std::string device = faceDevice(R"({"phone_model":"iPhone 11 Pro"})");
    const auto good = services::verify(config, faceService(device));
    EXPECT_EQ(good.status, 200) << good.reason;
    EXPECT_EQ(good.device->at("phone_model"), "iPhone 11 Pro");

    auto wrongKey = faceService(device);
    // "AbCd" is the start of the test API key. The query is signed too, so the replacement also
    // leaves the signature out of step.
    wrongKey.target.replace(wrongKey.target.find("AbCd"), 4, "XXXX");
    EXPECT_EQ(services::verify(config, wrongKey).status, 401);
    // This field and the next are signed as sent, so the 400 is about the field itself. The first
    // shows that the base64url text must come without padding.
    EXPECT_EQ(services::verify(config, faceService(device + "=")).status, 400);
    EXPECT_EQ(services::verify(config, faceService("bm90LWRlcw")).status, 400);
    // Header names are not signed, so dropping X-Crypto leaves a matching signature and gives 400
    // for the absent header.
    auto noCrypto = faceService(device);
    noCrypto.headers.pop_back();
    EXPECT_EQ(services::verify(config, noCrypto).status, 400);
    auto changedBody = faceService(device);
    // The new age keeps the body at the same length, so the signature is what reveals the change.
    changedBody.body = R"({"age":56})";
    EXPECT_EQ(services::verify(config, changedBody).status, 401);
}

TEST_F(ServiceFormsTest, DataService) {
    const auto good = services::verify(config, dataService(R"({"phead":{"udid":"U"}})"));
    EXPECT_EQ(good.status, 200) << good.reason;
    EXPECT_EQ(good.bodyJSON->at("phead").at("udid"), "U");

    // The body deciphers and its signature matches; it is refused because the JSON has no phead.
    EXPECT_EQ(services::verify(config, dataService(R"({"nophead":1})")).status, 400);
    auto garbled = dataService(R"({"phead":{}})");
    // Four Base64 characters hold three bytes, less than one eight-byte DES block, so there is
    // nothing to decipher.
    garbled.body = "AAAA";
    EXPECT_EQ(services::verify(config, garbled).status, 400);
    auto otherTime = dataService(R"({"phead":{}})");
    // The time differs in its last digit from the signed one, which is enough to break the
    // signature.
    otherTime.target = "/ISO1819001?requestTime=1767225600501";
    EXPECT_EQ(services::verify(config, otherTime).status, 401);
}

TEST_F(ServiceFormsTest, ConfigurationCarriesUnescapedStandardBase64) {
    // This value is chosen so that its Base64 contains '+', '/' and '=' together. The assertions
    // below hold that premise; without these characters the test would pass even if the query were
    // decoded on the way.
    const std::string device = configurationDevice("1~~~~?~");
    ASSERT_NE(device.find('+'), std::string::npos);
    ASSERT_NE(device.find('/'), std::string::npos);
    ASSERT_NE(device.find('='), std::string::npos);
    const auto good = services::verify(config, configuration(device, "ent_config,ads_configure"));
    EXPECT_EQ(good.status, 200) << good.reason;
    EXPECT_EQ(good.device->at("aid"), "1~~~~?~");
    // The names are split at the comma and keep the order of the request.
    EXPECT_EQ(good.configNames, std::vector<std::string>({"ent_config", "ads_configure"}));

    auto wrongAppKey = configuration(device);
    // The app key is the first parameter of the query, so find reaches it before any other text.
    wrongAppKey.target.replace(wrongAppKey.target.find("abcdefghij"), 10, "ABCDEFGHIJ");
    EXPECT_EQ(services::verify(config, wrongAppKey).status, 401);
    // '*' is outside the Base64 alphabet, and the request is correctly signed, hence 400.
    EXPECT_EQ(services::verify(config, configuration("not*base64")).status, 400);
    auto unsigned_ = configuration(device);
    unsigned_.headers.clear();
    EXPECT_EQ(services::verify(config, unsigned_).status, 401);
}

// One reply is encoded for both quiz and palm, and each must open under its own body key, so a
// mix-up of the two forms in encodeReply would show here.
TEST_F(ServiceFormsTest, RepliesDecodeWithTheAppsDecoders) {
    const nlohmann::json quizReply = {{"status_result", {{"status_code", "SUCCESS"}}}};
    const auto quizWire = services::encodeReply(config, Form::Quiz, quizReply);
    // The cipher text is sent inside double quotes, as a JSON string.
    EXPECT_TRUE(quizWire.body.starts_with("\"") && quizWire.body.ends_with("\""));
    EXPECT_EQ(QuestionNetworkHelper::decodeReply(foundation::bytesFromString(quizWire.body), std::nullopt,
                                                 config.keys.quizBodyKey)
                  .dictionary,
              quizReply);
    const auto palmWire = services::encodeReply(config, Form::Palm, quizReply);
    EXPECT_EQ(QuestionNetworkHelper::decodeReply(foundation::bytesFromString(palmWire.body), std::nullopt,
                                                 config.keys.palmBodyKey)
                  .dictionary,
              quizReply);

    const nlohmann::json dataReply = {{"errorCode", 0}, {"data", 1}};
    const auto dataWire = services::encodeReply(config, Form::DataService, dataReply);
    EXPECT_EQ(
        DataServiceRequest::decodeReply(foundation::bytesFromString(dataWire.body), config.keys.dataBodyKey)
            .dictionary,
        dataReply);

    const nlohmann::json groups = {{"ads_configure", "[]"}};
    const auto configurationWire = services::encodeReply(config, Form::Configuration, groups);
    EXPECT_EQ(configurationWire.contentType, "application/octet-stream");
    const auto decoded = ConfigurationRequest::decodeReply(
        net::HTTPURLResponse(std::nullopt, 200), foundation::bytesFromString(configurationWire.body),
        config.keys.configurationReplyKey);
    // An assertion, since the next line dereferences the result.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->dictionary, groups);

    const nlohmann::json storeReply = {{"errorResult", {{"errorCode", "SUCCESS"}}}, {"data", {{"1", 1}}}};
    const auto storeWire = services::encodeReply(config, Form::StoreModule, storeReply);
    // This decoder hands back the data part of the reply, so the comparison is with the inner
    // object and not with storeReply.
    EXPECT_EQ(ShopNetworkHelper::decodeReply(net::HTTPURLResponse(std::nullopt, 200),
                                             foundation::bytesFromString(storeWire.body), std::nullopt)
                  .data,
              nlohmann::json({{"1", 1}}));
}

// A fixture's name is the path without its leading slash, with the other slashes turned into
// hyphens and ".json" added.
TEST_F(ServiceFormsTest, FixturesByPath) {
    EXPECT_EQ(services::fixtureName("/api/v1/quiz/fetch"), "api-v1-quiz-fetch.json");
    EXPECT_EQ(services::fixtureName("/quillomart/rest/store/module/112525"),
              "quillomart-rest-store-module-112525.json");
    EXPECT_EQ(services::fixtureName("/ISO1819001"), "ISO1819001.json");

    // Two names are requested and one has a fixture. The reply holds the one that was found and
    // leaves the other out, without failing the request.
    const auto request = configuration(configurationDevice("1"), "manage_configure,missing");
    const auto verdict = services::verify(config, request);
    ASSERT_EQ(verdict.status, 200);
    EXPECT_EQ(services::fixtureReply(config, request, verdict), nlohmann::json({{"manage_configure", "[]"}}));
    const ReceivedRequest unknown{"POST", "/api/v1/quiz/unknown", {}, ""};
    // A path without a fixture file gives nullopt, which keeps it apart from an empty reply.
    EXPECT_EQ(services::fixtureReply(config, unknown, services::Verdict{}), std::nullopt);
}

}  // namespace
