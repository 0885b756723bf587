#include "platform/sdk/AttributionSdk.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace {

using sdk::AttributionAnswer;
using sdk::AttributionSdk;

// Puts successes and failures into one list, so their order across both callbacks can be checked.
// A failure becomes {"failed": code}, with 0 when no error came along.
class RecordingDelegate final : public sdk::AttributionSdkDelegate {
public:
    void onConversionDataSuccess(const nlohmann::ordered_json& conversionInfo) override {
        answers.push_back(conversionInfo);
    }
    void onConversionDataFail(const std::optional<sdk::AttributionError>& error) override {
        answers.push_back(nlohmann::ordered_json{{"failed", error ? error->code : 0}});
    }
    std::vector<nlohmann::ordered_json> answers;
};

class AttributionSdkTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        writeSettings(R"({"attributionSdk": {"answer": "facebook", "latencySeconds": 2.0}})");
        attribution().setDelegate(delegate);
        attribution().setMinTimeBetweenSessions(3);
    }
    void writeSettings(const std::string& json) {
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle);
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the main bundle is pointed at the folder.
        std::ofstream(bundle / "Settings.json") << json;
        std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "com.zentrova.app"})";
        foundation::Bundle::resetMainForTesting(bundle);
    }
    static AttributionSdk& attribution() { return AttributionSdk::shared(); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(AttributionSdkTest, KeepsItsConfigurationAndAStableDeviceId) {
    attribution().setAppsFlyerDevKey("dev-key");
    attribution().setAppleAppID("6447251180");
    EXPECT_EQ(attribution().appsFlyerDevKey(), "dev-key");
    EXPECT_EQ(attribution().appleAppID(), "6447251180");
    EXPECT_EQ(attribution().minTimeBetweenSessions(), 3);
    const std::string uid = attribution().getAppsFlyerUID();
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(attribution().getAppsFlyerUID(), uid);
    // The id has to survive a reset of the standard defaults, not just repeated calls on the same
    // instance.
    foundation::UserDefaults::resetStandardForTesting();
    EXPECT_EQ(attribution().getAppsFlyerUID(), uid) << "kept across launches";
}

TEST_F(AttributionSdkTest, EachNewSessionDeliversOneAnswerAfterTheLatency) {
    attribution().scriptAnswers({AttributionAnswer::Organic, AttributionAnswer::Failure});
    attribution().start();
    // Taking the first start as 0, nothing has arrived at 1.9 and the answer is there at 2.0, so
    // the latency is neither shortened nor overrun.
    time.advance(1.9);
    EXPECT_TRUE(delegate->answers.empty());
    time.advance(0.1);
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].value("af_status", ""), "Organic");
    EXPECT_TRUE(delegate->answers[0].at("media_source").is_null()) << "null markers reach the delegate";

    // Within the minimum time between sessions a start opens no new session.
    attribution().start();
    time.advance(5);
    EXPECT_EQ(delegate->answers.size(), 1u);
    attribution().start();
    time.advance(2);
    ASSERT_EQ(delegate->answers.size(), 2u);
    EXPECT_EQ(delegate->answers[1].value("failed", 0), 1001);

    // The script used up, the settings' answer follows.
    time.advance(3);
    attribution().start();
    time.advance(2);
    ASSERT_EQ(delegate->answers.size(), 3u);
    EXPECT_EQ(delegate->answers[2].value("media_source", ""), "Facebook Ads");
    // Four calls to start() but three sessions: the one at 2.0 opened none.
    EXPECT_EQ(attribution().startCount(), 4);
    EXPECT_EQ(attribution().sessionCount(), 3);
}

TEST_F(AttributionSdkTest, EveryAnswerHasItsConversionData) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    };
    // One characteristic field for each named answer. The keys must match the delivered data
    // letter for letter, "from_boundleId" included.
    const Case cases[] = {
        {"organic", "af_status", "Organic"},
        {"facebook", "media_source", "Facebook Ads"},
        {"facebookXm", "campaign", "xm_palm_0412"},
        {"google", "media_source", "googleadwords_int"},
        {"agency", "agency", "starcom"},
        {"other", "media_source", "tiktok_int"},
        {"referral", "from_boundleId", "com.partner.app"},
    };
    for (const auto& c : cases) {
        const auto answer = AttributionSdk::answerNamed(c.name);
        ASSERT_TRUE(answer.has_value()) << c.name;
        const auto data = AttributionSdk::conversionData(*answer);
        ASSERT_TRUE(data.has_value()) << c.name;
        // An absent key falls back to an empty string and fails the comparison instead of
        // throwing.
        EXPECT_EQ(data->value(c.key, ""), c.value) << c.name;
    }
    // A failure has no conversion data, and an unknown name gives no answer instead of a default
    // one.
    EXPECT_EQ(AttributionSdk::conversionData(AttributionAnswer::Failure), std::nullopt);
    EXPECT_EQ(AttributionSdk::answerNamed("nonsense"), std::nullopt);
}

TEST_F(AttributionSdkTest, AGoneDelegateHearsNothing) {
    attribution().start();
    // The fixture lets go of the delegate while the answer is still pending; the 3 seconds then
    // pass its delivery time at 2. The session counts all the same.
    delegate.reset();
    time.advance(3);
    EXPECT_EQ(attribution().sessionCount(), 1);
}

}  // namespace
