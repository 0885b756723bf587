/*
 * Loads the article list and single articles in two steps: the cached file is delivered first,
 * then the service's reply passes through the same deliver function and is written to the file.
 * The fromCache flag goes along with the data, so an unusable cache file is passed over in silence
 * while an unusable reply is reported. The completions carry copies of the weak delegate and of
 * what names the cache file.
 */
#include "Classes/Article/ArticleDataHelper.h"

#include "core/AppSettings.h"
#include "core/FileUtils.h"
#include "core/Reachability.h"
#include "platform/foundation/FileManager.h"

namespace articlecache {

std::string listPath() {
    return (foundation::FileManager::documentsDirectory() / "article_list").string();
}

std::string articlePath(long long articleId) {
    return (foundation::FileManager::documentsDirectory() / ("article_" + std::to_string(articleId)))
        .string();
}

void store(const std::string& path, const nlohmann::json& reply) {
    std::string text;
    try {
        // dump throws when a string in the reply is not valid UTF-8; the file from an earlier
        // reply then stays as it was.
        text = reply.dump(2);
    } catch (const nlohmann::json::exception& error) {
        printLog(std::string("article cache not written: ") + error.what());
        return;
    }
    if (!foundation::FileManager::writeAtomically(path, text)) {
        printLog("article cache not written: " + path);
    }
}

}  // namespace articlecache

namespace {

// Delivers the groups of a reply; a reply without a "data" array of dictionaries is a failure only
// when it came from the service.
void deliverList(const std::weak_ptr<ArticleListDataDelegate>& weakDelegate,
                 const nlohmann::json& reply,
                 bool fromCache) {
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    // An empty array is usable and delivers an empty list, while a single element that is not an
    // object rejects the whole list, so the receiver never gets part of one.
    bool usable = reply.is_object() && data != reply.end() && data->is_array();
    if (usable) {
        for (const auto& element : *data) {
            usable = usable && element.is_object();
        }
    }
    // Locked once for the whole delivery, so the receiver stays alive until its call returns.
    const auto receiver = weakDelegate.lock();
    if (!usable) {
        if (!fromCache && receiver) {
            receiver->articleListDidFail(articlefailure::kParseError);
        }
        return;
    }
    std::vector<std::shared_ptr<ArticleGroupModel>> groups;
    for (const auto& element : *data) {
        groups.push_back(ArticleGroupModel::initWithDict(element));
    }
    if (receiver) {
        receiver->articleListDidLoad(groups, fromCache);
    }
}

// The type comes from the caller, since only the "article" object of the reply is read.
void deliverArticle(const std::weak_ptr<ArticleDataDelegate>& weakDelegate,
                    const std::string& type,
                    const nlohmann::json& reply,
                    bool fromCache) {
    const auto article = reply.is_object() ? reply.find("article") : reply.end();
    const auto receiver = weakDelegate.lock();
    if (article == reply.end() || !article->is_object()) {
        if (!fromCache && receiver) {
            receiver->articleDidFail(articlefailure::kParseError);
        }
        return;
    }
    if (receiver) {
        receiver->articleDidLoad(ArticleModel::initWithDict(type, *article), fromCache);
    }
}

}  // namespace

ArticleListDataHelper::ArticleListDataHelper() : netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {
    // The list's body does not depend on the request, so it is set once; fetchArticles builds its
    // own each time because it holds the article's id.
    netWorkHelper->body = nlohmann::json{{"device", netWorkHelper->devicesDict}};
}

// The cache is read before the network is looked at, so without a network the receiver can get the
// cached groups and then kNoNetwork within one call.
void ArticleListDataHelper::load() {
    const std::string path = articlecache::listPath();
    if (const auto cached = FileUtils::readJSONFile(path)) {
        deliverList(delegate, *cached, true);
    }
    const auto probe = Reachability::reachabilityForInternetConnection();
    // A probe that could not be made counts as no network.
    if (!probe || probe->currentReachabilityStatus() == NetworkStatus::NotReachable) {
        if (const auto receiver = delegate.lock()) {
            receiver->articleListDidFail(articlefailure::kNoNetwork);
        }
        return;
    }
    // The reply may outlive this object: it takes what it needs along.
    netWorkHelper->request(kListPath, [weakDelegate = delegate, path](std::optional<nlohmann::json> reply) {
        if (!reply) {
            if (const auto receiver = weakDelegate.lock()) {
                receiver->articleListDidFail(articlefailure::kNoReply);
            }
            return;
        }
        deliverList(weakDelegate, *reply, false);
        articlecache::store(path, *reply);
    });
}

ArticleDataHelper::ArticleDataHelper() : netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {}

void ArticleDataHelper::fetchArticles(std::string articleType, long long articleId) {
    type = std::move(articleType);
    netWorkHelper->body = nlohmann::json{{"device", netWorkHelper->devicesDict}, {"article_id", articleId}};
    if (const auto cached = FileUtils::readJSONFile(articlecache::articlePath(articleId))) {
        deliverArticle(delegate, type, *cached, true);
    }
    // Nothing checks the network first here. The type is copied into the completion because
    // another fetch may change the member before this reply comes, and the id handed back with the
    // reply picks the cache file, so overlapping fetches keep to their own article.
    netWorkHelper->postForArticles(
        kFetchPath, articleId,
        [weakDelegate = delegate, groupType = type](std::optional<nlohmann::json> reply, long long id) {
            if (!reply) {
                if (const auto receiver = weakDelegate.lock()) {
                    receiver->articleDidFail(articlefailure::kNoReply);
                }
                return;
            }
            deliverArticle(weakDelegate, groupType, *reply, false);
            articlecache::store(articlecache::articlePath(id), *reply);
        });
}
