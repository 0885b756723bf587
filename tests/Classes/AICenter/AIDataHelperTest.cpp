// The AI-centre list: one child module decoded by the rules of the entry record, and the loader's
// deliveries from the cached copy and from the stand-in.

#include "Classes/AICenter/AIDataHelper.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/FileManager.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using nlohmann::json;

// Each row sets one key or one combination and expects every other field to keep its default:
// Unknown, "0", empty texts and no extraParam. A wrong JSON type counts as an absent key, so
// nothing in the table should throw.
TEST(AIItemModelDecoding, EachFieldTakesItsKeyOrKeepsItsDefault) {
    struct Case {
        const char* name;
        json module;
        // Chosen by the numeric layout: 10 gives ComingSoon, 8 gives BabySimilar, 7 gives
        // OldFacial. The numbers 6, 0, 11 and -1 fall back to Unknown, and so does the text "5".
        AIType type;
        // A number becomes text, so 42 is kept as "42", but a moduleId that is already text is not
        // accepted and leaves "0".
        std::string moduleId;
        // Read from subTitle inside copywriting, as banner is read from icon inside bannerInfo.
        // The same keys at the top level are ignored, and a copywriting that is itself a text
        // yields nothing.
        std::string descript;
        std::string banner;
        // skipUrl holds JSON as text, which is parsed a second time. Only an object is kept:
        // {"strength": 3} survives, while the array [1, 2] and the malformed "{strength" both end
        // as nullopt.
        std::optional<json> extraParam;
    };
    const json palm = {{"layout", 3}};
    const Case cases[] = {
        {"announced", {{"layout", 10}}, AIType::ComingSoon, "0", "", "", std::nullopt},
        {"layout 6", {{"layout", 6}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"layout 0", {{"layout", 0}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"layout 11", {{"layout", 11}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"layout -1", {{"layout", -1}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"layout as text", {{"layout", "5"}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"every known kind", {{"layout", 8}}, AIType::BabySimilar, "0", "", "", std::nullopt},
        {"module id", {{"layout", 7}, {"moduleId", 42}}, AIType::OldFacial, "42", "", "", std::nullopt},
        {"module id as text", {{"moduleId", "42"}}, AIType::Unknown, "0", "", "", std::nullopt},
        {"texts inside their parents",
         {{"copywriting", {{"subTitle", "Read your palm"}}}, {"bannerInfo", {{"icon", "http://x/p.png"}}}},
         AIType::Unknown,
         "0",
         "Read your palm",
         "http://x/p.png",
         std::nullopt},
        {"texts outside their parents",
         {{"subTitle", "Read your palm"}, {"icon", "http://x/p.png"}, {"copywriting", "subTitle"}},
         AIType::Unknown,
         "0",
         "",
         "",
         std::nullopt},
        {"a JSON object in skipUrl",
         {{"copywriting", {{"skipUrl", R"({"strength": 3})"}}}},
         AIType::Unknown,
         "0",
         "",
         "",
         json{{"strength", 3}}},
        {"a JSON array in skipUrl",
         {{"copywriting", {{"skipUrl", "[1, 2]"}}}},
         AIType::Unknown,
         "0",
         "",
         "",
         std::nullopt},
        {"text that is not JSON",
         {{"copywriting", {{"skipUrl", "{strength"}}}},
         AIType::Unknown,
         "0",
         "",
         "",
         std::nullopt},
        {"skipUrl outside copywriting",
         {{"skipUrl", R"({"strength": 3})"}},
         AIType::Unknown,
         "0",
         "",
         "",
         std::nullopt},
    };
    for (const auto& c : cases) {
        const AIItemModel item = makeAIItemModel(c.module);
        EXPECT_EQ(item.type, c.type) << c.name;
        EXPECT_EQ(item.moduleId, c.moduleId) << c.name;
        EXPECT_EQ(item.descript, c.descript) << c.name;
        EXPECT_EQ(item.banner, c.banner) << c.name;
        EXPECT_EQ(item.extraParam, c.extraParam) << c.name;
        // No row supplies an id, so this pins the default for all of them.
        EXPECT_EQ(item.id, 0) << c.name;
    }
    EXPECT_EQ(makeAIItemModel(json{{"moduleName", "Lie Detector"}}).title, "Lie Detector");
    // Unlike moduleId, a number here is not turned into text; the title stays empty.
    EXPECT_EQ(makeAIItemModel(json{{"moduleName", 5}}).title, "");
}

// Puts both callbacks into one vector, so a test can check the order of the deliveries as well as
// their content.
class RecordingListener : public OnAIDataListener {
public:
    struct Delivery {
        // Tells which callback fired; an empty items list cannot, because a successful load may
        // also be empty.
        bool loaded = false;
        std::vector<AIItemModel> items;
        std::string message;
        int code = 0;
        bool isCache = false;
    };
    void onAIDataLoaded(const std::vector<AIItemModel>& items, bool isCache) override {
        // The items are copied into the record, so they can be examined after the callback has
        // returned.
        deliveries.push_back({true, items, "", 0, isCache});
    }
    void onAIDataFailed(const std::string& message, int code, bool isCache) override {
        deliveries.push_back({false, {}, message, code, isCache});
    }
    std::vector<Delivery> deliveries;
};

// Wraps the data in the success envelope of a network reply. The cached copy has no such envelope:
// writeCache stores the bare data.
json storeAnswer(json data) {
    return json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}}, {"data", std::move(data)}};
}

class AIDataHelperTest : public testsupport::SignedServicesTest {
protected:
    // Ends in the same number as the helper's modelId, which is also the key the module sits under
    // in the data.
    static constexpr const char* kPath = "/quillomart/rest/store/module/115669";

    void SetUp() override { startStandIn(); }

    // The count covers everything recorded so far, not just this load, so a test that loads
    // repeatedly must clear the deliveries first. More than expected also ends the wait, which is
    // why callers check the exact size afterwards.
    void load(std::size_t expected) {
        helper->dataHelper->loadModuleData();
        waitFor([&] { return listener->deliveries.size() >= expected; });
    }
    void script(const json& data) {
        services::ScriptedReply reply;
        reply.json = storeAnswer(data);
        // The reply serves one request, so each load that needs scripted data has to script it
        // again.
        reply.times = 1;
        standIn->script(kPath, reply);
    }
    void writeCache(const json& data) {
        // Writes to the path the helper itself names, so the next load finds it. A failed ASSERT
        // here leaves only this function, not the test that called it.
        ASSERT_TRUE(foundation::FileManager::writeAtomically(helper->dataHelper->savePath(), data.dump()));
    }

    // Must stay declared before helper: members are initialised in order of declaration, and
    // helper's initialiser reads this one. The fixture also keeps the listener alive, since the
    // delegate holds it weakly.
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::shared_ptr<AIDataHelper> helper = [this] {
        auto made = AIDataHelper::make();
        made->delegate = listener;
        return made;
    }();
};

// Nothing is cached, so the load reports twice: first a failure marked as cache, then the
// network's list.
TEST_F(AIDataHelperTest, ACacheMissThenTheStandInsCardsOfEveryKind) {
    EXPECT_EQ(helper->modelId, "115669");
    load(2);
    ASSERT_EQ(listener->deliveries.size(), 2u);
    EXPECT_FALSE(listener->deliveries[0].loaded);
    EXPECT_TRUE(listener->deliveries[0].isCache);

    const auto& network = listener->deliveries[1];
    ASSERT_TRUE(network.loaded);
    EXPECT_FALSE(network.isCache);
    std::vector<AIType> kinds;
    for (const auto& item : network.items) {
        kinds.push_back(item.type);
    }
    EXPECT_EQ(kinds, (std::vector<AIType>{AIType::Palm, AIType::BabyPrediction, AIType::Polygraph,
                                          AIType::OldFacial, AIType::BabySimilar, AIType::ComingSoon,
                                          AIType::ComingSoon, AIType::Unknown}));
    EXPECT_EQ(network.items[0].banner, standIn->baseURL() + "/pictures/ai-palm.png");
    EXPECT_EQ(network.items[3].extraParam, (json{{"async", 0}, {"style", "natural"}}));
    EXPECT_EQ(network.items[5].moduleId, "115706");
}

// The same unusable data goes into the cache and the reply, yet only one failure arrives. A cached
// file that lacks a usable list is passed over in silence, whereas an absent file is reported, as
// the test above shows.
TEST_F(AIDataHelperTest, AReplyWithoutTheModuleFailsFromTheNetworkOnly) {
    struct Case {
        const char* name;
        json data;
    };
    const Case cases[] = {
        {"no module", json{{"112525", {{"childmodules", json::array()}}}}},
        {"module not an object", json{{"115669", "cards"}}},
        {"no list", json{{"115669", {{"moduleName", "ai centre"}}}}},
        {"list of texts", json{{"115669", {{"childmodules", {"palm"}}}}}},
    };
    for (const auto& c : cases) {
        // load counts from the start of the vector; with the previous row's failure still there it
        // would return at once.
        listener->deliveries.clear();
        writeCache(c.data);
        script(c.data);
        load(1);
        ASSERT_EQ(listener->deliveries.size(), 1u) << c.name;
        const auto& failure = listener->deliveries[0];
        EXPECT_FALSE(failure.loaded) << c.name;
        EXPECT_FALSE(failure.isCache) << c.name;
        // All four shapes end in the same code and message, so a listener cannot tell them apart.
        EXPECT_EQ(failure.code, -300) << c.name;
        EXPECT_EQ(failure.message, "modelId == nil") << c.name;
    }
}

// The first delivery is the cache miss, the second the network's empty list. An empty childmodules
// array is a success, while a missing one is a failure.
TEST_F(AIDataHelperTest, AnEmptyListIsStillAList) {
    script(json{{"115669", {{"childmodules", json::array()}}}});
    load(2);
    ASSERT_EQ(listener->deliveries.size(), 2u);
    EXPECT_TRUE(listener->deliveries[1].loaded);
    EXPECT_TRUE(listener->deliveries[1].items.empty());
}

TEST_F(AIDataHelperTest, AListenerThatHasGoneHearsNothing) {
    // A valid cached list gives the cache step something to deliver too, so both routes meet the
    // missing listener.
    writeCache(json{{"115669", {{"childmodules", {json{{"layout", 3}}}}}}});
    std::weak_ptr<RecordingListener> gone = listener;
    helper->delegate = gone;
    // Drops the fixture's own share. From here load() must not be used, because its wait reads
    // through listener.
    listener.reset();
    helper->dataHelper->loadModuleData();
    waitFor([&] { return standIn->exchangeCount(kPath) > 0; });
    // The network's answer arrives on the main queue after the request; nothing is left to hear it.
    testsupport::runUntilIdle();
    EXPECT_TRUE(gone.expired());
}

}  // namespace
