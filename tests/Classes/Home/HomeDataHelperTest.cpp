// The home module lists against the stand-in of the store-module service: the cached copy first,
// then the network's answer, and each way a load can fail.

#include "Classes/Home/HomeDataHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using nlohmann::json;

// Runs the loader of the home's module lists against scripted answers and writes down what its
// listener hears. RecordingHome turns each callback into one Delivery, and load() starts a round
// and waits until the expected number has arrived. The cases then read the deliveries by position:
// when both sources speak, the cache is at 0 and the network at 1. The cache file holds the bare
// map of modules, while a network answer carries the same map under "data" beside its result code.
struct Delivery {
    bool loaded = false;
    std::vector<HomeItemModel> banners;
    std::vector<HomeItemModel> items;
    int code = 0;
    bool fromCache = false;
};

class RecordingHome : public OnHomeDataListener {
public:
    void onListLoaded(const std::vector<HomeItemModel>& banners,
                      const std::vector<HomeItemModel>& items,
                      bool fromCache) override {
        // A success is stored with code 0 and a failure with empty lists, so the table of outcomes
        // can compare every field in either case.
        deliveries.push_back({true, banners, items, 0, fromCache});
    }
    void onListLoadFailed(int code, bool fromCache) override {
        deliveries.push_back({false, {}, {}, code, fromCache});
    }
    std::vector<Delivery> deliveries;
};

// An empty list still gives a module with an array: module({}) is {"childmodules": []}, which
// differs from the module being absent.
json module(std::vector<json> children) {
    return json{{"childmodules", std::move(children)}};
}

// The envelope reports success whatever the data holds, so a failure in a case that uses it comes
// from the data itself.
json storeAnswer(json data) {
    return json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}}, {"data", std::move(data)}};
}

class HomeDataHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    // Loads once and waits for the network's answer (the second delivery, or the only one when the
    // cached copy says nothing).
    void load(std::size_t expected) {
        // The number expected is the total since the list was last cleared, not the number of new
        // deliveries.
        helper->dataHelper->loadModuleData();
        waitFor([&] { return home->deliveries.size() >= expected; });
    }
    void script(services::ScriptedReply reply) {
        // Good for one request only, so a scripted answer does not reach into a later load.
        reply.times = 1;
        standIn->script("/quillomart/rest/store/module/112525", std::move(reply));
    }
    void writeCache(const json& data) {
        ASSERT_TRUE(foundation::FileManager::writeAtomically(helper->dataHelper->savePath(), data.dump()));
    }

    // Must stay declared before the helper: members are initialised in the order of declaration,
    // and the helper's initialiser reads this pointer.
    std::shared_ptr<RecordingHome> home = std::make_shared<RecordingHome>();
    std::shared_ptr<HomeDataHelper> helper = [this] {
        auto made = HomeDataHelper::make();
        made->delegate = home;
        return made;
    }();
};

TEST_F(HomeDataHelperTest, NoCacheThenTheFixtureFromTheNetwork) {
    load(2);
    ASSERT_EQ(home->deliveries.size(), 2u);
    // With no file the cache reports a failure with code 0, and the network is asked all the same.
    EXPECT_FALSE(home->deliveries[0].loaded);
    EXPECT_EQ(home->deliveries[0].code, 0);
    EXPECT_TRUE(home->deliveries[0].fromCache);

    const auto& network = home->deliveries[1];
    ASSERT_TRUE(network.loaded);
    EXPECT_FALSE(network.fromCache);
    ASSERT_GE(network.banners.size(), 3u);
    // Rows of every kind, in the order the server sends them.
    ASSERT_EQ(network.items.size(), 8u);
    // The kinds are numbered from 1 and the items from 0, so kind 1 is expected at index 0 and
    // kind 8 at index 7.
    for (int kind = 1; kind <= 8; ++kind) {
        EXPECT_EQ(network.items[static_cast<std::size_t>(kind - 1)].type, static_cast<HomeItemType>(kind));
    }
    // The stand-in writes its own address into the pictures the items name.
    EXPECT_EQ(network.items[0].banner, standIn->baseURL() + "/pictures/quiz-101.png");
}

TEST_F(HomeDataHelperTest, CacheAndNetworkGiveTwoDeliveriesCacheFirst) {
    // The root module 112525 must be present even when empty, or the copy is passed over. Banners
    // are taken from 112585 and rows from 112589.
    writeCache(json{{"112525", module({})},
                    {"112585", module({json{{"moduleName", "cached banner"}}})},
                    {"112589", module({json{{"moduleName", "cached row"}}})}});
    load(2);
    ASSERT_EQ(home->deliveries.size(), 2u);
    EXPECT_TRUE(home->deliveries[0].fromCache);
    ASSERT_EQ(home->deliveries[0].items.size(), 1u);
    EXPECT_EQ(home->deliveries[0].items[0].title, "cached row");
    EXPECT_FALSE(home->deliveries[1].fromCache);
    EXPECT_EQ(home->deliveries[1].items.size(), 8u);
}

TEST_F(HomeDataHelperTest, NetworkOutcomes) {
    struct Case {
        const char* name;
        services::ScriptedReply reply;
        bool loaded;
        int code;
        std::size_t banners, items;
    };
    const json list = module({json{{"moduleName", "row"}, {"layout", 2}}});
    // A missing root fails the load with -300, but a missing or malformed banner module only
    // leaves the banners empty and the one row is still delivered. An HTTP failure passes its
    // status on as the code, and an unreadable body gives -200.
    const Case cases[] = {
        {"without the root module", {200, storeAnswer(json{{"112589", list}})}, false, -300, 0, 0},
        {"without the banner module",
         {200, storeAnswer(json{{"112525", module({})}, {"112589", list}})},
         true,
         0,
         0,
         1},
        {"banner module without an array",
         {200,
          storeAnswer(json{{"112525", module({})}, {"112585", json{{"childmodules", 3}}}, {"112589", list}})},
         true,
         0,
         0,
         1},
        {"HTTP 500", {500, json::object()}, false, 500, 0, 0},
        {"an unreadable answer", {200, std::nullopt, std::string("not json")}, false, -200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home->deliveries.clear();
        // Each case starts without a cached copy (a readable answer is kept as one).
        std::filesystem::remove(helper->dataHelper->savePath());
        script(c.reply);
        // The first of the two deliveries is the failure from the cache that was just removed; the
        // network's outcome is the second.
        load(2);
        ASSERT_EQ(home->deliveries.size(), 2u);
        const auto& network = home->deliveries[1];
        EXPECT_EQ(network.loaded, c.loaded);
        EXPECT_FALSE(network.fromCache);
        EXPECT_EQ(network.code, c.code);
        EXPECT_EQ(network.banners.size(), c.banners);
        EXPECT_EQ(network.items.size(), c.items);
    }
}

TEST_F(HomeDataHelperTest, CachedCopyWithoutTheRootSaysNothing) {
    writeCache(json{{"112589", module({})}});
    load(1);
    ASSERT_EQ(home->deliveries.size(), 1u);
    // Had the cached copy spoken, its delivery would be the first one. A first delivery that is
    // not from the cache therefore shows that it was skipped in silence.
    EXPECT_TRUE(home->deliveries[0].loaded);
    EXPECT_FALSE(home->deliveries[0].fromCache);
}

TEST_F(HomeDataHelperTest, ListenerGoneHearsNothing) {
    home.reset();
    helper->dataHelper->loadModuleData();
    // load() cannot be used here, since it waits on the listener that was just released. The case
    // passes when the work runs out without a crash.
    testsupport::runUntilIdle();
    SUCCEED();
}

}  // namespace
