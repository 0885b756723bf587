/*
 * Keeps the state of the running quiz and moves it along one question at a time. start() fills
 * `questions` from the detail and puts the first one; nextQuestion() finds the following one from
 * the length of `answeredQuestions`, or by id in a jump quiz. That list holds the questions put,
 * so its last entry may still lack an answer. submitAnswers() sends what was chosen, and reset()
 * advances the generation by which late completions are recognised and dropped.
 */
#include "Classes/Question/QuestionDataManager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace {

// An optional sign, then digits only, within the 64-bit range.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // std::from_chars takes a minus but no plus, so the sign is cut off above and only a minus is
    // put back: "+7" is parsed as "7", "-3" as itself.
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

QuestionDataManager::QuestionDataManager()
    : questionAnswerHelper(std::make_unique<QuestionAnswerDataHelper>()) {}

std::shared_ptr<QuestionDataManager> QuestionDataManager::shared() {
    // The private constructor rules out std::make_shared, yet a shared_ptr must own the instance,
    // or weak_from_this() in submitAnswers() would yield an empty pointer.
    return foundation::Environment::current().sharedPointer<QuestionDataManager>(
        +[] { return std::shared_ptr<QuestionDataManager>(new QuestionDataManager()); });
}

bool QuestionDataManager::isJumpQuiz() const {
    return detailModel && detailModel->type == "JUMP";
}

void QuestionDataManager::start() {
    questions = detailModel ? detailModel->questions : std::vector<std::shared_ptr<QuestionModel>>();
    if (questions.empty()) {
        return;
    }
    const auto first = questions.front();
    setProgress(*first);
    // A second start pushes the same model again, so the list is then one longer than the number
    // of distinct questions put; nextQuestion() counts on that.
    answeredQuestions.push_back(first);
}

void QuestionDataManager::setProgress(QuestionModel& question) {
    std::size_t position = 0;
    if (isJumpQuiz()) {
        const auto it = std::find_if(questions.begin(), questions.end(),
                                     [&](const auto& entry) { return entry.get() == &question; });
        position = it == questions.end() ? 0 : static_cast<std::size_t>(it - questions.begin());
    } else {
        // Before the question is appended: the first start writes 0/N, the second 1/N.
        position = answeredQuestions.empty() ? static_cast<std::size_t>(-1) : answeredQuestions.size() - 1;
    }
    // The -1 used for an empty list wraps to 0 here. With two entries in an in-order quiz of five,
    // position is 1 and the text is 2/5.
    question.progress =
        std::to_string(static_cast<long long>(position + 1)) + "/" + std::to_string(questions.size());
    question.showProgress = true;
}

std::shared_ptr<QuestionModel> QuestionDataManager::nextQuestion(std::int64_t jumpQuestionId) const {
    if (isJumpQuiz()) {
        const std::string id = std::to_string(jumpQuestionId);
        const auto it = std::find_if(questions.begin(), questions.end(),
                                     [&](const auto& entry) { return entry->questionId == id; });
        return it == questions.end() ? nullptr : *it;
    }
    const std::size_t answered = answeredQuestions.size();
    // Nothing put yet has no "newest" to follow.
    if (answered == 0 || answered > questions.size()) {
        return nullptr;
    }
    // After both starts the size is 2, and questions[1] is the second question. In a quiz of five,
    // size 5 gives the last question and size 6 ends the quiz.
    return questions[answered - 1];
}

// Drops the newest question and reopens the one before it. From q1, q1, q2, q3 it leaves q1, q1,
// q2, clears the answer of q2 and sets showRevoke on q1. The models are shared with the detail, so
// the answer disappears there too.
void QuestionDataManager::revokeLastAnswer() {
    if (answeredQuestions.empty()) {
        return;
    }
    answeredQuestions.pop_back();
    if (answeredQuestions.empty()) {
        return;
    }
    auto& newest = *answeredQuestions.back();
    newest.answer = nullptr;
    newest.showProgress = true;
    if (answeredQuestions.size() >= 2) {
        answeredQuestions[answeredQuestions.size() - 2]->showRevoke = true;
    }
}

bool QuestionDataManager::isResultLocked() const {
    if (!quizModel || !quizModel->purchase) {
        return false;
    }
    // An `ext` that is not a whole number leaves the result unlocked: "6" locks it, "5" and "6.5"
    // do not.
    const auto value = wholeNumber(quizModel->ext);
    return value && *value >= 6;
}

void QuestionDataManager::reset() {
    quizModel = nullptr;
    detailModel = nullptr;
    answerModel = nullptr;
    showResultCell.reset();
    questions.clear();
    answeredQuestions.clear();
    // Makes the submissions still under way stale, even when the next quiz is the same one.
    ++generation_;
}

void QuestionDataManager::submitAnswers(std::weak_ptr<QuestionAnswerReceiver> receiver) {
    if (!detailModel) {
        return;
    }
    const auto generation = generation_;
    const auto caller = std::this_thread::get_id();
    // Only the calling thread reads this, and only while the call is running: a completion that
    // runs then, on this thread, is the request layer's at-once failure.
    auto sending = std::make_shared<bool>(true);
    auto completion = [weakSelf = weak_from_this(), receiver, generation, caller,
                       sending](std::shared_ptr<QuestionAnswerModel> result) {
        // The thread is compared first, so a completion on another thread never touches the
        // unguarded bool. The receiver is called here before submitAnswers() returns, and `result`
        // is ignored.
        if (std::this_thread::get_id() == caller && *sending) {
            const auto self = weakSelf.lock();
            if (!self || self->generation_ != generation) {
                return;
            }
            self->answerModel = nullptr;
            if (const auto target = receiver.lock()) {
                target->onAnswerFailure();
            }
            return;
        }
        foundation::dispatchToMain([weakSelf, receiver, generation, result = std::move(result)] {
            const auto self = weakSelf.lock();
            // Tested on the main queue, where reset() runs too, so no reset can slip in between
            // this test and the write below.
            if (!self || self->generation_ != generation) {
                return;
            }
            self->answerModel = result;
            if (const auto target = receiver.lock()) {
                target->onAnswerResult(result);
            }
        });
    };

    if (isJumpQuiz()) {
        if (answeredQuestions.empty()) {
            return;
        }
        const auto& newest = answeredQuestions.back();
        // A question left without an answer still sends one: option 1, with no name.
        const auto answer = newest->answer ? AnswerModel::make(newest->answer->name, newest->answer->optionId)
                                           : AnswerModel::make("", 1);
        questionAnswerHelper->submitJumpAnswer(newest->questionId, *answer, std::move(completion));
    } else {
        std::vector<std::shared_ptr<AnswerModel>> answers;
        for (const auto& question : answeredQuestions) {
            if (question->answer) {
                answers.push_back(AnswerModel::make(question->answer->name, question->answer->optionId));
            }
        }
        questionAnswerHelper->submitAnswers(*detailModel, answers, std::move(completion));
    }
    *sending = false;
}
