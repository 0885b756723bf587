#include <mutex>

#include <gtest/gtest.h>

#include "core/ConfigurationRequest.h"
#include "core/DataServiceRequest.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/services/StandInTestConfig.h"
#include "tools/services/StandIn.h"

namespace {

using nlohmann::json;
using servicestest::testConfig;

class ConfigurationGroupsTest : public testsupport::AppTest {
protected:
    // The groups the stand-in answers for `names`, as the app decodes them; none after a failure.
    std::optional<json> fetch(services::StandIn& standIn, const std::vector<std::string>& names) {
        const auto keys = standIn.config().keys;
        const auto request = ConfigurationRequest::make(standIn.baseURL(), names, keys, 1767225600000);
        std::mutex mutex;
        bool done = false;
        std::optional<json> groups;
        NetWorkUtils::GetReplyHandler handler;
        handler.attempt = [&](const net::HTTPURLResponse& response, const std::optional<Bytes>& data,
                              const std::optional<RequestError>&) {
            std::lock_guard lock(mutex);
            // A reply that cannot be decoded leaves groups empty, but done is still set, so the
            // wait ends at once and the caller sees nullopt.
            if (auto reply = ConfigurationRequest::decodeReply(response, data, keys.configurationReplyKey)) {
                groups = reply->dictionary;
            }
            done = true;
            return true;
        };
        handler.failure = [&](int) {};
        NetWorkUtils::GET(request.url, request.headers, NetWorkUtils::kLastGetDepth, std::move(handler));
        // The loop is run rather than blocked on, so work queued on it can proceed while waiting.
        // The predicate takes the same mutex as the handler.
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return done;
            },
            10.0));
        return groups;
    }
};

TEST_F(ConfigurationGroupsTest, GroupsComeFromTheEndpointFileThenTheirOwnFiles) {
    const auto cfg = testConfig();
    services::ReceivedRequest request{"GET", "/api/v6/configurations?x=1", {}, ""};
    services::Verdict verdict;
    verdict.form = services::Form::Configuration;
    // The last two names have no group to give: one has no fixture, the other climbs out of the
    // directory. They are left out of the reply without spoiling the groups that do exist.
    verdict.configNames = {"manage_configure", "ads_configure", "loyal_adsconfig", "no_such_group",
                           "../ISO1819001"};
    const auto reply = services::fixtureReply(cfg, request, verdict);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at("manage_configure"), "[]");
    // A group's value is a string that holds JSON, not nested JSON, so it needs a second parse.
    const auto ads = json::parse(reply->at("ads_configure").get<std::string>());
    EXPECT_EQ(ads.at(0).at("ads_set").at(0).at("name"), "ads_all_on");
    ASSERT_TRUE(reply->contains("loyal_adsconfig"));
    const auto loyal = json::parse(reply->at("loyal_adsconfig").get<std::string>());
    EXPECT_EQ(loyal.at(0).at("ads_maxnum"), 3);
    EXPECT_FALSE(reply->contains("no_such_group"));
    EXPECT_FALSE(reply->contains("../ISO1819001"));
    EXPECT_EQ(services::configurationGroupFixture(cfg, "../ISO1819001"), std::nullopt);
}

TEST_F(ConfigurationGroupsTest, SetGroupsReplaceOrRemoveFixturesOverTheWire) {
    services::StandIn standIn(testConfig());
    ASSERT_TRUE(standIn.isListening());
    // Three kinds of override: a JSON value is served as its compact text, nullopt hides a group
    // the fixtures would answer, and a string is passed on as it stands, without being quoted
    // again.
    standIn.setConfigurationGroup("ent_config", json::array({{{"percent", 100}}}));
    standIn.setConfigurationGroup("manage_configure", std::nullopt);
    standIn.setConfigurationGroup("custom", "{\"raw\":1}");
    const auto groups = fetch(standIn, {"ent_config", "manage_configure", "custom", "hand_result"});
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->at("ent_config"), "[{\"percent\":100}]");
    EXPECT_FALSE(groups->contains("manage_configure"));
    EXPECT_EQ(groups->at("custom"), "{\"raw\":1}");
    // A group without an override still comes from the fixtures.
    EXPECT_TRUE(groups->contains("hand_result"));

    standIn.clearConfigurationGroups();
    // The fixture's own value is "{}", so the array set above is really gone.
    EXPECT_EQ(fetch(standIn, {"ent_config"})->at("ent_config"), "{}");
}

TEST_F(ConfigurationGroupsTest, ScriptedClassificationIsEncipheredAsTheServiceDoes) {
    services::StandIn standIn(testConfig());
    ASSERT_TRUE(standIn.isListening());
    // The last argument is how many replies the script serves before the fixture takes over again.
    standIn.scriptClassification({{"errorCode", 5}, {"message", "x"}}, 1);
    const auto keys = standIn.config().keys;
    // Posts the same body on each call and returns the decoded dictionary. The reply being present
    // is itself the sign that the handler has run, so no separate flag is needed.
    const auto send = [&] {
        const auto request =
            DataServiceRequest::make(standIn.baseURL(), json{{"phead", {{"udid", "u"}}}}, keys, 1);
        std::mutex mutex;
        std::optional<DataServiceRequest::Reply> reply;
        NetWorkUtils::POST(
            request.url, request.headers, request.body,
            NetWorkUtils::RawCompletion(
                [&](const net::HTTPURLResponse&, std::optional<Bytes> data, std::optional<RequestError>) {
                    std::lock_guard lock(mutex);
                    reply = DataServiceRequest::decodeReply(data, keys.dataBodyKey);
                }));
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [&] {
                std::lock_guard lock(mutex);
                return reply.has_value();
            },
            10.0));
        return reply ? reply->dictionary : std::nullopt;
    };
    EXPECT_EQ(send(), json({{"errorCode", 5}, {"message", "x"}}));
    // The script is used up: the fixture answers again.
    EXPECT_EQ(send()->at("data"), 2);
}

}  // namespace
