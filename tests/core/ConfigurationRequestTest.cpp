#include "core/ConfigurationRequest.h"

#include <mutex>

#include <gtest/gtest.h>

#include "core/DesUtils.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// The device information as Base64, compared character by character. A different key order or
// spacing in the JSON behind it would change this text and, with it, the signed query.
constexpr const char* kDevice =
    "ewogICJhaWQiOiAiMS4wLjAiLAogICJjaGFubmVsIjogIjIwMCIsCiAgImNvdW50cnkiOiAiVVNEIiwKICAiY3ZlcnNpb25fbnVtYmVy"
    "IjogMTAw"
    "LAogICJsYW5nIjogImVuIgp9";
// The same with the short version "1.0.0~~~?": standard Base64 with "+", "/" and "=" in it.
constexpr const char* kDeviceWithEveryMark =
    "ewogICJhaWQiOiAiMS4wLjB+fn4/"
    "IiwKICAiY2hhbm5lbCI6ICIyMDAiLAogICJjb3VudHJ5IjogIlVTRCIsCiAgImN2ZXJzaW9uX251bWJlciI6"
    "IDEwMCwKICAibGFuZyI6ICJlbiIKfQ==";

const std::vector<std::string> kNames = {"ent_config", "ads_configure", "manage_configure"};

// The mutex lets the callback fill this on another thread than the one that waits. "calls" is
// counted rather than flagged so that a repeated callback can be seen.
struct Outcome {
    std::mutex mutex;
    int calls = 0;
    int status = 0;
    std::optional<nlohmann::json> reply;
};

class ConfigurationRequestTest : public SignedServicesTest {
protected:
    std::shared_ptr<Outcome> send(const std::vector<std::string>& names) {
        auto outcome = std::make_shared<Outcome>();
        // The callback holds its own reference to the outcome, so a late reply still has somewhere
        // to write after the test has given up waiting.
        ConfigurationRequest::send(names, [outcome](int status, std::optional<nlohmann::json> reply) {
            std::lock_guard lock(outcome->mutex);
            ++outcome->calls;
            outcome->status = status;
            outcome->reply = std::move(reply);
        });
        waitFor([&] {
            std::lock_guard lock(outcome->mutex);
            return outcome->calls > 0;
        });
        return outcome;
    }
};

TEST_F(ConfigurationRequestTest, GoldenRequest) {
    EXPECT_EQ(ConfigurationRequest::configNames(kNames), "ent_config,ads_configure,manage_configure");
    EXPECT_EQ(ConfigurationRequest::configNames({}), "");
    EXPECT_EQ(ConfigurationRequest::deviceParameter(), kDevice);

    const auto request =
        ConfigurationRequest::make("https://config.test", kNames, ServiceSettings::keys(), 1767225600500);
    // The same query text is expected in the URL and in the signed text, with the parameters in
    // this order and the commas unescaped. The fixed timestamp keeps the token in the headers
    // reproducible.
    const std::string query = std::string(
                                  "app_key=abcdefghijklmnopqrstuvwxy&config_names=ent_config,ads_configure,"
                                  "manage_configure&device=") +
                              kDevice + "&timestamp=1767225600500";
    EXPECT_EQ(request.url, "https://config.test/api/v6/configurations?" + query);
    // Method, path and query each end with a line break. As this request has no body, nothing
    // follows the last one.
    EXPECT_EQ(request.signedText, "GET\n/api/v6/configurations\n" + query + "\n");
    EXPECT_EQ(request.body, std::nullopt);
    const NetWorkUtils::HeaderMap headers = {
        {"Content-Type", "application/json"},
        {"X-Auth-Token", "Jj_7-fYW8POgnO31WAIKriSPN-AEnlC4JB93zWAS1tE"},
    };
    EXPECT_EQ(request.headers, headers);
}

TEST_F(ConfigurationRequestTest, DeviceCountryIsTheCurrency) {
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.currencyCode = "CNY"; });
    EXPECT_EQ(ConfigurationRequest::deviceInfo()["country"], "CNY");
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.currencyCode.reset(); });
    EXPECT_EQ(ConfigurationRequest::deviceInfo()["country"], "unknown");
}

