/*
 * Checks how services::verify judges two kinds of attribution request, an enciphered and signed
 * POST and a GET with its key in the query, and how encodeReply writes the answer to the first.
 * Requests are built from the same StandInConfig that verify reads, using the core Base64, DES and
 * HMAC helpers. Each test runs a table of requests and expects the form to be recognised even when
 * the request is refused, so that only the status differs.
 */
#include <gtest/gtest.h>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "core/HMacUtils.h"
#include "platform/foundation/Base64.h"
#include "tests/support/TestEnvironment.h"
#include "tools/services/ServiceForms.h"

namespace {

using services::Form;
using services::ReceivedRequest;
using services::StandInConfig;

// The three attribution values are set by position, so their order must follow the members of the
// struct. The tables below repeat the product key, developer key and store identifier as literals,
// which must match these.
StandInConfig attributionConfig() {
    StandInConfig config;
    config.attribution = {"DOMKEY01", "PRODKEYPRODKEYPRODKEY012", "devkey22devkey22devkey"};
    config.keys.dataSigningKey = "ACCESSKEYACCESSKEYACCESSKEY01234";
    config.storeIdentifier = "6447251180";
    return config;
}

// The domestic attribution request written out by hand: Base64 DES body, URL-safe HMAC signature.
ReceivedRequest domestic(const StandInConfig& config,
                         const std::string& plain,
                         const std::string& accessKey) {
    // The path and query are repeated in the signed text below. If one changes without the other,
    // the correctly signed case turns into a 401.
    const std::string target = "/ISO1818002?requesttime=1767225600000";
    const std::string body = Base64Utils::encode(
        *DesUtils::encodePadding5(foundation::bytesFromString(plain), config.attribution.domesticDesKey));
    // The signature covers method, path, query and the plain JSON, joined by newlines, and not the
    // enciphered body that is sent.
    std::string signature = Base64Utils::encode(
        HMacUtils::hmacSHA256Encrypt("POST\n/ISO1818002\nrequesttime=1767225600000\n" + plain, accessKey));
    // Moves the standard alphabet to the URL-safe one, after which the padding is dropped:
    // "ab+/cQ==" becomes "ab-_cQ".
    for (auto& c : signature) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    std::erase(signature, '=');
    return {"POST", target, {{"X-signature", signature}, {"content-Type", "application/json"}}, body};
}

TEST(AttributionForms, TheDomesticServiceChecksItsSignatureAndProductKey) {
    const auto config = attributionConfig();
    const std::string good = R"({"phead":{"udid":"U"},"prodKey":"PRODKEYPRODKEYPRODKEY012"})";
    struct Case {
        ReceivedRequest request;
        int status;
    };
    // The second case fails on its signature; the third is signed correctly but names another
    // product key, and both give 401. The fourth passes both checks and lacks phead, so it gives
    // 400. The last has a body that is not Base64 and gets 400, although its signature is wrong
    // too.
    const Case cases[] = {
        {domestic(config, good, config.keys.dataSigningKey), 200},
        {domestic(config, good, "another key"), 401},
        {domestic(config, R"({"phead":{"udid":"U"},"prodKey":"other"})", config.keys.dataSigningKey), 401},
        {domestic(config, R"({"prodKey":"PRODKEYPRODKEYPRODKEY012"})", config.keys.dataSigningKey), 400},
        {{"POST",
          "/ISO1818002?requesttime=1",
          {{"X-signature", "x"}, {"content-Type", "application/json"}},
          "%%"},
         400},
    };
    for (const auto& c : cases) {
        const auto verdict = services::verify(config, c.request);
        EXPECT_EQ(verdict.form, Form::DomesticAttribution);
        EXPECT_EQ(verdict.status, c.status) << verdict.reason;
    }
    const auto ok = services::verify(config, cases[0].request);
    EXPECT_EQ(ok.device, (nlohmann::json{{"udid", "U"}}));

    // Replies are URL-safe Base64 of DES, without padding.
    const auto reply = services::encodeReply(config, Form::DomesticAttribution, {{"status", 1}});
    // The quote is in the list because the body must be bare text, not a JSON string.
    EXPECT_EQ(reply.body.find_first_of("+/=\""), std::string::npos);
    const auto cipher = foundation::base64Decode(reply.body, foundation::Base64Alphabet::UrlSafe);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(
        foundation::stringFromBytes(*DesUtils::decodePadding5(*cipher, config.attribution.domesticDesKey)),
        R"({"status":1})");
}

TEST(AttributionForms, TheInstallDataEndpointChecksTheDeveloperKey) {
    const auto config = attributionConfig();
    // With accept set to false the request carries no headers at all.
    const auto get = [](const std::string& target, bool accept = true) {
        ReceivedRequest request{"GET", target, {}, ""};
        if (accept) {
            request.headers.emplace_back("accept", "application/json");
        }
        return request;
    };
    struct Case {
        ReceivedRequest request;
        int status;
    };
    // A wrong key gives 401, a missing device_id or accept header 400, and an app id other than
    // the configured store identifier 404.
    const Case cases[] = {
        {get("/install_data/v4.0/id6447251180?devkey=devkey22devkey22devkey&device_id=1-2"), 200},
        {get("/install_data/v4.0/id6447251180?devkey=wrong&device_id=1-2"), 401},
        {get("/install_data/v4.0/id6447251180?devkey=devkey22devkey22devkey"), 400},
        {get("/install_data/v4.0/id6447251180?devkey=devkey22devkey22devkey&device_id=1", false), 400},
        {get("/install_data/v4.0/id1111111111?devkey=devkey22devkey22devkey&device_id=1"), 404},
    };
    for (const auto& c : cases) {
        const auto verdict = services::verify(config, c.request);
        EXPECT_EQ(verdict.form, Form::InstallData) << c.request.target;
        EXPECT_EQ(verdict.status, c.status) << c.request.target << " " << verdict.reason;
    }
    // The leading slash goes, the other slashes become hyphens and .json is added.
    EXPECT_EQ(services::fixtureName("/install_data/v4.0/id6447251180"),
              "install_data-v4.0-id6447251180.json");
}

}  // namespace
