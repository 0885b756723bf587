/*
 * Checks how a remote configuration group is parsed and which of its items apply to a user.
 * Parsing works in two stages: the root is refused as a whole if its build window or item list
 * does not fit, while a single item outside its system version window is just dropped. Selection
 * then keeps the items whose country and channel rules both match an audience, in their original
 * order. The audience is passed in by most tests and read from the live locale and attribution
 * when it is left out.
 */
#include "analytics/ConfUniversalMainModel.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using nlohmann::json;

// Builds an item whose system window runs from 12.0 to 99.0, so that tests of other fields don't
// lose it to the version check. A null country or types leaves that key out entirely, which
// differs from passing an empty array.
json item(const std::string& name, json country, json types, json extra = json::object()) {
    json value = {{"name", name}, {"sys_min_version", "12.0"}, {"sys_max_version", "99.0"}};
    if (!country.is_null()) {
        value["country"] = std::move(country);
    }
    if (!types.is_null()) {
        value["channel"] = {{"type", std::move(types)}};
    }
    // The keys in extra win over those set above and replace them whole: a channel given in extra
    // drops the type list built from types.
    value.update(extra);
    return value;
}

// Wraps items in a group meant for builds 100 to 120. The keys in extra overwrite the defaults, as
// the case with the minimum as text uses.
json root(json items, json extra = json::object()) {
    json value = {{"min_version", 100}, {"max_version", 120}, {"ad_set", std::move(items)}};
    value.update(extra);
    return value;
}

// Reduces a selection to its names, so a test can compare both the content and the order in one
// step.
std::vector<std::string> selectedNames(const ConfUniversalMainModel& model, const ConfAudience& audience) {
    std::vector<std::string> names;
    for (const auto& selected : model.selectModel(audience)) {
        names.push_back(selected.name());
    }
    return names;
}

class ConfUniversalMainModelTest : public AnalyticsTest {};

TEST_F(ConfUniversalMainModelTest, RootAppliesToItsBuildWindow) {
    struct Case {
        const char* name;
        json dict;
        std::int64_t build;
        bool present;
    };
    // Both ends of the build window belong to it: 100 and 120 pass, 99 and 121 don't. A bound that
    // is missing or is text refuses the group, even for build 110, which would fit.
    const Case cases[] = {
        {"lowest build", root(json::array()), 100, true},
        {"highest build", root(json::array()), 120, true},
        {"inside", root(json::array()), 110, true},
        {"below", root(json::array()), 99, false},
        {"above", root(json::array()), 121, false},
        {"min as text", root(json::array(), {{"min_version", "100"}}), 110, false},
        {"no max", json{{"min_version", 100}, {"ad_set", json::array()}}, 110, false},
        {"no ad_set", json{{"min_version", 100}, {"max_version", 120}}, 110, false},
        {"ad_set not objects", root(json::array({1})), 110, false},
        {"ad_set an object", root(json::object()), 110, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfUniversalMainModel::initWithDict(c.dict, c.build).has_value(), c.present) << c.name;
    }
    // The bundle's own build number (100) is the default.
    EXPECT_TRUE(ConfUniversalMainModel::initWithDict(root(json::array())));
}

TEST_F(ConfUniversalMainModelTest, ItemsOutsideTheirSystemWindowAreDropped) {
    const auto window = [](json minimum, json maximum) {
        return json{{"sys_min_version", std::move(minimum)}, {"sys_max_version", std::move(maximum)}};
    };
    struct Case {
        const char* system;
        bool built;
    };
    // Unlike the build window, the system window leaves out its upper end: with 12.0 to 16.0,
    // version 12 is in and 16.0 is out. A short version counts as if filled up with zeros, so 12
    // equals 12.0.
    const Case cases[] = {{"12.0", true},  {"12", true},    {"15.7.1", true},
                          {"11.4", false}, {"16.0", false}, {"16.0.1", false}};
    for (const auto& c : cases) {
        foundation::DeviceInfo::current().update(
            [&](foundation::DeviceFacts& facts) { facts.systemVersion = c.system; });
        EXPECT_EQ(ConfUniversalModel::initWithDict(window("12.0", "16.0")).has_value(), c.built) << c.system;
        // The bounds may also be numbers and must then give the same verdicts.
        EXPECT_EQ(ConfUniversalModel::initWithDict(window(12, 16)).has_value(), c.built)
            << c.system << " (numbers)";
    }
    EXPECT_FALSE(ConfUniversalModel::initWithDict(json{{"sys_min_version", "12.0"}}));
    // A bound that is neither text nor a number drops the item, as a missing one does.
    EXPECT_FALSE(ConfUniversalModel::initWithDict(window("12.0", true)));
    // A whole number gets a decimal part, so 12 reads as the text 12.0, while 12.1 stays as it is.
    EXPECT_EQ(ConfUniversalModel::versionText(json{{"v", 12}}, "v"), "12.0");
    EXPECT_EQ(ConfUniversalModel::versionText(json{{"v", 12.1}}, "v"), "12.1");
}