TEST_F(ConfigurationRequestTest, ReplyTable) {
    // The default key is the one decodeReply is given below, so a row passes a key of its own only
    // to produce a reply that cannot be deciphered.
    const auto cipher = [](const std::string& json, const char* key = "ReplyKey1234567890abcd") {
        return DesUtils::encodePadding5(foundation::bytesFromString(json), key);
    };
    const nlohmann::json groups = {{"ads_configure", "[]"}};
    // "success" says whether the reply counts as decoded at all, "dictionary" what it holds. An
    // array or a scalar is a success without a dictionary, because it is valid JSON but no object.
    struct Case {
        const char* name;
        int status;
        std::optional<Bytes> data;
        bool success;
        std::optional<nlohmann::json> dictionary;
    };
    // The server error row carries a body that would decode perfectly well; the status alone makes
    // it a failure.
    const Case cases[] = {
        {"object", 200, cipher(groups.dump()), true, groups},
        {"array", 200, cipher("[1]"), true, std::nullopt},
        {"scalar", 200, cipher("7"), true, std::nullopt},
        {"not JSON", 200, cipher("seven"), false, std::nullopt},
        {"other key", 200, cipher(groups.dump(), "OtherKey"), false, std::nullopt},
        {"Base64 instead of bytes", 200, foundation::bytesFromString("eyJhIjoxfQ=="), false, std::nullopt},
        {"no bytes", 200, std::nullopt, false, std::nullopt},
        {"server error", 500, cipher(groups.dump()), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reply = ConfigurationRequest::decodeReply(net::HTTPURLResponse(std::nullopt, c.status),
                                                             c.data, "ReplyKey1234567890abcd");
        ASSERT_EQ(reply.has_value(), c.success) << c.name;
        if (reply) {
            EXPECT_EQ(reply->dictionary, c.dictionary) << c.name;
        }
    }
}

TEST_F(ConfigurationRequestTest, GroupsAreVerifiedByTheServiceAndDecoded) {
    startStandIn();
    const auto outcome = send(kNames);
    EXPECT_EQ(outcome->status, 200);
    ASSERT_TRUE(outcome->reply);
    // Each group arrives as a text that contains JSON, not as nested JSON. That is why the ad
    // group has to be parsed a second time below.
    EXPECT_EQ(outcome->reply->at("manage_configure"), "[]");
    EXPECT_EQ(outcome->reply->at("ent_config"), "{}");
    // The ad group comes from its own fixture, as the text of its array.
    EXPECT_TRUE(nlohmann::json::parse(outcome->reply->at("ads_configure").get<std::string>()).is_array());
    EXPECT_EQ(outcome->reply->size(), 3u);
    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.verdict.configNames, kNames);
    EXPECT_EQ(exchange.verdict.device->at("country"), "USD");
}

TEST_F(ConfigurationRequestTest, UnescapedStandardBase64InTheQueryIsSignedAsSent) {
    // This version text is chosen for its encoding, which contains "+", "/" and "=", the marks
    // that URL escaping would alter.
    startStandIn(
        [](nlohmann::json& info, nlohmann::json&) { info["CFBundleShortVersionString"] = "1.0.0~~~?"; });
    EXPECT_EQ(ConfigurationRequest::deviceParameter(), kDeviceWithEveryMark);
    const auto outcome = send({"ads_configure"});
    EXPECT_EQ(outcome->status, 200);
    const auto exchange = standIn->exchanges().at(0);
    // Compares the parameter as it stood in the query, before any unescaping. Escaping it after
    // signing would make the sent text differ from the signed one.
    EXPECT_EQ(exchange.request.rawParameter("device"), kDeviceWithEveryMark);
    EXPECT_EQ(exchange.verdict.device->at("aid"), "1.0.0~~~?");
}

TEST_F(ConfigurationRequestTest, FailedAttemptsAreSentAgainUpToFiveInAll) {
    startStandIn();
    // The first four attempts get a 500 and the fifth reaches the normal answer, which makes five
    // exchanges and one successful outcome.
    standIn->script("/api/v6/configurations", {.status = 500, .rawBody = "busy", .times = 4});
    auto outcome = send({"ads_configure"});
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(standIn->exchangeCount("/api/v6/configurations"), 5u);

    // Resets the count, so that the five exchanges expected below belong to the second run alone.
    standIn->clearExchanges();
    // Without "times" the failure does not run out. The client gives up after the fifth attempt
    // and reports the last status once, with no reply.
    standIn->script("/api/v6/configurations", {.status = 500, .rawBody = "busy"});
    outcome = send({"ads_configure"});
    EXPECT_EQ(outcome->status, 500);
    EXPECT_EQ(outcome->reply, std::nullopt);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(standIn->exchangeCount("/api/v6/configurations"), 5u);
}

TEST_F(ConfigurationRequestTest, ReplyThatDoesNotDecipherIsRetriedLikeAFailure) {
    startStandIn();
    // The status is 200, but the body cannot be deciphered. It is served once, so the second
    // attempt succeeds and two exchanges are recorded.
    standIn->script("/api/v6/configurations", {.status = 200, .rawBody = "not des", .times = 1});
    const auto outcome = send({"ads_configure"});
    EXPECT_EQ(outcome->status, 200);
    EXPECT_EQ(standIn->exchangeCount("/api/v6/configurations"), 2u);
}

}  // namespace
