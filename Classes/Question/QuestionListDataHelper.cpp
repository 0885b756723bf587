/*
 * Delivers the quiz list first from the cache file, then from the service, both through deliver(),
 * which checks the document and reports a list or a failure. The static functions take the
 * delegate and the path as arguments, so a reply needs nothing from the helper itself. The
 * delegate must be set before fetchList(), which copies it into the request.
 */
#include "Classes/Question/QuestionListDataHelper.h"

#include "Classes/Question/QuizCacheFile.h"
#include "core/FileUtils.h"
#include "core/Reachability.h"

namespace {

constexpr const char* kListPath = "/api/v1/quiz/list?size=999";
constexpr const char* kCategoryId = "100";

}  // namespace

QuestionListDataHelper::QuestionListDataHelper()
    : cacheKey(quizcache::pathOf(std::string("question_main_") + kCategoryId)),
      netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {
    // The four strings under accept_types become a JSON array, as they are not key and value
    // pairs.
    netWorkHelper->body = nlohmann::json{
        {"device", netWorkHelper->devicesDict},
        {"category_id", kCategoryId},
        {"accept_types", {"ACCORDING_OPTION", "ACCORDING_SCORE", "JUMP", "COMBINATION"}},
    };
}

void QuestionListDataHelper::fetchList() {
    // Offline with a usable cache, the receiver gets the list and then kNotReachable as well.
    if (const auto cached = FileUtils::readJSONFile(cacheKey)) {
        parseQuizList(*cached, true);
    }
    const auto probe = Reachability::reachabilityForInternetConnection();
    if (!probe || probe->currentReachabilityStatus() == NetworkStatus::NotReachable) {
        if (const auto receiver = delegate.lock()) {
            receiver->onListFailed(kNotReachable);
        }
        return;
    }
    // The reply may outlive this object: it takes what it needs along.
    netWorkHelper->requestList(
        kListPath, [weakDelegate = delegate, key = cacheKey](std::optional<nlohmann::json> reply) {
            handleReply(weakDelegate, key, reply);
        });
}

void QuestionListDataHelper::loadQuizList(const std::optional<nlohmann::json>& reply) {
    handleReply(delegate, cacheKey, reply);
}

void QuestionListDataHelper::parseQuizList(const nlohmann::json& reply, bool fromCache) {
    deliver(delegate, reply, fromCache);
}

void QuestionListDataHelper::handleReply(const std::weak_ptr<QuestionListDataDelegate>& delegate,
                                         const std::string& cacheKey,
                                         const std::optional<nlohmann::json>& reply) {
    if (!reply) {
        // A document without a quizzes array, so a missing reply ends as kNoList.
        deliver(delegate, nlohmann::json{{"", ""}}, false);
        return;
    }
    deliver(delegate, *reply, false);
    quizcache::store(cacheKey, *reply);
}

void QuestionListDataHelper::deliver(const std::weak_ptr<QuestionListDataDelegate>& delegate,
                                     const nlohmann::json& reply,
                                     bool fromCache) {
    const auto quizzes = reply.is_object() ? reply.find("quizzes") : reply.end();
    bool usable = reply.is_object() && !reply.empty() && quizzes != reply.end() && quizzes->is_array();
    // One element that is not an object rejects the whole list, while an empty array passes and is
    // delivered as an empty list.
    if (usable) {
        for (const auto& element : *quizzes) {
            usable = usable && element.is_object();
        }
    }
    if (!usable) {
        // A bad cache file stays silent, since fetchList() goes on to the network check.
        if (!fromCache) {
            if (const auto receiver = delegate.lock()) {
                receiver->onListFailed(kNoList);
            }
        }
        return;
    }
    std::vector<std::shared_ptr<QuizModel>> list;
    for (const auto& element : *quizzes) {
        list.push_back(QuizModel::initWithDict(element));
    }
    if (const auto receiver = delegate.lock()) {
        receiver->onListLoaded(list, fromCache);
    }
}
