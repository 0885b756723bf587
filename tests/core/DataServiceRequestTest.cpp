#include "core/DataServiceRequest.h"

#include <mutex>

#include <gtest/gtest.h>

#include "core/Base64Utils.h"
#include "core/DesUtils.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

constexpr const char* kBodyJSON =
    R"({"phead":{"country":"US","cversion":100,"idfa":"00000000-0000-0000-0000-000000000000","lang":"en",)"
    R"("model":"iPhone 11 Pro","net":"Wifi","pkgName":"1234567890","platform":"IOS","system":"17.0",)"
    R"("udid":"5D41402A-BC4B-4A76-B971-9D911017C592"}})";
constexpr const char* kWireBody =
    "1GDT0c8TsvoNpZA_-9cwOkR6rDV7vwmPYFnY_7BkCzw4hWrhHqC8LBzkX8VzovlLAKHY1AuaxMN6xRmLXmFkQS9_"
    "E1sDa16rAKHY1AuaxMOQrfZy"
    "HbeWXEPDwmPAqYS0Krd-d7KfKU4MhzY9zXkCUX8BDaBfs90pbW1akP4s4lpBsMWXf6w2zVQkJnJ2oc_"
    "fUOmnFsri5rC18UFS32EJmEmUdIIL3AnS"
    "5T2KcgX152VzY8mMv3zk9DObZS4CAj6EUSWiQ5Nol6kt1kz8jENy_XcVZHLesddJVwjBQEGHPMQ0lb6jkL6GYxBnxx-C2T8s";

std::string enciphered(const std::string& json, const char* key = "DATAKEY1") {
    return Base64Utils::encode(*DesUtils::encodePadding5(foundation::bytesFromString(json), key));
}

class DataServiceRequestTest : public SignedServicesTest {};

TEST_F(DataServiceRequestTest, GoldenRequest) {
    const auto body = DataServiceRequest::body();
    EXPECT_EQ(body.dump(), kBodyJSON);
    const auto request =
        DataServiceRequest::make("https://data.test", body, ServiceSettings::keys(), 1767225600500);
    EXPECT_EQ(request.url, "https://data.test/ISO1819001?requestTime=1767225600500");
    EXPECT_EQ(request.signedText, std::string("POST\n/ISO1819001\nrequestTime=1767225600500\n") + kBodyJSON);
    EXPECT_EQ(request.body, kWireBody);
    const NetWorkUtils::HeaderMap headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", "6udbrc64zgxhepCJP3_DuEaGVhNkmgGOhOelrHAz9OE"},
    };
    EXPECT_EQ(request.headers, headers);
}

TEST_F(DataServiceRequestTest, BodyThatIsNotAnObjectIsSentEmpty) {
    const auto request =
        DataServiceRequest::make("https://data.test", nlohmann::json::array({1}), ServiceSettings::keys(), 5);
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.signedText, "POST\n/ISO1819001\nrequestTime=5\n");
}

TEST_F(DataServiceRequestTest, LocaleWithoutCountryIsSentAsUnkown) {
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.regionCode.reset(); });
    EXPECT_EQ(DataServiceRequest::body()["phead"]["country"], "unkown");
}

TEST_F(DataServiceRequestTest, ReplyTable) {
    using Outcome = DataServiceRequest::Reply::Outcome;
    const auto wire = [](const std::string& text) {
        return std::optional<Bytes>(foundation::bytesFromString(text));
    };
    struct Case {
        const char* name;
        std::optional<Bytes> data;
        Outcome outcome;
        std::optional<nlohmann::json> dictionary;
    };
    const nlohmann::json white = {{"errorCode", 0}, {"data", 2}};
    const Case cases[] = {
        {"standard Base64", wire(enciphered(white.dump())), Outcome::Dictionary, white},
        {"in double quotes", wire("\"" + enciphered(white.dump()) + "\""), Outcome::Dictionary, white},
        {"array", wire(enciphered("[2]")), Outcome::NotDictionary, std::nullopt},
        {"number", wire(enciphered("2")), Outcome::NotDictionary, std::nullopt},
        {"not JSON", wire(enciphered("two")), Outcome::NotJSON, std::nullopt},
        {"other key", wire(enciphered(white.dump(), "OTHERKEY")), Outcome::NotJSON, std::nullopt},
        {"not Base64, not cipher", wire("plain text!"), Outcome::NotJSON, std::nullopt},
        {"not UTF-8", Bytes{0xC3, 0x28}, Outcome::NoText, std::nullopt},
        {"no bytes", std::nullopt, Outcome::NoText, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reply = DataServiceRequest::decodeReply(c.data, "DATAKEY1");
        EXPECT_EQ(reply.outcome, c.outcome) << c.name;
        EXPECT_EQ(reply.dictionary, c.dictionary) << c.name;
    }
    EXPECT_EQ(DataServiceRequest::decodeReply(wire(enciphered("two")), "DATAKEY1").plaintext, "two");
}

TEST_F(DataServiceRequestTest, ClassificationIsVerifiedByTheServiceAndDecoded) {
    startStandIn();
    std::mutex mutex;
    bool done = false;
    int status = 0;
    std::optional<Bytes> data;
    DataServiceRequest::send(
        DataServiceRequest::body(),
        [&](const net::HTTPURLResponse& response, std::optional<Bytes> bytes, std::optional<RequestError>) {
            std::lock_guard lock(mutex);
            status = response.statusCode();
            data = std::move(bytes);
            done = true;
        });
    waitFor([&] {
        std::lock_guard lock(mutex);
        return done;
    });
    EXPECT_EQ(status, 200);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->front(), '"');
    const auto reply = DataServiceRequest::decodeReply(data, ServiceSettings::keys().dataBodyKey);
    ASSERT_EQ(reply.outcome, DataServiceRequest::Reply::Outcome::Dictionary);
    EXPECT_EQ((*reply.dictionary)["data"], 2);

    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.request.rawQuery(), "requestTime=1767225600500");
    EXPECT_EQ(exchange.verdict.bodyJSON->at("phead").at("udid"), testsupport::kPinnedUUID);
}

}  // namespace
