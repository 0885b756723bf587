// The article loaders against the services stand-in: the cache file first, then the service's reply,
// and each failure text.

#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Article/ArticleDataHelper.h"
#include "core/FileUtils.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/LinkMonitor.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using nlohmann::json;

// The status block of an accepted reply, shared by the cached files and the scripted replies
// below.
const json kSuccess = {{"status_code", "SUCCESS"}, {"message", ""}};

// What a loader told its delegate, one line per call, from whichever thread.
class Recorder : public ArticleListDataDelegate, public ArticleDataDelegate {
public:
    void articleListDidLoad(const std::vector<std::shared_ptr<ArticleGroupModel>>& groups,
                            bool fromCache) override {
        // Gives lines such as "loaded Old_001:1 cached", with the number of articles after each
        // type. A list without groups gives just "loaded fresh".
        std::string line = "loaded";
        for (const auto& group : groups) {
            line += " " + group->type + ":" + std::to_string(group->list.size());
        }
        add(line + (fromCache ? " cached" : " fresh"));
    }
    void articleListDidFail(const std::string& message) override { add("failed " + message); }
    void articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool fromCache) override {
        add("article " + std::to_string(article->id) + " " + article->type +
            (fromCache ? " cached" : " fresh"));
    }
    void articleDidFail(const std::string& message) override { add("failed " + message); }

    void add(std::string line) {
        // Loader callbacks and the waiting test may run on different threads, so the vector is
        // touched only under the lock.
        std::lock_guard lock(mutex);
        events.push_back(std::move(line));
    }
    std::vector<std::string> snapshot() {
        // Returns a copy made under the lock, so the caller can compare it while further events
        // arrive.
        std::lock_guard lock(mutex);
        return events;
    }

    // Guards `events`.
    std::mutex mutex;
    std::vector<std::string> events;
};

class ArticleDataHelperTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }
    void goOffline() { net::LinkMonitor::shared().setOverrideForTesting(net::LinkState{}); }
    // Waits for at least `count` events. An extra one that has already arrived is not hidden,
    // because the callers compare the complete list afterwards.
    void waitForEvents(Recorder& recorder, std::size_t count) {
        waitFor([&] { return recorder.snapshot().size() >= count; });
    }
};

TEST_F(ArticleDataHelperTest, ListSequences) {
    const json cached = {{"status_result", kSuccess},
                         {"data", {{{"type", "Old_001"}, {"article_list", {{{"id", 1}}}}}}}};
    struct Case {
        const char* name;
        bool online;
        // The cache file's text, if any.
        std::optional<std::string> cacheFile;
        std::optional<services::ScriptedReply> scripted;
        std::vector<std::string> events;
        // What the cache file holds afterwards under "data": its size, -1 without the key.
        std::optional<int> fileGroups;
    };
    services::ScriptedReply noData;
    // A successful status without the "data" key: the loader reports a parse error, yet the reply
    // is still written to the cache file, hence -1 for this case.
    noData.json = json{{"status_result", kSuccess}, {"article_groups", json::array()}};
    services::ScriptedReply emptyData;
    // An empty array under "data" is a valid answer. It is delivered as a list without groups and
    // replaces the cached one, leaving 0 groups in the file.
    emptyData.json = json{{"status_result", kSuccess}, {"data", json::array()}};
    services::ScriptedReply serverError;
    serverError.status = 500;
    serverError.rawBody = "oops";
    const Case cases[] = {
        {"offline, no cache", false, std::nullopt, std::nullopt, {"failed 无网络"}, std::nullopt},
        {"offline with a cache",
         false,
         cached.dump(),
         std::nullopt,
         {"loaded Old_001:1 cached", "failed 无网络"},
         1},
        {"online with a cache",
         true,
         cached.dump(),
         std::nullopt,
         {"loaded Old_001:1 cached", "loaded Face_001:1 Sleep_010:2 Palm_002:1 fresh"},
         3},
        {"no data", true, std::nullopt, noData, {"failed parse error"}, -1},
        {"empty data", true, cached.dump(), emptyData, {"loaded Old_001:1 cached", "loaded fresh"}, 0},
        {"a cache that is no dictionary", false, "[1, 2]", std::nullopt, {"failed 无网络"}, std::nullopt},
        {"a scripted 500", true, std::nullopt, serverError, {"failed dict == nil"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from its own cache file, so the one left by the case before is removed
        // first.
        std::filesystem::remove(articlecache::listPath());
        if (c.cacheFile) {
            ASSERT_TRUE(foundation::FileManager::writeAtomically(articlecache::listPath(), *c.cacheFile));
        }
        standIn->clearScripts();
        if (c.scripted) {
            standIn->script(ArticleListDataHelper::kListPath, *c.scripted);
        }
        // The link state has to be in place before load(), because the list loader reports a
        // missing network instead of sending a request.
        net::LinkState link;
        link.reachable = c.online;
        link.interfaceName = c.online ? "wlan0" : "";
        net::LinkMonitor::shared().setOverrideForTesting(link);

        auto recorder = std::make_shared<Recorder>();
        // The helper lives to the end of the loop body, past the wait for the file, so it is not
        // destroyed while its reply is still being handled.
        ArticleListDataHelper helper;
        helper.delegate = recorder;
        helper.load();
        waitForEvents(*recorder, c.events.size());
        EXPECT_EQ(recorder->snapshot(), c.events);
        // The file is written after the delivery, on the session's queue.
        const auto groupsInFile = []() -> std::optional<int> {
            const auto file = FileUtils::readJSONFile(articlecache::listPath());
            if (!file) {
                return std::nullopt;
            }
            // Three outcomes are kept apart: no readable file gives nullopt, a file without the
            // key gives -1, and otherwise the number of groups is returned.
            return file->contains("data") ? static_cast<int>(file->at("data").size()) : -1;
        };
        if (c.fileGroups) {
            waitFor([&] { return groupsInFile() == c.fileGroups; });
        } else {
            // A file may remain only where the case put one itself. The text "[1, 2]" is such a
            // file: it is valid JSON, but not a dictionary, so nothing is delivered from it.
            EXPECT_TRUE(!groupsInFile() || c.cacheFile) << "a file appeared";
        }
    }
}

TEST_F(ArticleDataHelperTest, TheListIsSignedAndCarriesTheDevice) {
    auto recorder = std::make_shared<Recorder>();
    ArticleListDataHelper helper;
    helper.delegate = recorder;
    helper.load();
    waitForEvents(*recorder, 1);
    const auto exchanges = standIn->exchanges();
    // ASSERT, because the lines below index the first exchange.
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].status, 200);
    ASSERT_TRUE(exchanges[0].verdict.bodyJSON);
    // The device block that reached the service must equal the one held by the helper's network
    // object, so nothing was lost on the way through signing.
    EXPECT_EQ(exchanges[0].verdict.bodyJSON->at("device"), helper.netWorkHelper->devicesDict);
}

