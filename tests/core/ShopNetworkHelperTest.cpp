/*
 * Checks how a store request is built, signed, sent and decoded. The early tests need no service:
 * they compare the signed text, the finished request and the decoded replies with fixed values.
 * The later ones call startStandIn() first, so that a service judges the signature and records
 * each exchange. Their results come back through a completion that fills a shared Outcome, which
 * the test polls until it is marked done. The last test swaps the configured host and expects the
 * completion before request() returns.
 */
#include "core/ShopNetworkHelper.h"

#include <mutex>

#include <gtest/gtest.h>

#include "core/ShopModuleNetworkHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// The adjacent literals join into one string, so the line breaks add no characters. The tests use
// it unescaped, both in the path and in the signed text.
constexpr const char* kPhead =
    "ewogICJhaWQiOiAiNUQ0MTQwMkEtQkM0Qi00QTc2LUI5NzEtOUQ5MTEwMTdDNTkyIiwKICAiY2hhbm5lbCI6IDIwMCwKICAiY2lkIjog"
    "ODMs"
    "CiAgImN2ZXJzaW9uIjogMTAwLAogICJjdmVyc2lvbm5hbWUiOiAiMS4wLjAiLAogICJlbnRyYW5jZUlkIjogMSwKICAiZ2FkaWQiOiAi"
    "aW9z"
    "IiwKICAiaGFzbWFya2V0IjogMSwKICAibGFuZyI6ICJlbiIsCiAgImxvY2FsIjogImVuIiwKICAib2ZmaWNpYWwiOiAwLAogICJwbmFt"
    "ZSI6"
    "ICIxMjM0NTY3ODkwIiwKICAicHZlcnNpb24iOiAxCn0=";

// Filled by a completion that may run on another thread than the test, hence the mutex. A null
// data or message means that the completion passed none, which the tests keep apart from an empty
// value.
struct Outcome {
    std::mutex mutex;
    bool done = false;
    int status = 0;
    std::optional<nlohmann::json> data;
    std::optional<std::string> message;
};

// Adapts an Outcome to the completion signature. The lambda holds its own shared_ptr, so a reply
// that arrives after the test has returned still writes to a live object.
ShopNetworkHelper::Completion into(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](int status, std::optional<nlohmann::json> data, std::optional<std::string> message) {
        std::lock_guard lock(outcome->mutex);
        outcome->status = status;
        outcome->data = std::move(data);
        outcome->message = std::move(message);
        // Set under the same lock as the values, so a poller that sees done also sees the status,
        // data and message that belong to it.
        outcome->done = true;
    };
}

class ShopNetworkHelperTest : public SignedServicesTest {
protected:
    // Turns the asynchronous request into a blocking call. The helper is a local that lives until
    // the wait is over, and callers then read the fields without locking, relying on the
    // completion having finished its writes.
    std::shared_ptr<Outcome> send(const std::string& path) {
        auto outcome = std::make_shared<Outcome>();
        ShopNetworkHelper helper;
        helper.request(path, into(outcome));
        // Each poll takes the lock that the completion takes, so reading done never races with
        // setting it.
        waitFor([&] {
            std::lock_guard lock(outcome->mutex);
            return outcome->done;
        });
        return outcome;
    }
};

// Pins the entire request to literals, from the device parameter through the path and signed text
// to the header. A change in any one of them shows up here.
TEST_F(ShopNetworkHelperTest, GoldenRequest) {
    EXPECT_EQ(ShopNetworkHelper::deviceInfoParameter(), kPhead);
    const std::string path =
        std::string("/quillomart/rest/store/module/112525?phead=") + kPhead + "&pageId=0";
    EXPECT_EQ(ShopModuleNetworkHelper("112525").path(), path);

    ShopNetworkHelper helper;
    // The signed text puts method, path and query on lines of their own and drops the question
    // mark. A GET has no body, so the text ends with the newline after the query.
    EXPECT_EQ(helper.signedText(path),
              std::string("GET\n/quillomart/rest/store/module/112525\nphead=") + kPhead + "&pageId=0\n");
    // The first argument is the address to send to, the second the path to sign. The host
    // therefore takes no part in the signature.
    const auto request = helper.makeRequest("https://store.test" + path, path);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url().absoluteString(), "https://store.test" + path);
    EXPECT_EQ(request->httpMethod(), "GET");
    EXPECT_DOUBLE_EQ(request->timeoutInterval(), 10.0);
    EXPECT_EQ(request->cachePolicy(), net::URLRequestCachePolicy::UseProtocolCachePolicy);
    EXPECT_FALSE(request->httpBody());
    // Comparing the whole map also proves that no other header is set on a GET.
    EXPECT_EQ(request->allHTTPHeaderFields(),
              net::HTTPHeaders({{"X-Signature", "30d82c2ddf13f34e78b6fa0e9770c613"}}));
    // The signature is left in the helper's own header map as well as in the request.
    EXPECT_EQ(helper.httpHeads.at("X-Signature"), "30d82c2ddf13f34e78b6fa0e9770c613");
}

