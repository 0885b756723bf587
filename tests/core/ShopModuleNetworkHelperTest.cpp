/*
 * Checks how a store module is loaded in two steps: the listener first hears the cached copy, or a
 * failure saying there is none, and then the network result. A good reply replaces the cache file,
 * while transport and service errors leave the cache as it was. The file name is built from the
 * module and the language in force when the loader was created, so loaders of the same pair share
 * one file.
 */
#include "core/ShopModuleNetworkHelper.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

using testsupport::SignedServicesTest;

// One record for either kind of callback. loaded tells which it was: data is filled only for a
// success, message and code only for a failure.
struct Call {
    bool loaded = false;
    nlohmann::json data;
    std::string message;
    int code = 0;
    bool fromCache = false;
    bool onMain = false;
};

// Keeps the calls in order of arrival, so index 0 is the cache answer and index 1 the network
// answer. The thread is noted inside the callback, since it cannot be found out afterwards.
class RecordingListener : public OnModuleDataListener {
public:
    void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) override {
        // The values are matched to Call's fields by position, so reordering that struct means
        // changing both callbacks.
        calls.push_back({true, data, {}, 0, fromCache, foundation::RunLoop::isMainThread()});
    }
    void onModuleDataFailed(const std::string& message, int code, bool fromCache) override {
        calls.push_back({false, {}, message, code, fromCache, foundation::RunLoop::isMainThread()});
    }
    std::vector<Call> calls;
};

class ShopModuleNetworkHelperTest : public SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    // Runs one load and waits for the cache and the network answer. Tests that look at calls[1]
    // assert the size first, so a missing answer ends the test instead of reading past the end.
    std::shared_ptr<RecordingListener> load(ShopModuleNetworkHelper& helper, std::size_t expectedCalls = 2) {
        auto listener = std::make_shared<RecordingListener>();
        // Set before loading starts, or the cache answer could be missed.
        helper.delegate = listener;
        helper.loadModuleData();
        waitFor([&] { return listener->calls.size() >= expectedCalls; });
        return listener;
    }
};

TEST_F(ShopModuleNetworkHelperTest, PathAndCacheFileAreFixedAtCreation) {
    ShopModuleNetworkHelper english("112525");
    EXPECT_TRUE(english.path().starts_with("/quillomart/rest/store/module/112525?phead="));
    EXPECT_TRUE(english.path().ends_with("&pageId=0"));
    EXPECT_EQ(english.savePath(), foundation::FileManager::documentsDirectory() / "module-112525-en");
    // The language changes after english was created, and its file name stays "-en"; only a new
    // loader picks up the change. "zh-Hant-TW" is shortened to zh-TW, without the script part.
    foundation::DeviceInfo::current().setPreferredLanguages({"zh-Hant-TW"});
    EXPECT_EQ(english.savePath().filename(), "module-112525-en");
    EXPECT_EQ(ShopModuleNetworkHelper("112525").savePath().filename(), "module-112525-zh-TW");
    // German has no variant of its own here and falls back to "en".
    foundation::DeviceInfo::current().setPreferredLanguages({"de-DE"});
    EXPECT_EQ(ShopModuleNetworkHelper("112525").savePath().filename(), "module-112525-en");
}

TEST_F(ShopModuleNetworkHelperTest, WithoutCacheTheNetworkAnswerFollowsAndIsKept) {
    ShopModuleNetworkHelper helper("112525");
    const auto listener = load(helper);
    ASSERT_EQ(listener->calls.size(), 2u);
    // An absent cache is reported as a failure with code 0 and fromCache set, which tells it apart
    // from a network failure with code -200.
    EXPECT_FALSE(listener->calls[0].loaded);
    EXPECT_EQ(listener->calls[0].message, "没有缓存数据");
    EXPECT_EQ(listener->calls[0].code, 0);
    EXPECT_TRUE(listener->calls[0].fromCache);

    EXPECT_TRUE(listener->calls[1].loaded);
    EXPECT_FALSE(listener->calls[1].fromCache);
    EXPECT_TRUE(listener->calls[1].onMain);
    EXPECT_TRUE(listener->calls[1].data.contains("112585"));

    // Read straight after the second call, so the file must be in place by the time the listener
    // hears the network answer. The content is compared as parsed JSON, so formatting does not
    // matter.
    const auto cached = foundation::FileManager::readTextFile(helper.savePath());
    ASSERT_TRUE(cached);
    EXPECT_EQ(nlohmann::json::parse(*cached), listener->calls[1].data);
    // Written whole, through a temporary file that is gone.
    const auto entries =
        foundation::FileManager::contentsOfDirectory(foundation::FileManager::documentsDirectory());
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 1u);
}

