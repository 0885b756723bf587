#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Article/ArticleModel.h"
#include "core/QuestionNetworkHelper.h"

// The failure texts both loaders report.
namespace articlefailure {
inline constexpr const char* kNoNetwork = "无网络";
inline constexpr const char* kNoReply = "dict == nil";
inline constexpr const char* kParseError = "parse error";
}  // namespace articlefailure

// The receiver of the article list: the list screen.
class ArticleListDataDelegate {
public:
    virtual ~ArticleListDataDelegate() = default;
    // Called on the caller's thread for the cache file, on the URL session's queue for a reply.
    virtual void articleListDidLoad(const std::vector<std::shared_ptr<ArticleGroupModel>>& groups,
                                    bool fromCache) = 0;
    virtual void articleListDidFail(const std::string& message) = 0;
};

// The receiver of one article: the list screen or the home screen.
class ArticleDataDelegate {
public:
    virtual ~ArticleDataDelegate() = default;
    virtual void articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool fromCache) = 0;
    virtual void articleDidFail(const std::string& message) = 0;
};

// The cache files of the article loaders, in the documents folder: the whole last accepted reply,
// pretty-printed, replaced atomically. Any thread.
namespace articlecache {
[[nodiscard]] std::string listPath();
// "article_<id>", beside the list's file rather than in whatever folder the process runs in.
[[nodiscard]] std::string articlePath(long long articleId);
void store(const std::string& path, const nlohmann::json& reply);
}  // namespace articlecache

// Loads the article groups: the cached list at once, then, when the network is reachable, the
// service's list, which replaces the cache file ("article_list"). The cache has no age limit.
//
// Owned by the list screen; the delegate is weak, so a reply after the screen has gone is dropped
// (and still written to the cache). Every load starts afresh and cancels nothing.
class ArticleListDataHelper {
public:
    static constexpr const char* kListPath = "/api/v1/article/list/by_lang";

    ArticleListDataHelper();
    ArticleListDataHelper(const ArticleListDataHelper&) = delete;
    ArticleListDataHelper& operator=(const ArticleListDataHelper&) = delete;

    void load();

    std::weak_ptr<ArticleListDataDelegate> delegate;
    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;
};

// Fetches one full article: the cached copy of its last reply at once, then the service's reply,
// which replaces that file. Both are delivered; what a caller does with the second is its own rule.
//
// Owned by the screen that opens articles; delegate weak, as for the list.
class ArticleDataHelper {
public:
    static constexpr const char* kFetchPath = "/api/v1/article/fetch";

    ArticleDataHelper();
    ArticleDataHelper(const ArticleDataHelper&) = delete;
    ArticleDataHelper& operator=(const ArticleDataHelper&) = delete;

    void fetchArticles(std::string type, long long articleId);

    std::string type;
    std::weak_ptr<ArticleDataDelegate> delegate;
    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;
};
