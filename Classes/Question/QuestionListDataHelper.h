#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Question/QuizModels.h"
#include "core/QuestionNetworkHelper.h"

// The receiver of the quiz list: the quiz list screen.
class QuestionListDataDelegate {
public:
    virtual ~QuestionListDataDelegate() = default;
    // A list was read from the cache file (fromCache true) or from the service.
    virtual void onListLoaded(const std::vector<std::shared_ptr<QuizModel>>& list, bool fromCache) = 0;
    // kNotReachable: no network at the check; kNoList: the service gave no usable list.
    virtual void onListFailed(int code) = 0;
};

// Loads the list of personality quizzes: the cached list at once, then a fresh one from the service
// when the network is reachable, which replaces the cache file ("question_main_100").
//
// Owned by the quiz list screen; the delegate is not retained, so a delivery after the screen has
// gone is dropped. The cached delivery and the -99 run on the caller's thread (main); replies run on
// the URL session's queue, and the delegate moves to the main queue itself. A reply that arrives
// after this object is gone is still written to the cache.
class QuestionListDataHelper {
public:
    static constexpr int kNotReachable = -99;
    static constexpr int kNoList = -300;

    QuestionListDataHelper();
    virtual ~QuestionListDataHelper() = default;
    QuestionListDataHelper(const QuestionListDataHelper&) = delete;
    QuestionListDataHelper& operator=(const QuestionListDataHelper&) = delete;

    // The cached list, the reachability check, then the request.
    virtual void fetchList();
    // Handles the list reply: the delegate first, then the cache file.
    void loadQuizList(const std::optional<nlohmann::json>& reply);
    // Turns a reply into quiz records and tells the delegate.
    virtual void parseQuizList(const nlohmann::json& reply, bool fromCache);

    // The full path of the list cache file.
    const std::string cacheKey;
    std::weak_ptr<QuestionListDataDelegate> delegate;
    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;

private:
    static void deliver(const std::weak_ptr<QuestionListDataDelegate>& delegate,
                        const nlohmann::json& reply,
                        bool fromCache);
    static void handleReply(const std::weak_ptr<QuestionListDataDelegate>& delegate,
                            const std::string& cacheKey,
                            const std::optional<nlohmann::json>& reply);
};
