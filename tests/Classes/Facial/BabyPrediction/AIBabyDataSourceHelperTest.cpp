// The baby-prediction modules: how a module answer becomes groups of templates, and what the
// listener hears from the cached copy and the network, against the store-module stand-in.

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/foundation/FileManager.h"
#include "platform/graphics/Image.h"
#include "tests/support/core/SignedServicesTestSupport.h"

using nlohmann::json;

namespace {

// The last part of the path is the parent module's id, the same "146811" whose child list the
// grouping starts from.
constexpr const char* kModulePath = "/quillomart/rest/store/module/146811";

// A null argument leaves its key out altogether instead of writing a JSON null: item(11) has
// nothing but moduleId. The tests can so tell a missing field from one of the wrong type.
json item(json moduleId, json copywriting = nullptr, json bannerInfo = nullptr) {
    json value = {{"moduleId", std::move(moduleId)}};
    if (!copywriting.is_null()) {
        value["copywriting"] = std::move(copywriting);
    }
    if (!bannerInfo.is_null()) {
        value["bannerInfo"] = std::move(bannerInfo);
    }
    return value;
}

// Wraps the children the way both parents and child modules hold them. module({}) gives an empty
// list, which the grouping treats differently from a list that is missing.
json module(std::vector<json> children) {
    return {{"childmodules", std::move(children)}};
}

// "<child>:<template moduleId>,..." per group, in order.
std::vector<std::string> shape(const std::vector<AIBabyDataSourceGroup>& groups) {
    std::vector<std::string> out;
    // Flattens the groups to strings that are easy to compare. A group with key 146825 and
    // templates 11 and 12 becomes "146825:11,12,", with the comma kept after the last one.
    for (const auto& group : groups) {
        for (const auto& [key, models] : group) {
            std::string text = key + ":";
            for (const auto& model : models) {
                text += model->moduleId + ",";
            }
            out.push_back(text);
        }
    }
    return out;
}

// No value and an empty list are different results: the first means that the parent or its list is
// missing, the second that the parent lists no children.
TEST(AIBabyDataSourceGroupingTest, GroupsFollowTheParentsList) {
    struct Case {
        const char* name;
        json data;
        std::optional<std::vector<std::string>> expected;
    };
    // The parent's list sets the order, not the ids: 146825 comes before 146813 although JSON
    // objects sort their keys the other way. A child listed twice gives one group at its later
    // place with its templates doubled, "11,11,". A child without templates gives no group. An id
    // written as text reads as 0, so its templates are looked up under "0".
    const Case cases[] = {
        {"no parent", {{"146825", module({item(1)})}}, std::nullopt},
        {"parent without a list", {{"146811", {{"childmodules", "none"}}}}, std::nullopt},
        {"empty parent list", {{"146811", module({})}}, std::vector<std::string>{}},
        {"two children in order",
         {{"146811", module({{{"moduleId", 146825}}, {{"moduleId", 146813}}})},
          {"146813", module({item(21)})},
          {"146825", module({item(11), item(12)})}},
         std::vector<std::string>{"146825:11,12,", "146813:21,"}},
        {"child without its own entry, or with an empty list",
         {{"146811", module({{{"moduleId", 146825}}, {{"moduleId", 146813}}, {{"moduleId", 146819}}})},
          {"146819", module({})},
          {"146825", module({item(11)})}},
         std::vector<std::string>{"146825:11,"}},
        {"child listed twice: merged at its later place",
         {{"146811", module({{{"moduleId", 146825}}, {{"moduleId", 146813}}, {{"moduleId", 146825}}})},
          {"146813", module({item(21)})},
          {"146825", module({item(11)})}},
         std::vector<std::string>{"146813:21,", "146825:11,11,"}},
        {"child id as text reads 0",
         {{"146811", module({{{"moduleId", "146825"}}})}, {"0", module({item(1)})}},
         std::vector<std::string>{"0:1,"}},
    };
    for (const auto& c : cases) {
        const auto groups = AIBabyDataSourceHelper::groups(c.data, "146811");
        // Compares presence first and stops on a mismatch, so that the expected list is only read
        // when there is one.
        ASSERT_EQ(groups.has_value(), c.expected.has_value()) << c.name;
        if (groups) {
            EXPECT_EQ(shape(*groups), *c.expected) << c.name;
        }
    }
}

TEST(AIBabyDataSourceModelTest, TemplateFields) {
    struct Case {
        const char* name;
        json item;
        std::string moduleId;
        std::string descript;
        std::string banner;
        std::optional<json> extraParam;
    };
    // skipUrl is JSON packed in a string, and only text that parses to an object becomes
    // extraParam. An array, broken text or a value that is already an object leaves it unset. The
    // other fields fall back in the same quiet way: a textual moduleId reads "0" and a numeric
    // icon reads as empty.
    const Case cases[] = {
        {"full",
         item(1468251,
              {{"subTitle", "Classic girl"}, {"skipUrl", R"({"baby_template_code":"white_girl_classic"})"}},
              {{"icon", "http://b/1.jpg"}}),
         "1468251", "Classic girl", "http://b/1.jpg", json{{"baby_template_code", "white_girl_classic"}}},
        {"moduleId as text", item("146825"), "0", "", "", std::nullopt},
        {"skipUrl holding an array", item(2, {{"skipUrl", "[1,2]"}}), "2", "", "", std::nullopt},
        {"broken skipUrl", item(3, {{"skipUrl", "{\"baby_template_code\":"}}), "3", "", "", std::nullopt},
        {"skipUrl as an object, icon as a number", item(4, {{"skipUrl", {{"a", 1}}}}, {{"icon", 5}}), "4", "",
         "", std::nullopt},
    };
    for (const auto& c : cases) {
        const AIBabyDataSourceModel model(c.item);
        EXPECT_EQ(model.moduleId, c.moduleId) << c.name;
        EXPECT_EQ(model.descript, c.descript) << c.name;
        EXPECT_EQ(model.banner, c.banner) << c.name;
        EXPECT_EQ(model.extraParam, c.extraParam) << c.name;
        // Separate from moduleId: it is 0 in all of these rows, whatever the item's moduleId is.
        EXPECT_EQ(model.id, 0) << c.name;
    }
}

// One record type serves the three callbacks, and fields that a callback does not fill keep their
// defaults. A load thus has code 0 and no message, and a failure has no groups.
struct Heard {
    std::string kind;
    std::vector<std::string> groups;
    std::string message;
    int code = 0;
    bool fromCache = false;
    std::string firstBanner;
};

// Writes the callbacks down in the order they arrive, so the tests can check their sequence as
// well as their content.
class RecordingListener : public AIBabyDataSourceListener {
public:
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool fromCache) override {
        std::string banner;
        // The banner comes from the first template of the first group and stays empty when there
        // is none. The guard covers an empty list of groups and an empty list of templates; a
        // group itself must have at least one key.
        if (!groups.empty() && !groups[0].begin()->second.empty()) {
            banner = groups[0].begin()->second[0]->banner;
        }
        heard.push_back({"load", shape(groups), "", 0, fromCache, banner});
    }
    void babySimilarModulesDidLoad(const AIBabyDataSourceList&, bool) override {
        heard.push_back({"similar"});
    }
    void modulesDidFail(const std::string& message, int code, bool fromCache) override {
        heard.push_back({"fail", {}, message, code, fromCache});
    }
    std::vector<Heard> heard;
};

class AIBabyDataSourceHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    std::vector<Heard> load(const std::optional<json>& cached, const std::optional<json>& network) {
        auto helper = AIBabyDataSourceHelper::make();
        if (cached) {
            // The file has to be in place before loadModules() reads it. It holds the bare module
            // data, without the envelope that a network reply carries.
            EXPECT_TRUE(
                foundation::FileManager::writeAtomically(helper->dataHelper->savePath(), cached->dump()));
        }
        if (network) {
            // Wraps the data in the service's envelope with a success code, so what is tested is
            // the handling of the modules and not a failed call.
            services::ScriptedReply reply;
            reply.json =
                json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}}, {"data", *network}};
            standIn->script(kModulePath, reply);
        }
        // The local pointer keeps the listener alive until the wait is over, whether or not the
        // helper holds on to its delegate.
        auto listener = std::make_shared<RecordingListener>();
        helper->delegate = listener;
        helper->loadModules();
        // The network's outcome is the last word of a load.
        waitFor([&] {
            // Cached events don't end the wait. The first event not marked as cached does, and by
            // then the cached copy's events are expected to be in the list.
            return std::any_of(listener->heard.begin(), listener->heard.end(),
                               [](const Heard& h) { return !h.fromCache; });
        });
        return listener->heard;
    }
};

