#include <gtest/gtest.h>

#include "analytics/ConfigFirstStartHelper.h"
#include "analytics/ConfigHelpCenterHelper.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/ReportConfigHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::fieldsOf;
using nlohmann::json;

// A reply holding one group as the service sends it: its value as JSON text.
json replyWith(const char* group, const json& items) {
    return {{group, items.dump()}};
}

json firstStartItem(json country, int percent, json extra = json::object()) {
    json item = {
        {"min_version", 100}, {"max_version", 100}, {"country", std::move(country)}, {"percent", percent}};
    item.update(extra);
    return item;
}

class ConfigSwitchHelpersTest : public AnalyticsTest {
protected:
    foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }
};

TEST_F(ConfigSwitchHelpersTest, FirstStartItemsTable) {
    struct Case {
        const char* name;
        json items;
        int draw;
        bool isOpen;
        const char* eventTab;  // nullptr: no "ab_retention" event
    };
    const Case cases[] = {
        {"percent at the draw opens", json::array({firstStartItem({"US"}, 30)}), 30, true, "o_ent"},
        {"percent below the draw closes", json::array({firstStartItem({"US"}, 30)}), 31, false, "c_ent"},
        {"percent 0 opens for a draw of 0", json::array({firstStartItem({"ALL"}, 0)}), 0, true, "o_ent"},
        {"percent 100 always opens", json::array({firstStartItem({"ALL"}, 100)}), 99, true, "o_ent"},
        {"US and ALL pass in US", json::array({firstStartItem({"GB", "ALL"}, 100)}), 5, true, "o_ent"},
        {"lower-case us does not pass", json::array({firstStartItem({"us"}, 100)}), 5, false, nullptr},
        {"filtered country is passed over",
         json::array({firstStartItem({"ALL"}, 100, {{"filter_ctry", {"US"}}}), firstStartItem({"ALL"}, 0)}),
         50, false, "c_ent"},
        {"no country is passed over",
         json::array({json{{"min_version", 100}, {"max_version", 100}, {"percent", 100}}}), 5, false,
         nullptr},
        {"outside the build window", json::array({firstStartItem({"ALL"}, 100, {{"max_version", 99}})}), 5,
         false, nullptr},
        {"version as text", json::array({firstStartItem({"ALL"}, 100, {{"min_version", "100"}})}), 5, false,
         nullptr},
        {"retention off sends nothing",
         json::array({firstStartItem({"ALL"}, 100, {{"ab_retention", false}})}), 5, true, nullptr},
        {"first fitting item decides",
         json::array({1, firstStartItem({"ALL"}, 0), firstStartItem({"ALL"}, 100)}), 50, false, "c_ent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().removeObjectForKey("firstStart_config_request_success");
        ConfigFirstStartHelper helper;
        helper.drawPercent = [&] { return c.draw; };
        const std::size_t before = storedEvents("ab_retention").size();
        helper.applyConfig(replyWith("ent_config", c.items));
        EXPECT_EQ(helper.isOpen, c.isOpen);
        EXPECT_TRUE(helper.isRequestServiceSuccess);
        EXPECT_TRUE(defaults().boolForKey("firstStart_config_request_success"));
        EXPECT_EQ(defaults().boolForKey("firstStart_config_status"), c.isOpen);
        if (c.eventTab) {
            waitForStored(before + 1);
            const auto sent = storedEvents("ab_retention");
            ASSERT_EQ(sent.size(), before + 1);
            const auto fields = fieldsOf(sent.back());
            EXPECT_EQ(fields.enter, "275");
            EXPECT_EQ(fields.tab, c.eventTab);
        }
    }
    // Every case with a tab sent exactly one event.
    EXPECT_EQ(storedEvents("ab_retention").size(), 7u);
}

TEST_F(ConfigSwitchHelpersTest, FirstStartKeepsItsStoredValuesWithoutTheGroup) {
    defaults().set("firstStart_config_status", true);
    ConfigFirstStartHelper fresh;
    EXPECT_FALSE(fresh.isOpen) << "the status counts only once a reply was applied";
    EXPECT_EQ(fresh.configKey(), "ent_config");

    fresh.applyConfig(json{{"ads_configure", "[]"}});
    EXPECT_FALSE(fresh.isRequestServiceSuccess);
    EXPECT_FALSE(defaults().boolForKey("firstStart_config_status"));
    fresh.applyConfig(json{{"ent_config", "{}"}});
    EXPECT_FALSE(fresh.isRequestServiceSuccess);
    EXPECT_EQ(fresh.configKey(), "ent_config");

    defaults().set("firstStart_config_request_success", true);
    defaults().set("firstStart_config_status", true);
    ConfigFirstStartHelper applied;
    EXPECT_TRUE(applied.isOpen);
    EXPECT_EQ(applied.configKey(), std::nullopt);
    // Once applied, a new reply changes nothing.
    applied.drawPercent = [] { return 99; };
    applied.applyConfig(replyWith("ent_config", json::array({firstStartItem({"ALL"}, 0)})));
    EXPECT_TRUE(applied.isOpen);
}

TEST_F(ConfigSwitchHelpersTest, HelpCenterItemsTable) {
    json base = {{"min_version", 1}, {"max_version", 1000}, {"country", {"ALL"}}};
    const auto withTypes = [&](json types, json extra = json::object()) {
        json item = base;
        item["channel"] = {{"type", std::move(types)}};
        item.update(extra);
        return item;
    };
    struct Case {
        const char* name;
        json items;
        std::int64_t userType;
        std::int64_t channelUserType;
        LarkspurUserType larkspur;
        bool isOpen;
    };
    const Case cases[] = {
        {"type 0 for bought traffic", json::array({withTypes({0}, {{"switcher", false}})}), 2, 5,
         LarkspurUserType::unknow, false},
        {"type 0 for organic", json::array({withTypes({0}, {{"switcher", false}})}), 0, 5,
         LarkspurUserType::unknow, true},
        {"empty types never match", json::array({withTypes(json::array(), {{"switcher", false}})}), 2, 5,
         LarkspurUserType::unknow, true},
        {"no switcher opens", json::array({withTypes({5})}), 0, 5, LarkspurUserType::unknow, true},
        {"white-listed unknown channel is 8", json::array({withTypes({8}, {{"switcher", false}})}), 0, -1,
         LarkspurUserType::WhiteList, false},
        {"unknown channel is -1", json::array({withTypes({8}, {{"switcher", false}})}), 0, -1,
         LarkspurUserType::unknow, true},
        {"first match decides",
         json::array({withTypes({4}, {{"switcher", true}}), withTypes({5}, {{"switcher", false}}),
                      withTypes({5}, {{"switcher", true}})}),
         0, 5, LarkspurUserType::unknow, false},
        {"filtered country", json::array({withTypes({5}, {{"switcher", false}, {"filter_ctry", {"US"}}})}), 0,
         5, LarkspurUserType::unknow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().removeObjectForKey("cl_FAQ_request_success");
        attribution->userType = c.userType;
        attribution->channelUserType = c.channelUserType;
        defaults().set(LarkspurDataHelper::userTypeKey, static_cast<std::int64_t>(c.larkspur));
        LarkspurDataHelper::resetSharedForTesting();
        ConfigHelpCenterHelper helper;
        helper.applyConfig(replyWith("manage_configure", c.items));
        EXPECT_EQ(helper.isOpen, c.isOpen);
        EXPECT_TRUE(helper.isRequestServiceSuccess);
        EXPECT_EQ(defaults().boolForKey("cl_FAQ_status"), c.isOpen);
        EXPECT_TRUE(defaults().boolForKey("cl_FAQ_request_success"));
    }
}

TEST_F(ConfigSwitchHelpersTest, HelpCenterStartsOpenAndKeepsItsStoredSwitch) {
    ConfigHelpCenterHelper fresh;
    EXPECT_TRUE(fresh.isOpen);
    EXPECT_EQ(fresh.configKey(), "manage_configure");
    fresh.applyConfig(std::nullopt);
    EXPECT_TRUE(defaults().boolForKey("cl_FAQ_status"));
    EXPECT_FALSE(fresh.isRequestServiceSuccess);

    defaults().set("cl_FAQ_request_success", true);
    defaults().set("cl_FAQ_status", false);
    ConfigHelpCenterHelper stored;
    EXPECT_FALSE(stored.isOpen);
    EXPECT_EQ(stored.configKey(), std::nullopt);
}

TEST_F(ConfigSwitchHelpersTest, ReportSwitchIsOnlyWhatTheStoreHolds) {
    defaults().set("ud_report_config_switch", true);
    defaults().set("ud_report_config_countdown", std::int64_t{15});
    attribution->userType = 2;
    auto& report = ReportConfigHelper::shared();
    EXPECT_TRUE(report.reportSwitch);
    EXPECT_EQ(report.countdown, 15);
    EXPECT_EQ(report.configKey(), "further_rep");
    attribution->userType = 0;
    EXPECT_EQ(report.configKey(), std::nullopt);
}

}  // namespace
