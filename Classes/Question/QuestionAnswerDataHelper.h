#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Question/QuizModels.h"
#include "core/QuestionNetworkHelper.h"

// Posts the options the user chose and reads the quiz's result from the reply.
//
// Keeps nothing between calls but its sender; each submission sets the sender's body and sends in
// one step, on the main thread. Completions run on the URL session's queue (at once, on the
// caller's thread, when the request's address cannot be formed) and also when this object has gone.
class QuestionAnswerDataHelper {
public:
    using Completion = std::function<void(std::shared_ptr<QuestionAnswerModel> result)>;

    QuestionAnswerDataHelper();
    QuestionAnswerDataHelper(const QuestionAnswerDataHelper&) = delete;
    QuestionAnswerDataHelper& operator=(const QuestionAnswerDataHelper&) = delete;

    // "question_id" is the quiz's id and "quiz_type" its type; the answers go in the order given,
    // duplicates included.
    void submitAnswers(const QuizModel& quiz,
                       const std::vector<std::shared_ptr<AnswerModel>>& answers,
                       Completion completion);
    // One answer of a branching quiz: "question_id" is the question's id, "quiz_type" "JUMP".
    void submitJumpAnswer(const std::string& questionId, const AnswerModel& answer, Completion completion);

    // The result under "quzi_answer" (spelt so by the service), or none.
    static void answerFromReply(const std::optional<nlohmann::json>& reply, const Completion& completion);

    const std::unique_ptr<QuestionNetworkHelper> netWorkHelper;

private:
    void submit(const std::string& questionId,
                const std::string& quizType,
                nlohmann::json answerList,
                Completion completion);
};