TEST_F(ConfUniversalMainModelTest, ItemFieldsAndDefaults) {
    // The first item has well-formed fields. The second has a percent and a channel type given as
    // text. The third has no system window, so two items remain.
    const auto model = ConfUniversalMainModel::initWithDict(root(json::array(
        {item("a", {"US"}, {3}, {{"percent", 40}, {"filter_ctry", {"CN"}}, {"unit", "x"}}),
         item("b", nullptr, nullptr, {{"percent", "50"}, {"channel", {{"type", {"3"}}, {"source", {"fb"}}}}}),
         json{{"name", "dropped"}}})));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->styleArrays().size(), 2u);
    const auto& a = model->styleArrays()[0];
    EXPECT_EQ(a.percent(), 40);
    EXPECT_EQ(a.countryArrays(), std::vector<std::string>{"US"});
    EXPECT_EQ(a.filterCountryArrays(), std::vector<std::string>{"CN"});
    EXPECT_EQ(a.channelModel().types(), std::vector<std::int64_t>{3});
    EXPECT_EQ(a.dict()["unit"], "x");
    // The flag is not set anywhere here, so retention is on by default.
    EXPECT_TRUE(a.ab_retention());
    const auto& b = model->styleArrays()[1];
    // The text 50 is not converted: percent falls back to 0, and the type given as the text 3 is
    // skipped below, while the source list beside it is still read.
    EXPECT_EQ(b.percent(), 0);
    EXPECT_TRUE(b.countryArrays().empty());
    EXPECT_TRUE(b.channelModel().types().empty());
    EXPECT_EQ(b.channelModel().channelArrays(), std::vector<std::string>{"fb"});

    // The flag stands on the group, not on its items, and each item takes it over.
    const auto noRetention = ConfUniversalMainModel::initWithDict(
        root(json::array({item("a", {"ALL"}, {3}), item("b", {"ALL"}, {3})}), {{"ab_retention", false}}));
    ASSERT_TRUE(noRetention);
    for (const auto& each : noRetention->styleArrays()) {
        EXPECT_FALSE(each.ab_retention());
    }
    const auto emptied =
        ConfUniversalMainModel::initWithDict(root(json::array({json{{"name", "no window"}}})));
    // Losing every item still leaves a valid, empty group, unlike a group that was refused as a
    // whole.
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(emptied->styleArrays().empty());
    EXPECT_TRUE(emptied->selectModel({"US", 2, 3, LarkspurUserType::unknow}).empty());
}

