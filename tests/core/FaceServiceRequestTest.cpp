/*
 * Checks how a face service request is built, signed, sent and judged. The tests that call make
 * pass a fixed time and compare the exact text of the request, so a change in key order or
 * encoding shows up. The tests that call send go through the local service set up by startStandIn,
 * which judges the signature itself and records the exchange for the test to inspect.
 */
#include "core/FaceServiceRequest.h"

#include <mutex>

#include <gtest/gtest.h>

#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// This text belongs to the device facts and credentials that the fixture supplies; changing a key
// or value in deviceInfo changes it too.
constexpr const char* kDeviceField =
    "rGeX1Yy0O-2raU_3Q-DD19yXAuYa1vpxiybQ68G92ifK82PJrKeOyf0V_v69QuRj-"
    "GTbvRXr9eroW8oisXOXZjGKDDaAK8VkZVwbR6ew1pxi2Px4"
    "ED-hjajcwS5q4mp39mxEWzgd23Re6cD86XDOrBLKn2KQyify-iQYNWMs5usqfwr_rD2q88IV2QwZzPjc-84ks4kScrAg2ET_IBqdeA";

// nlohmann::json keeps object keys sorted, so this dumps with age before image_url. Both the
// signed text and the body depend on that order.
const nlohmann::json kBody = {{"image_url", "https://img.test/a.jpg"}, {"age", 55}};

class FaceServiceRequestTest : public SignedServicesTest {};

TEST_F(FaceServiceRequestTest, GoldenRequest) {
    const auto credentials = FaceServiceRequest::Credentials::fromSettings();
    EXPECT_EQ(FaceServiceRequest::deviceInfo().dump(),
              R"({"device_id":"00000000-0000-0000-0000-000000000000","net_type":"Wifi",)"
              R"("phone_model":"iPhone 11 Pro","pkgname":"1234567890","type":2,"version_number":100})");
    const std::string device = FaceServiceRequest::deviceParameter(credentials);
    EXPECT_EQ(device, kDeviceField);
    // Without these characters the value can stand in the query as it is, so the URL and the
    // signed text carry the same query string.
    EXPECT_EQ(device.find_first_of("=+/"), std::string::npos);

    const auto request = FaceServiceRequest::make("https://face.test", "/api/public/v1/graphics/face_aging",
                                                  kBody, credentials, 1767225600);
    const std::string query =
        std::string("api_key=AbCdEfGhIjKlMnOpQrSt&device=") + kDeviceField + "&timestamp=1767225600";
    EXPECT_EQ(request.url, "https://face.test/api/public/v1/graphics/face_aging?" + query);
    // Four parts joined by newlines: method, path, query and body. The signature covers the body
    // text, so the body that is sent has to match the signed one byte for byte.
    EXPECT_EQ(request.signedText, "POST\n/api/public/v1/graphics/face_aging\n" + query +
                                      "\n{\"age\":55,\"image_url\":\"https://img.test/a.jpg\"}");
    EXPECT_EQ(request.body, R"({"age":55,"image_url":"https://img.test/a.jpg"})");
    const NetWorkUtils::HeaderMap headers = {
        {"Content-Type", "application/json"},
        {"X-Signature", "FyvfBbSy1rp7rrL65MbFmM0Mc-dJ4GlfzuDShUnVt8k"},
        {"X-Crypto", "des"},
    };
    EXPECT_EQ(request.headers, headers);
}

TEST_F(FaceServiceRequestTest, BodyThatIsNotAnObjectIsNotSent) {
    const auto request = FaceServiceRequest::make("https://face.test", "/p", nlohmann::json::array(),
                                                  FaceServiceRequest::Credentials::fromSettings(), 1);
    // An array leaves no body to send, while the signed text keeps the newline that separates the
    // query from the now empty body part.
    EXPECT_EQ(request.body, std::nullopt);
    EXPECT_TRUE(request.signedText.ends_with("&timestamp=1\n"));
}

TEST_F(FaceServiceRequestTest, ReplyJudgement) {
    struct Case {
        nlohmann::json reply;
        std::optional<nlohmann::json> data;
        std::optional<std::int64_t> errorCode;
    };
    // Only an object under data and a number under error_code count. The text "1001" is not
    // converted, and a reply with neither gives an outcome with both members empty.
    const Case cases[] = {
        {{{"data", {{"result_url", "https://r.test/1.jpg"}}}},
         nlohmann::json{{"result_url", "https://r.test/1.jpg"}},
         std::nullopt},
        {{{"error_code", 1001}, {"error_msg", "no face"}}, std::nullopt, 1001},
        {{{"error_code", "1001"}}, std::nullopt, std::nullopt},
        {{{"data", "text"}}, std::nullopt, std::nullopt},
        {nlohmann::json::object(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto outcome = FaceServiceRequest::judge(c.reply);
        EXPECT_EQ(outcome.data, c.data) << c.reply.dump();
        EXPECT_EQ(outcome.errorCode, c.errorCode) << c.reply.dump();
    }
}

TEST_F(FaceServiceRequestTest, AgeingRequestIsVerifiedByTheServiceAndDecoded) {
    startStandIn();
    // The callback captures these locals by reference, so the test has to wait for done before it
    // returns. Writing and polling under the same mutex makes the finished reply visible to this
    // thread.
    std::mutex mutex;
    bool done = false;
    nlohmann::json reply;
    FaceServiceRequest::send("/api/public/v1/graphics/face_aging", kBody,
                             [&](const nlohmann::json& dictionary, std::optional<RequestError>) {
                                 std::lock_guard lock(mutex);
                                 reply = dictionary;
                                 done = true;
                             });
    waitFor([&] {
        std::lock_guard lock(mutex);
        return done;
    });
    const auto outcome = FaceServiceRequest::judge(reply);
    ASSERT_TRUE(outcome.data) << reply.dump();
    EXPECT_TRUE((*outcome.data)["result_url"].is_string());

    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.verdict.form, services::Form::FaceService);
    EXPECT_EQ(exchange.verdict.device->at("phone_model"), testsupport::kPinnedModel);
    // send is given no time, so the match with the timestamp of the golden request rests on the
    // fixture fixing the clock.
    EXPECT_EQ(exchange.request.rawParameter("timestamp"), "1767225600");
    EXPECT_EQ(exchange.verdict.bodyJSON, kBody);
}

TEST_F(FaceServiceRequestTest, ServiceRefusesAnotherApiSecret) {
    // The changed setting makes the app sign with a value that the service does not share. send
    // still has to call back after the 401, because the wait below ends on done.
    startStandIn([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["keys"]["faceService"]["apiSecret"] = "another-secret-of-24-ch";
    });
    bool done = false;
    std::mutex mutex;
    FaceServiceRequest::send("/api/public/v1/graphics/portrait_zeroshot_baby", kBody,
                             [&](const nlohmann::json&, std::optional<RequestError>) {
                                 std::lock_guard lock(mutex);
                                 done = true;
                             });
    waitFor([&] {
        std::lock_guard lock(mutex);
        return done;
    });
    EXPECT_EQ(standIn->exchanges().at(0).status, 401);
    EXPECT_EQ(standIn->exchanges().at(0).verdict.reason, "wrong signature");
}

}  // namespace