TEST_F(ShopModuleNetworkHelperTest, FreshReplyReplacesTheCacheAndAnswersFirstNextTime) {
    ShopModuleNetworkHelper helper("112525");
    // Seeds an earlier copy with keys of its own, so that anything left of it after the reply
    // would show.
    ASSERT_TRUE(foundation::FileManager::writeAtomically(
        helper.savePath(), R"({"old":{"childmodules":[], "padding":"a long old copy"}})"));
    auto listener = load(helper);
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_TRUE(listener->calls[0].loaded);
    EXPECT_TRUE(listener->calls[0].fromCache);
    EXPECT_TRUE(listener->calls[0].data.contains("old"));
    const nlohmann::json fresh = listener->calls[1].data;

    // Another loader of the same module and language shares the file.
    ShopModuleNetworkHelper twin("112525");
    // The twin's first answer equals the whole fresh object, so the old copy was replaced and not
    // merged.
    listener = load(twin);
    EXPECT_EQ(listener->calls[0].data, fresh);
    EXPECT_TRUE(listener->calls[0].fromCache);
}

TEST_F(ShopModuleNetworkHelperTest, CachedCopyThenTransportFailure) {
    // Nothing listens on the unused port, so the connection itself fails and no service reply is
    // involved. The host is changed before the loader is created.
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["hosts"]["overseas"]["storeModule"] =
            "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
    });
    ShopModuleNetworkHelper helper("112525");
    ASSERT_TRUE(foundation::FileManager::writeAtomically(helper.savePath(), R"({"112589":{}})"));
    const auto listener = load(helper);
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_TRUE(listener->calls[0].loaded);
    EXPECT_FALSE(listener->calls[1].loaded);
    EXPECT_EQ(listener->calls[1].code, -200);
    EXPECT_FALSE(listener->calls[1].message.empty());
    EXPECT_FALSE(listener->calls[1].fromCache);
    // The cached copy stays.
    EXPECT_EQ(foundation::FileManager::readTextFile(helper.savePath()), R"({"112589":{}})");
}

// A service error uses the same code, -200, as a transport failure, so only the message tells them
// apart. The error reply must not end up in the cache, where the next load would present it as
// module data.
TEST_F(ShopModuleNetworkHelperTest, ServiceErrorCarriesItsMessage) {
    ShopModuleNetworkHelper helper("424242");
    const auto listener = load(helper);
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_EQ(listener->calls[1].message, "no such module");
    EXPECT_EQ(listener->calls[1].code, -200);
    EXPECT_FALSE(foundation::FileManager::fileExists(helper.savePath()));
}

TEST_F(ShopModuleNetworkHelperTest, CacheThatIsNotAnObjectCountsAsNone) {
    ShopModuleNetworkHelper helper("112525");
    // Valid JSON, but an array: being parseable is not enough, and the listener hears the same
    // message as for an absent file.
    ASSERT_TRUE(foundation::FileManager::writeAtomically(helper.savePath(), "[1, 2]"));
    const auto listener = load(helper);
    EXPECT_EQ(listener->calls[0].message, "没有缓存数据");
}

TEST_F(ShopModuleNetworkHelperTest, WithoutListenerItStillFetchesAndCaches) {
    auto helper = std::make_unique<ShopModuleNetworkHelper>("112525");
    // A copy of the path, so it can still be used after the loader is destroyed.
    const auto savePath = helper->savePath();
    // No delegate is set, so both steps have to cope with having nobody to tell.
    helper->loadModuleData();
    // The loader may be gone before the reply arrives.
    helper.reset();
    // With no listener and no loader left, the cache file is the one visible sign that the reply
    // was handled.
    waitFor([&] { return foundation::FileManager::fileExists(savePath); });
}

}  // namespace
