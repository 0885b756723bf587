#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Classes/Question/QuizModels.h"
#include "core/QuestionNetworkHelper.h"

// Loads one quiz with its questions and keeps the last reply for each quiz in a cache file of its
// own ("question_detail_" + the quiz id). A cached detail younger than 30 minutes needs no request;
// freshCachedQuizDetail() applies that rule for every caller.
//
// Keeps nothing between calls but its sender; each fetch sets the sender's body and sends in one
// step, on the main thread. The fetch's completion runs on the URL session's queue and also when
// this object has gone; callers move to the main queue themselves.
class QuestionDetailDataHelper {
public:
    using Completion = std::function<void(std::shared_ptr<QuizDetailModel> detail)>;

    // How long a cached detail is used without asking the service.
    static constexpr double kFreshSeconds = 1800;

    QuestionDetailDataHelper();
    QuestionDetailDataHelper(const QuestionDetailDataHelper&) = delete;
    QuestionDetailDataHelper& operator=(const QuestionDetailDataHelper&) = delete;

    // The cache file's path for a quiz id (an integer's decimal text).
    [[nodiscard]] static std::string cachePath(std::string_view quizId);
    // The cached detail of any age, read now; none without a file holding a "quiz" dictionary.
    [[nodiscard]] static std::shared_ptr<QuizDetailModel> cachedQuizDetail(std::string_view quizId);
    // The cached detail when its file was written less than kFreshSeconds ago (on the app's clock).
    [[nodiscard]] static std::shared_ptr<QuizDetailModel> freshCachedQuizDetail(std::string_view quizId);

    // Asks the service; the completion runs once, with the fresh detail, or the cached one of any
    // age when the reply has none, or none. A successful reply replaces the cache file after the
    // completion has run.
    void fetchQuizDetail(const std::string& quizId, Completion completion);

    // What the screens that open a quiz do: the fresh cached detail without a request, else
    // fetchQuizDetail(). Either way the completion runs later, on the main queue.
    void loadQuizDetail(const std::string& quizId, Completion completion);

    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;
};