TEST_F(ArticleDataHelperTest, ArticleFetchDeliversTheCacheThenTheReplyAndStoresIt) {
    const std::string path = articlecache::articlePath(504);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), foundation::FileManager::documentsDirectory());
    struct Case {
        const char* name;
        long long id;
        std::optional<services::ScriptedReply> scripted;
        std::vector<std::string> events;
    };
    services::ScriptedReply noArticle;
    noArticle.json = json{{"status_result", kSuccess}};
    noArticle.times = 1;
    // The cases build on each other: the first stores article 504, the next two are served that
    // copy first, and the last uses an id that has no stored copy.
    const Case cases[] = {
        {"first fetch", 504, std::nullopt, {"article 504 Sleep_010 fresh"}},
        {"again: the stored copy first",
         504,
         std::nullopt,
         {"article 504 Sleep_010 cached", "article 504 Sleep_010 fresh"}},
        {"a reply without an article",
         504,
         noArticle,
         {"article 504 Sleep_010 cached", "failed parse error"}},
        {"an unknown id", 9999, std::nullopt, {"failed dict == nil"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scripted) {
            standIn->script(ArticleDataHelper::kFetchPath, *c.scripted);
        }
        auto recorder = std::make_shared<Recorder>();
        ArticleDataHelper helper;
        helper.delegate = recorder;
        helper.fetchArticles("Sleep_010", c.id);
        // The request body is filled in before fetchArticles() returns, so it can be read without
        // waiting.
        EXPECT_EQ(helper.netWorkHelper->body->at("article_id"), c.id);
        waitForEvents(*recorder, c.events.size());
        EXPECT_EQ(recorder->snapshot(), c.events);
        if (c.events.back().ends_with("fresh")) {
            // Stored after the delivery, on the session's queue.
            waitFor([&] { return FileUtils::readJSONFile(path).has_value(); });
        }
    }
    // The reply without an article still replaced the stored copy.
    waitFor([&] {
        // A stored file that lacks the "article" key can only come from the scripted reply, since
        // the earlier ones carried an article.
        const auto file = FileUtils::readJSONFile(path);
        return file && !file->contains("article");
    });
}

TEST_F(ArticleDataHelperTest, TheArticleFetchDoesNotAskTheLinkFirst) {
    goOffline();
    auto recorder = std::make_shared<Recorder>();
    ArticleDataHelper helper;
    helper.delegate = recorder;
    helper.fetchArticles("Palm_002", 503);
    waitForEvents(*recorder, 1);
    EXPECT_EQ(recorder->snapshot(), (std::vector<std::string>{"article 503 Palm_002 fresh"}));
}

}  // namespace