// The two copies name different children, so the groups show which copy an event came from. The
// listener hears exactly two loads: the cached one first, marked as such, then the network's.
TEST_F(AIBabyDataSourceHelperTest, NetworkAnswerFollowsTheCachedCopy) {
    const json older = {{"146811", module({{{"moduleId", 146825}}})}, {"146825", module({item(11)})}};
    const json newer = {{"146811", module({{{"moduleId", 146813}}})},
                        {"146813", module({item(21), item(22)})}};
    const auto heard = load(older, newer);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].kind, "load");
    EXPECT_TRUE(heard[0].fromCache);
    EXPECT_EQ(heard[0].groups, std::vector<std::string>{"146825:11,"});
    EXPECT_EQ(heard[1].kind, "load");
    EXPECT_FALSE(heard[1].fromCache);
    EXPECT_EQ(heard[1].groups, std::vector<std::string>{"146813:21,22,"});
}

TEST_F(AIBabyDataSourceHelperTest, AnswersWithoutTheParent) {
    // Holds a child's templates but no entry for the parent, so there is no list to build groups
    // from.
    const json orphan = {{"146825", module({item(11)})}};
    struct Case {
        const char* name;
        std::optional<json> cached;
        std::vector<std::string> kinds;
        std::vector<int> codes;
    };
    // The same orphan data is treated differently by source. From the cache it is passed over,
    // leaving just the network's failure with -300. With no cached file, a failure with code 0 is
    // heard first and then the network's -300.
    const Case cases[] = {
        // The cached copy without the parent is passed over in silence.
        {"cached and network copies without it", orphan, {"fail"}, {-300}},
        {"no cache at all", std::nullopt, {"fail", "fail"}, {0, -300}},
    };
    for (const auto& c : cases) {
        standIn->clearExchanges();
        // Removes the copy left by an earlier row or load; otherwise the row without a cache would
        // find one. The name must match the file behind savePath(), and removing a file that isn't
        // there does no harm.
        std::filesystem::remove(foundation::FileManager::documentsDirectory() / "module-146811-en");
        const auto heard = load(c.cached, orphan);
        std::vector<std::string> kinds;
        std::vector<int> codes;
        for (const auto& h : heard) {
            kinds.push_back(h.kind);
            codes.push_back(h.code);
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(heard.back().message, "modelId == nil") << c.name;
        EXPECT_FALSE(heard.back().fromCache) << c.name;
    }
}

TEST_F(AIBabyDataSourceHelperTest, StoreFixtureDeliversEightChildrenWithBannersOnTheStandIn) {
    auto helper = AIBabyDataSourceHelper::make();
    auto listener = std::make_shared<RecordingListener>();
    helper->delegate = listener;
    helper->loadModules();
    // Two events are expected, the outcome of the cache and then that of the network, and the
    // checks below read the second. Its message and code are printed if it was not a load.
    waitFor([&] { return listener->heard.size() == 2; });
    ASSERT_EQ(listener->heard[1].kind, "load")
        << listener->heard[1].message << " " << listener->heard[1].code;
    const auto& groups = listener->heard[1].groups;
    ASSERT_EQ(groups.size(), 8u);
    for (const char* child :
         {"146813", "146819", "146825", "146831", "146837", "146843", "146849", "146855"}) {
        // Looks for the ids as prefixes, so the order of the groups is left open. Since the eight
        // ids differ and the size is exactly 8, every group belongs to one of them.
        EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [&](const std::string& g) {
            return g.starts_with(child);
        })) << child;
    }
    // The banner is drawn by the stand-in itself, the same picture every time.
    const std::string banner = listener->heard[1].firstBanner;
    ASSERT_TRUE(banner.starts_with(standIn->baseURL() + "/banners/")) << banner;
    httplib::Client client(standIn->baseURL());
    // The banner is a full address, while the client already has the base and wants only the path.
    // Cutting off the length of the base leaves the part that starts with "/banners/".
    const auto first = client.Get(banner.substr(standIn->baseURL().size()));
    const auto second = client.Get(banner.substr(standIn->baseURL().size()));
    // A request that got no answer gives an empty result, so both are checked before their status
    // and body are read.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, second->body);
    // Decoding shows that the body really is a picture; the status and the equal bodies alone
    // would also fit a fixed text.
    const auto picture = gfx::Image::decode(foundation::bytesFromString(first->body));
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->size().width, 0);
}

}  // namespace
