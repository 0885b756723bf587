#include "core/ConfigurationkHelper.h"

#include <mutex>

#include <gtest/gtest.h>

#include "core/ConfigurationRequest.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

class RecordingReceiver final : public ConfigResponseReceiver {
public:
    void onConfigResponse(int status, std::optional<nlohmann::json> reply, double startMillis) override {
        std::lock_guard lock(mutex);
        ++calls;
        lastStatus = status;
        lastReply = std::move(reply);
        lastStart = startMillis;
    }
    int count() {
        std::lock_guard lock(mutex);
        return calls;
    }

    std::mutex mutex;
    int calls = 0;
    int lastStatus = 0;
    std::optional<nlohmann::json> lastReply;
    double lastStart = 0;
};

class ConfigurationkHelperTest : public SignedServicesTest {};

TEST_F(ConfigurationkHelperTest, GroupParsers) {
    const nlohmann::json reply = {
        {"empty", "[]"}, {"array", "[{\"a\":1}]"}, {"object", "{\"b\":true}"}, {"number", 7},
        {"scalar", "7"}, {"broken", "[1,"},        {"padded", " [2] "},
    };
    struct Case {
        const char* name;
        std::optional<nlohmann::json> array;
        std::optional<nlohmann::json> object;
    };
    const Case cases[] = {
        {"empty", nlohmann::json::array(), std::nullopt},
        {"array", nlohmann::json::parse(R"([{"a":1}])"), std::nullopt},
        {"object", std::nullopt, nlohmann::json{{"b", true}}},
        {"number", std::nullopt, std::nullopt},
        {"scalar", std::nullopt, std::nullopt},
        {"broken", std::nullopt, std::nullopt},
        {"padded", nlohmann::json::array({2}), std::nullopt},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigurationkHelper::parseJSONArray(reply, c.name), c.array) << c.name;
        EXPECT_EQ(ConfigurationkHelper::parseJSONObject(reply, c.name), c.object) << c.name;
    }
    EXPECT_EQ(ConfigurationkHelper::parseJSONArray(std::nullopt, "empty"), std::nullopt);
    EXPECT_EQ(ConfigurationkHelper::parseJSONArray(nlohmann::json::array({"[]"}), "empty"), std::nullopt);
}

TEST_F(ConfigurationkHelperTest, SignatureIsTheTokenTheRequestCarries) {
    const auto request = ConfigurationRequest::make("https://config.test", {"ent_config"},
                                                    ServiceSettings::keys(), 1767225600500);
    EXPECT_EQ(ConfigurationkHelper::signature(request.signedText), request.headers.at("X-Auth-Token"));
    EXPECT_EQ(ConfigurationkHelper::deviceParameter(), ConfigurationRequest::deviceParameter());
}

TEST_F(ConfigurationkHelperTest, OutcomeReachesTheQueueOnceWithItsStartTime) {
    startStandIn();
    auto receiver = std::make_shared<RecordingReceiver>();
    ConfigurationkHelper helper;
    helper.requestConfigs({"manage_configure", "ads_configure"}, receiver, 1234.5);
    waitFor([&] { return receiver->count() > 0; });
    EXPECT_EQ(receiver->lastStatus, 200);
    EXPECT_EQ(receiver->lastStart, 1234.5);
    ASSERT_TRUE(receiver->lastReply);
    EXPECT_TRUE(receiver->lastReply->contains("manage_configure"));
    EXPECT_EQ(standIn->exchanges().at(0).verdict.configNames,
              (std::vector<std::string>{"manage_configure", "ads_configure"}));

    standIn->clearExchanges();
    standIn->script("/api/v6/configurations", {.status = 503, .json = std::nullopt, .rawBody = "down"});
    helper.requestConfigs({"ads_configure"}, receiver, 99);
    waitFor([&] { return receiver->count() > 1; });
    EXPECT_EQ(receiver->lastStatus, 503);
    EXPECT_EQ(receiver->lastReply, std::nullopt);
    EXPECT_EQ(standIn->exchangeCount("/api/v6/configurations"), 5u);
    EXPECT_EQ(receiver->count(), 2);
}

TEST_F(ConfigurationkHelperTest, AGoneQueueHearsNothing) {
    startStandIn();
    auto receiver = std::make_shared<RecordingReceiver>();
    std::weak_ptr<RecordingReceiver> weak = receiver;
    ConfigurationkHelper().requestConfigs({"ads_configure"}, receiver, 0);
    receiver.reset();
    EXPECT_TRUE(weak.expired());
    waitFor([&] { return standIn->exchangeCount() == 1; });
}

}  // namespace