TEST_F(ShopNetworkHelperTest, DeviceDescriptionInTheStoresLanguageSpelling) {
    struct Case {
        const char* preferred;
        const char* lang;
        const char* local;
    };
    // The two fields spell one language differently: zh-Hant-TW gives zh_TW for lang but zh-TW for
    // local, and es-ES gives es_es but es. Korean carries no region in either, and Italian falls
    // back to en in both.
    const Case cases[] = {
        {"zh-Hant-TW", "zh_TW", "zh-TW"}, {"es-ES", "es_es", "es"}, {"pt-BR", "pt_br", "pt"},
        {"th-TH", "th_th", "th"},         {"ko-KR", "ko", "ko"},    {"it-IT", "en", "en"},
    };
    for (const auto& c : cases) {
        // The device description is built anew for each case, after the languages have been
        // replaced.
        foundation::DeviceInfo::current().setPreferredLanguages({c.preferred});
        const auto device = ShopNetworkHelper::deviceInfo();
        EXPECT_EQ(device["lang"], c.lang) << c.preferred;
        EXPECT_EQ(device["local"], c.local) << c.preferred;
    }
}

// The body is parsed and written again with sorted keys and two-space indents for signing, while
// the request carries the original bytes. Here the signed text starts with "a" although the body
// sent starts with "b".
TEST_F(ShopNetworkHelperTest, ABodyIsSignedAsItsPrettyJSON) {
    ShopNetworkHelper helper(foundation::bytesFromString(R"({"b":1,"a":"x"})"), HttpMethod::POST);
    EXPECT_EQ(helper.signedText("/m?q=1"), "POST\n/m\nq=1\n{\n  \"a\": \"x\",\n  \"b\": 1\n}");
    const auto request = helper.makeRequest("https://store.test/m?q=1", "/m?q=1");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->httpMethod(), "POST");
    EXPECT_EQ(request->httpBody(), foundation::bytesFromString(R"({"b":1,"a":"x"})"));
}

TEST_F(ShopNetworkHelperTest, ReplyTable) {
    struct Case {
        const char* name;
        int status;
        // Absent and empty differ: no bytes at all gives "data = nil", while zero bytes give
        // "parse error".
        std::optional<std::string> body;
        std::optional<RequestError> error;
        int expectedStatus;
        std::optional<nlohmann::json> data;
        std::optional<std::string> message;
    };
    const net::Error timedOut(net::ErrorCode::timedOut);
    // A status of 500 passes through without its body being read, whereas a 200 reply that cannot
    // be used becomes -200. Success needs errorCode to be exactly the text SUCCESS: the lower-case
    // form counts as a service error, and the number 0 as a parse error.
    const Case cases[] = {
        {"transport failure", -200, std::nullopt, RequestError(timedOut), -200, std::nullopt,
         timedOut.message()},
        {"server error", 500, "oops", std::nullopt, 500, std::nullopt, std::nullopt},
        {"no bytes", 200, std::nullopt, std::nullopt, -200, std::nullopt, "data = nil"},
        {"success", 200, R"({"errorResult":{"errorCode":"SUCCESS"},"data":{"1":{}}})", std::nullopt, 200,
         nlohmann::json{{"1", nlohmann::json::object()}}, std::nullopt},
        {"success without data", 200, R"({"errorResult":{"errorCode":"SUCCESS"}})", std::nullopt, 200,
         std::nullopt, std::nullopt},
        {"service error", 200, R"({"errorResult":{"errorCode":"FAIL","errorMsg":"m"}})", std::nullopt, -200,
         std::nullopt, "m"},
        {"service error without message", 200, R"({"errorResult":{"errorCode":"FAIL"}})", std::nullopt, -200,
         std::nullopt, std::nullopt},
        {"lower-case success", 200, R"({"errorResult":{"errorCode":"success"}})", std::nullopt, -200,
         std::nullopt, std::nullopt},
        {"not JSON", 200, "<html>", std::nullopt, -200, std::nullopt, "parse error"},
        {"empty body", 200, "", std::nullopt, -200, std::nullopt, "parse error"},
        {"no errorResult", 200, R"({"data":{}})", std::nullopt, -200, std::nullopt, "parse error"},
        {"errorCode not text", 200, R"({"errorResult":{"errorCode":0}})", std::nullopt, -200, std::nullopt,
         "parse error"},
        {"array", 200, "[]", std::nullopt, -200, std::nullopt, "parse error"},
    };
    for (const auto& c : cases) {
        std::optional<Bytes> data;
        // Converted only when present, so that the "no bytes" row reaches decodeReply as a null
        // optional.
        if (c.body) {
            data = foundation::bytesFromString(*c.body);
        }
        const auto reply =
            ShopNetworkHelper::decodeReply(net::HTTPURLResponse(std::nullopt, c.status), data, c.error);
        EXPECT_EQ(reply.status, c.expectedStatus) << c.name;
        EXPECT_EQ(reply.data, c.data) << c.name;
        EXPECT_EQ(reply.message, c.message) << c.name;
    }
}

