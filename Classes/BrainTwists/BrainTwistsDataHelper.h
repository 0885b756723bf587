#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuizModels.h"

// Knows which quiz of the quiz service holds the brain teasers for the user's language and keeps the
// loaded quiz for the rest of the process. The caller fetches the quiz through `netWorkHelper` and
// hands the outcome to setModelAndNotify().
//
// One instance per process (shared()). Main thread only: setModelAndNotify() may be called from a
// network thread, and moves to the main queue before it stores the quiz, so screens reading
// `model` never race the network thread.
class BrainTwistsDataHelper : public std::enable_shared_from_this<BrainTwistsDataHelper> {
public:
    using Completion = std::function<void(std::shared_ptr<QuizDetailModel> model)>;

    static constexpr const char* kDefaultQuizId = "2126";

    [[nodiscard]] static BrainTwistsDataHelper& shared();

    BrainTwistsDataHelper();
    BrainTwistsDataHelper(const BrainTwistsDataHelper&) = delete;
    BrainTwistsDataHelper& operator=(const BrainTwistsDataHelper&) = delete;

    // Sets `quizId` for the app's language (English for a language the app does not speak).
    void quizIdForCurrentLanguage();
    // On the main queue: stores the quiz (none clears a previous one), then completes with it. The
    // completion runs also when this object has gone by then.
    void setModelAndNotify(std::shared_ptr<QuizDetailModel> model, Completion completion);

    std::string quizId = kDefaultQuizId;
    const std::map<std::string, std::string> quizIdArray;
    std::shared_ptr<QuizDetailModel> model;
    const std::unique_ptr<QuestionDetailDataHelper> netWorkHelper;
};