TEST_F(ConfUniversalMainModelTest, SelectionTable) {
    struct Case {
        const char* name;
        json item;
        ConfAudience audience;
        bool selected;
    };
    // An audience holds the country, the user type, the channel type and the list type, in that
    // order. Cases that leave out the last one get its default.
    const ConfAudience us{"US", 0, 3, LarkspurUserType::unknow};
    // Country and channel type must both match, and an empty or missing list matches nobody. Type
    // 0 also takes users of type 2 whatever their channel, so 2 with channel -2 passes and 0 with
    // channel 5 doesn't. Type 8 also takes white-listed users with channel -1; those same users
    // are refused by type -1, which still takes black-listed ones.
    const Case cases[] = {
        {"ALL minus CN, in US", item("x", {"ALL"}, {3}, {{"filter_ctry", {"CN"}}}), us, true},
        {"ALL minus CN, in CN", item("x", {"ALL"}, {3}, {{"filter_ctry", {"CN"}}}), {"CN", 0, 3}, false},
        {"US in US", item("x", {"US"}, {3}), us, true},
        {"US in GB", item("x", {"US"}, {3}), {"GB", 0, 3}, false},
        {"lower-case us in US", item("x", {"us"}, {3}), us, false},
        {"no country", item("x", nullptr, {3}), us, false},
        {"empty country", item("x", json::array(), {3}), us, false},
        {"no channel", item("x", {"ALL"}, nullptr), us, false},
        {"empty type", item("x", {"ALL"}, json::array()), us, false},
        {"unknown locale", item("x", {"unknow"}, {3}), {"unknow", 0, 3}, true},
        {"0 for bought traffic", item("x", {"ALL"}, {0}), {"US", 2, 5}, true},
        {"0 for bought traffic, unknown channel", item("x", {"ALL"}, {0}), {"US", 2, -2}, true},
        {"0 for organic", item("x", {"ALL"}, {0}), {"US", 0, 5}, false},
        {"0 for channel type 0", item("x", {"ALL"}, {0}), {"US", 1, 0}, true},
        {"8 for a white-listed unknown channel",
         item("x", {"ALL"}, {8}),
         {"US", 0, -1, LarkspurUserType::WhiteList},
         true},
        {"8 for channel type 8", item("x", {"ALL"}, {8}), {"US", 0, 8}, true},
        {"8 for an unknown channel", item("x", {"ALL"}, {8}), {"US", 0, -1}, false},
        {"3 and 5 for 5", item("x", {"ALL"}, {3, 5}), {"US", 2, 5}, true},
        {"3 and 5 for 4", item("x", {"ALL"}, {3, 5}), {"US", 2, 4}, false},
        {"-1 for an unknown channel", item("x", {"ALL"}, {-1}), {"US", 0, -1}, true},
        {"-1 for a white-listed unknown channel",
         item("x", {"ALL"}, {-1}),
         {"US", 0, -1, LarkspurUserType::WhiteList},
         false},
        {"-1 for a black-listed unknown channel",
         item("x", {"ALL"}, {-1}),
         {"US", 0, -1, LarkspurUserType::BlackList},
         true},
    };
    for (const auto& c : cases) {
        const auto model = ConfUniversalMainModel::initWithDict(root(json::array({c.item})));
        ASSERT_TRUE(model) << c.name;
        // The group has one item, so the size alone says whether it was selected.
        EXPECT_EQ(model->selectModel(c.audience).size(), c.selected ? 1u : 0u) << c.name;
    }
}

TEST_F(ConfUniversalMainModelTest, EveryMatchIsReturnedInOrderFromTheLiveAudience) {
    const auto model = ConfUniversalMainModel::initWithDict(root(json::array(
        {item("first", {"ALL"}, {5}), item("other", {"GB"}, {5}), item("second", {"US"}, {0, 5})})));
    ASSERT_TRUE(model);
    // The item named second matches by 0 and by 5 but comes back once, and the GB item between the
    // two is left out without disturbing the order.
    EXPECT_EQ(selectedNames(*model, {"US", 2, 5}), (std::vector<std::string>{"first", "second"}));

    // Without a scripted audience the selection reads the locale and the attribution now.
    attribution->userType = 0;
    attribution->channelUserType = 5;
    EXPECT_EQ(model->selectModel().size(), 2u);
    attribution->channelUserType = 4;
    // Neither item lists 4, and type 0 does not apply to user type 0.
    EXPECT_TRUE(model->selectModel().empty());
    attribution->userType = 2;
    // With user type 2 the 0 in the second item matches although channel 4 is not listed; the
    // first item lists just 5 and stays out.
    EXPECT_EQ(model->selectModel().size(), 1u);
    foundation::DeviceInfo::current().setRegionCode(std::nullopt);
    // A device without a region gets the word unknow as its country, which an item can list like
    // any other code.
    EXPECT_EQ(ConfAudience::current().country, "unknow");
}

}  // namespace
