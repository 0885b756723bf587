#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/Question/QuestionAnswerDataHelper.h"
#include "Classes/Question/QuizModels.h"

// The receiver of a submission: the quiz conversation table.
class QuestionAnswerReceiver {
public:
    virtual ~QuestionAnswerReceiver() = default;
    // The service's result, or none when the request or its reply failed.
    virtual void onAnswerResult(std::shared_ptr<QuestionAnswerModel> result) = 0;
    // The request could not be sent at all.
    virtual void onAnswerFailure() = 0;
};

// The one personality quiz the user is taking: the quiz and its detail, the questions put so far,
// the result and whether it is on show. It decides the next question (in order, or by a jump
// option's target), writes each question's progress text, takes back the last answer, tells whether
// the result is locked, and submits the answers.
//
// One instance per process (shared()). Main thread only: a submission's outcome comes back to the
// main queue before it writes `answerModel` and calls the receiver, and is dropped when the quiz has
// been reset since it was sent, so a late reply never lands in the next quiz.
class QuestionDataManager : public std::enable_shared_from_this<QuestionDataManager> {
public:
    [[nodiscard]] static std::shared_ptr<QuestionDataManager> shared();

    QuestionDataManager(const QuestionDataManager&) = delete;
    QuestionDataManager& operator=(const QuestionDataManager&) = delete;

    // Puts the first question (again: a second start appends it once more, under the table's guide
    // row).
    void start();
    void setProgress(QuestionModel& question);
    // The question after the newest: by the chosen option's jump id in a branching quiz, else in
    // order; none when the quiz is complete.
    [[nodiscard]] std::shared_ptr<QuestionModel> nextQuestion(std::int64_t jumpQuestionId) const;
    void revokeLastAnswer();
    // `purchase` with an `ext` of 6 or more.
    [[nodiscard]] bool isResultLocked() const;
    void reset();
    // Sends the answers; the receiver hears once, on the main queue, unless the quiz is reset first.
    void submitAnswers(std::weak_ptr<QuestionAnswerReceiver> receiver);

    [[nodiscard]] bool isJumpQuiz() const;
    // Which quiz the state holds now: advanced by every reset, so a step scheduled for one quiz can
    // tell that the quiz it was made for has gone.
    [[nodiscard]] std::uint64_t generation() const { return generation_; }

    std::shared_ptr<QuizModel> quizModel;
    std::shared_ptr<QuizDetailModel> detailModel;
    std::vector<std::shared_ptr<QuestionModel>> questions;
    std::vector<std::shared_ptr<QuestionModel>> answeredQuestions;
    std::shared_ptr<QuestionAnswerModel> answerModel;
    std::optional<bool> showResultCell;
    const std::unique_ptr<QuestionAnswerDataHelper> questionAnswerHelper;

private:
    QuestionDataManager();

    // Advanced by every reset; a submission's outcome counts only for the generation it was sent in.
    std::uint64_t generation_ = 0;
};
