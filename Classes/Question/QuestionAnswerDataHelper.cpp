/*
 * Turns chosen answers into one JSON body, posts it and hands the parsed result to the caller's
 * completion. The two public submissions only shape the answer list and the labels, then meet in
 * submit; the reply goes through answerFromReply. The body waits in the one sender between being
 * set and being posted, so those two steps must stay together.
 */
#include "Classes/Question/QuestionAnswerDataHelper.h"

namespace {

constexpr const char* kAnswerPath = "/api/v1/quiz/answer";

}  // namespace

QuestionAnswerDataHelper::QuestionAnswerDataHelper()
    : netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {}

void QuestionAnswerDataHelper::submitAnswers(const QuizModel& quiz,
                                             const std::vector<std::shared_ptr<AnswerModel>>& answers,
                                             Completion completion) {
    nlohmann::json list = nlohmann::json::array();
    // The pointers must be non-null; an empty vector still posts, with an empty list.
    for (const auto& answer : answers) {
        list.push_back(answer->wireForm());
    }
    submit(quiz.quizId, quiz.type, std::move(list), std::move(completion));
}

void QuestionAnswerDataHelper::submitJumpAnswer(const std::string& questionId,
                                                const AnswerModel& answer,
                                                Completion completion) {
    submit(questionId, "JUMP", nlohmann::json::array({answer.wireForm()}), std::move(completion));
}

void QuestionAnswerDataHelper::submit(const std::string& questionId,
                                      const std::string& quizType,
                                      nlohmann::json answerList,
                                      Completion completion) {
    netWorkHelper->body = nlohmann::json{
        {"question_id", questionId},
        {"quiz_type", quizType},
        {"answer_list", std::move(answerList)},
        {"device", netWorkHelper->devicesDict},
    };
    // The callback captures the completion alone and calls a static function, so it needs no live
    // helper.
    netWorkHelper->postForAnswer(kAnswerPath,
                                 [completion = std::move(completion)](std::optional<nlohmann::json> reply) {
                                     answerFromReply(reply, completion);
                                 });
}

// Each path calls the completion once: a missing reply, one that is not an object, an empty one,
// or a result that is not an object gives nullptr.
void QuestionAnswerDataHelper::answerFromReply(const std::optional<nlohmann::json>& reply,
                                               const Completion& completion) {
    if (reply && reply->is_object() && !reply->empty()) {
        const auto result = reply->find("quzi_answer");
        if (result != reply->end() && result->is_object()) {
            completion(QuestionAnswerModel::initWithDict(*result));
            return;
        }
    }
    completion(nullptr);
}