TEST_F(ShopNetworkHelperTest, ModuleRequestIsVerifiedByTheServiceAndDecoded) {
    startStandIn();
    const auto outcome = send(ShopModuleNetworkHelper("112525").path());
    EXPECT_EQ(outcome->status, 200);
    ASSERT_TRUE(outcome->data);
    EXPECT_TRUE(outcome->data->contains("112589"));
    EXPECT_EQ(outcome->message, std::nullopt);

    const auto exchanges = standIn->exchanges();
    // One exchange means that the request was sent once, with no retry.
    ASSERT_EQ(exchanges.size(), 1u);
    // The verdict is the service's own judgement of what it received, so it checks the signature
    // independently of the decoded reply.
    EXPECT_EQ(exchanges[0].verdict.status, 200) << exchanges[0].verdict.reason;
    EXPECT_EQ(exchanges[0].verdict.device->at("aid"), testsupport::kPinnedUUID);
}

TEST_F(ShopNetworkHelperTest, UnknownModuleComesBackAsTheServicesMessage) {
    startStandIn();
    const auto outcome = send(ShopModuleNetworkHelper("999999").path());
    EXPECT_EQ(outcome->status, -200);
    EXPECT_EQ(outcome->message, "no such module");
}

TEST_F(ShopNetworkHelperTest, WrongSignatureIsRefused) {
    startStandIn();
    // Signed over one query and sent with another: the service signs the query it received.
    auto outcome = std::make_shared<Outcome>();
    ShopNetworkHelper helper;
    const std::string path = ShopModuleNetworkHelper("112525").path();
    auto request = helper.makeRequest(standIn->baseURL() + path + "&x=1", path);
    ASSERT_TRUE(request);
    // request() takes a single path to sign and send, so the mismatch has to be made with
    // makeRequest() and sent directly, with the reply decoded by hand.
    NetWorkUtils::send(*request, [outcome](const net::HTTPURLResponse& response, std::optional<Bytes> data,
                                           std::optional<RequestError> error) {
        const auto reply = ShopNetworkHelper::decodeReply(response, data, error);
        into(outcome)(reply.status, reply.data, reply.message);
    });
    waitFor([&] {
        std::lock_guard lock(outcome->mutex);
        return outcome->done;
    });
    // The 401 keeps its HTTP status, as the 500 in the reply table does, and is not turned into
    // -200.
    EXPECT_EQ(outcome->status, 401);
    EXPECT_EQ(standIn->exchanges().at(0).verdict.reason, "wrong signature");
}

TEST_F(ShopNetworkHelperTest, UnparsableHostFailsAtOnceWithoutTraffic) {
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["hosts"]["overseas"]["storeModule"] = "not a url";
    });
    auto outcome = std::make_shared<Outcome>();
    ShopNetworkHelper helper;
    helper.request("/quillomart/rest/store/module/1", into(outcome));
    // Read without waiting or locking: the completion has to have run inside request().
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->status, 0);
    // The apostrophe is the typographic one, and the comparison is exact.
    EXPECT_EQ(outcome->message, "The operation couldn’t be completed. (NetworkError error 0.)");
}

}  // namespace
