/*
 * Takes the shared question manager through whole quizzes, from the first question to the result
 * the service returns. A test loads a quiz, calls start(), walks on with nextQuestion(),
 * setProgress() and answeredQuestions, then submits and watches a Receiver. A jump quiz needs one
 * start() and an ordinary one two, which leaves its first question in the list twice. The manager
 * is a single object that keeps its state, so it is reset before another quiz is loaded.
 */
#include "Classes/Question/QuestionDataManager.h"

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Classes/Question/QuestionDetailDataHelper.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using nlohmann::json;
using testsupport::SignedServicesTest;

// Records what a submission reports and checks, during the call itself, the thread and the
// manager's state. modelWasSet shows that the manager had stored the result before it told the
// receiver.
class Receiver : public QuestionAnswerReceiver {
public:
    void onAnswerResult(std::shared_ptr<QuestionAnswerModel> result) override {
        ++results;
        // Once false it stays false, so a single call off the main thread is not hidden by later
        // ones.
        onMain = onMain && std::this_thread::get_id() == mainThread;
        modelWasSet = QuestionDataManager::shared()->answerModel == result;
        // The move comes last because the comparison above still needs `result`.
        last = std::move(result);
    }
    void onAnswerFailure() override { ++failures; }

    // Taken at construction, so a Receiver has to be created on the main thread for onMain to mean
    // anything.
    std::thread::id mainThread = std::this_thread::get_id();
    int results = 0;
    int failures = 0;
    bool onMain = true;
    bool modelWasSet = false;
    std::shared_ptr<QuestionAnswerModel> last;
};

// A quiz of `count` questions with ids 1..count, each with options id*10+1 and id*10+2.
json quizOf(int count, const std::string& type, int quizId = 1201) {
    json questions = json::array();
    for (int id = 1; id <= count; ++id) {
        questions.push_back(
            {{"question_id", id},
             {"options", json::array({{{"option_id", id * 10 + 1}, {"name", "A" + std::to_string(id)}},
                                      {{"option_id", id * 10 + 2}, {"name", "B" + std::to_string(id)}}})}});
    }
    return {{"quiz_id", quizId}, {"type", type}, {"questions", questions}};
}

class QuestionDataManagerTest : public SignedServicesTest {
protected:
    std::shared_ptr<QuestionDataManager> manager = QuestionDataManager::shared();

    // The reset comes first so that answered questions of the previous quiz do not end up in the
    // next submission. Both models are built from the same JSON but are separate objects.
    void take(const json& quiz) {
        manager->reset();
        manager->quizModel = QuizModel::initWithDict(quiz);
        manager->detailModel = QuizDetailModel::initWithDict(quiz);
    }

    // Blocks until the service has delivered the detail. The old cache file is removed first, so
    // its presence afterwards shows that the new reply has been written.
    std::shared_ptr<QuizDetailModel> fetch(const std::string& quizId) {
        const auto cacheFile = QuestionDetailDataHelper::cachePath(quizId);
        foundation::FileManager::removeItem(cacheFile);
        QuestionDetailDataHelper helper;
        auto done =
            std::make_shared<std::pair<std::mutex, std::optional<std::shared_ptr<QuizDetailModel>>>>();
        helper.fetchQuizDetail(quizId, [done](std::shared_ptr<QuizDetailModel> detail) {
            std::lock_guard lock(done->first);
            done->second = std::move(detail);
        });
        waitFor([&] {
            std::lock_guard lock(done->first);
            return done->second.has_value();
        });
        // The reply is written after the completion: let it land before the case goes on.
        waitFor([&] { return foundation::FileManager::fileExists(cacheFile); });
        std::lock_guard lock(done->first);
        return done->second.value_or(nullptr);
    }
};

// The first start() puts question 1 with progress "0/3"; the second puts the same question again
// and moves it to "1/3". From there the walk gives "2/3" and "3/3", and then null.
TEST_F(QuestionDataManagerTest, OrdinaryQuizInOrder) {
    take(quizOf(3, "ACCORDING_SCORE"));
    manager->start();
    EXPECT_EQ(manager->answeredQuestions.front()->progress, "0/3");
    manager->start();
    const auto& questions = manager->detailModel->questions;
    ASSERT_EQ(manager->answeredQuestions, (std::vector{questions[0], questions[0]}));
    EXPECT_EQ(questions[0]->progress, "1/3");
    EXPECT_EQ(questions[0]->showProgress, true);

    std::vector<std::string> walked;
    // nextQuestion() goes by what answeredQuestions holds, so each question has to be added before
    // the next is asked for, or the loop would not move on.
    while (const auto next = manager->nextQuestion(0)) {
        manager->setProgress(*next);
        manager->answeredQuestions.push_back(next);
        walked.push_back(next->questionId + " " + next->progress);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"2 2/3", "3 3/3"}));

    // With nothing answered there is no place to go on from, so the result is null; likewise
    // start() adds nothing for a quiz without questions.
    manager->answeredQuestions.clear();
    EXPECT_EQ(manager->nextQuestion(0), nullptr);
    take(quizOf(0, "ACCORDING_SCORE"));
    manager->start();
    EXPECT_TRUE(manager->answeredQuestions.empty());
}

// In a jump quiz the argument decides: 12 leads straight from question 1 to the question with that
// id, at index 11, and 0 ends the quiz. Progress still shows the place in the detail's list, so
// index 6 reads "7/12".
TEST_F(QuestionDataManagerTest, JumpQuizFollowsTheOptionsTarget) {
    take(quizOf(12, "JUMP"));
    manager->start();
    EXPECT_EQ(manager->nextQuestion(12), manager->detailModel->questions[11]);
    EXPECT_EQ(manager->nextQuestion(0), nullptr);
    manager->setProgress(*manager->detailModel->questions[6]);
    EXPECT_EQ(manager->detailModel->questions[6]->progress, "7/12");
    // This question has id 7 like the one at index 6 but is a different object, and it gets
    // "1/12", not "7/12": an equal id alone does not give a question its place.
    const auto stranger = QuestionModel::initWithDictionary({{"question_id", 7}});
    manager->setProgress(*stranger);
    EXPECT_EQ(stranger->progress, "1/12");
}

// Two starts and one push make the list first, first, second. Revoking removes the second question
// and opens the one before it again: its answer is cleared, and its progress and revoke option are
// shown. On an empty list it does nothing.
TEST_F(QuestionDataManagerTest, RevokeTakesBackTheNewestAnswer) {
    take(quizOf(3, "ACCORDING_SCORE"));
    manager->start();
    manager->start();
    const auto first = manager->detailModel->questions[0];
    const auto second = manager->detailModel->questions[1];
    first->answer = first->options[0];
    first->showProgress = false;
    first->showRevoke = false;
    manager->answeredQuestions.push_back(second);
    manager->revokeLastAnswer();
    EXPECT_EQ(manager->answeredQuestions, (std::vector{first, first}));
    EXPECT_EQ(first->answer, nullptr);
    EXPECT_EQ(first->showProgress, true);
    EXPECT_TRUE(first->showRevoke);
    manager->answeredQuestions.clear();
    manager->revokeLastAnswer();
    EXPECT_TRUE(manager->answeredQuestions.empty());
}

// The result is locked only when "purchase" is true and the whole of "ext" reads as an integer
// above 5, so "6" and "+7" lock and "5" does not. Text that is empty, starts with a space, ends in
// a letter or exceeds 64 bits counts as no number and leaves the result open.
TEST_F(QuestionDataManagerTest, LockedResult) {
    struct Case {
        std::optional<json> quiz;
        bool locked;
    };
    const Case cases[] = {
        {json{{"purchase", true}, {"ext", "6"}}, true},
        {json{{"purchase", true}, {"ext", "+7"}}, true},
        {json{{"purchase", true}, {"ext", "5"}}, false},
        {json{{"purchase", true}, {"ext", ""}}, false},
        {json{{"purchase", true}, {"ext", "6a"}}, false},
        {json{{"purchase", true}, {"ext", " 6"}}, false},
        {json{{"purchase", true}, {"ext", "99999999999999999999"}}, false},
        {json{{"purchase", false}, {"ext", "6"}}, false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        manager->reset();
        if (c.quiz) {
            manager->quizModel = QuizModel::initWithDict(*c.quiz);
        }
        EXPECT_EQ(manager->isResultLocked(), c.locked) << (c.quiz ? c.quiz->dump() : "no quiz");
    }
    // reset() empties this optional and does not merely set it to false, which is why has_value()
    // is checked below.
    manager->showResultCell = true;
    manager->reset();
    EXPECT_FALSE(manager->isResultLocked());
    EXPECT_FALSE(manager->showResultCell.has_value());
}

// An ordinary quiz sends its own id and the answer of each entry in the list, so choices 0, 1, 0
// become A1, A1, B2, A3, the first one twice. A jump quiz sends the id of its newest question and
// that answer alone: choices 1, 0 end at question 2 with A2, id 21. If the newest question has no
// answer, an empty name with option id 1 goes out.
TEST_F(QuestionDataManagerTest, SubmittedPayloads) {
    startStandIn();
    struct Case {
        const char* name;
        json quiz;
        // Option index chosen for each question put, in order (-1: left without an answer).
        std::vector<int> choices;
        json questionId;
        json quizType;
        json answerList;
    };
    const Case cases[] = {
        {"ordinary A, B, C",
         quizOf(3, "ACCORDING_SCORE"),
         {0, 1, 0},
         "1201",
         "ACCORDING_SCORE",
         json::parse(R"([{"name":"A1","option_id":11},{"name":"A1","option_id":11},)"
                     R"({"name":"B2","option_id":22},{"name":"A3","option_id":31}])")},
        {"jump",
         quizOf(3, "JUMP", 1202),
         {1, 0},
         "2",
         "JUMP",
         json::parse(R"([{"name":"A2","option_id":21}])")},
        {"jump, newest unanswered",
         quizOf(3, "JUMP", 1202),
         {1, -1},
         "2",
         "JUMP",
         json::parse(R"([{"name":"","option_id":1}])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn->clearExchanges();
        take(c.quiz);
        manager->start();
        if (c.quizType != "JUMP") {
            manager->start();
        }
        for (std::size_t i = 0; i < c.choices.size(); ++i) {
            const auto& question = manager->detailModel->questions[i];
            // start() has already put the first question, so only later ones are added, and none
            // that already stands at the end.
            if (i > 0 && manager->answeredQuestions.back() != question) {
                manager->answeredQuestions.push_back(question);
            }
            if (c.choices[i] >= 0) {
                question->answer = question->options[static_cast<std::size_t>(c.choices[i])];
            }
        }
        auto receiver = std::make_shared<Receiver>();
        manager->submitAnswers(receiver);
        waitFor([&] { return receiver->results > 0; });
        const auto body = *standIn->exchanges().at(0).verdict.bodyJSON;
        EXPECT_EQ(body["question_id"], c.questionId);
        EXPECT_EQ(body["quiz_type"], c.quizType);
        EXPECT_EQ(body["answer_list"], c.answerList);
    }
}

// There are two ways to have nothing to send: no detail after a reset, and a jump quiz that was
// loaded but not started, so no question has been put. In both, the receiver hears neither a
// result nor a failure.
TEST_F(QuestionDataManagerTest, WithoutADetailNothingIsSent) {
    startStandIn();
    auto receiver = std::make_shared<Receiver>();
    manager->reset();
    manager->submitAnswers(receiver);
    take(quizOf(2, "JUMP"));
    manager->submitAnswers(receiver);
    EXPECT_EQ(standIn->exchangeCount(), 0U);
    EXPECT_EQ(receiver->results + receiver->failures, 0);
}

TEST_F(QuestionDataManagerTest, AnAddressThatDoesNotFormFailsAtOnce) {
    // The bracket in the host is never closed, so no valid URL can be built from it.
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        testsupport::pointHostsAt(settings["services"], "http://[bad");
    });
    take(quizOf(1, "ACCORDING_SCORE"));
    manager->start();
    // An earlier result is put in place to show that a failing submission clears it.
    manager->answerModel = QuestionAnswerModel::initWithDict(json::object());
    auto receiver = std::make_shared<Receiver>();
    manager->submitAnswers(receiver);
    // Checked without waiting: the failure is reported before submitAnswers returns.
    EXPECT_EQ(receiver->failures, 1);
    EXPECT_EQ(manager->answerModel, nullptr);
}

// take() resets the manager while the first submission is still under way. The late reply must
// neither reach its receiver nor overwrite the answer model that belongs to the second quiz.
TEST_F(QuestionDataManagerTest, ResetDuringASubmissionLeavesTheNextQuizAlone) {
    startStandIn();
    take(quizOf(2, "ACCORDING_SCORE"));
    manager->start();
    auto late = std::make_shared<Receiver>();
    manager->submitAnswers(late);
    take(quizOf(2, "ACCORDING_SCORE", 1203));
    manager->start();
    auto next = std::make_shared<Receiver>();
    manager->submitAnswers(next);
    // Both requests must have reached the service before the silence of `late` says anything.
    waitFor([&] { return next->results > 0 && standIn->exchangeCount() == 2; });
    EXPECT_EQ(late->results + late->failures, 0);
    EXPECT_EQ(manager->answerModel, next->last);
}

// The catalogue walked the way the conversation table walks it: each quiz reaches the result its
// rule picks from the answers.
TEST_F(QuestionDataManagerTest, CatalogueQuizzesReachTheirResults) {
    startStandIn();
    struct Case {
        const char* quizId;
        // The option index chosen for each question put.
        std::vector<std::size_t> choices;
        std::string result;
        std::size_t questionsPut;
        bool locked;
    };
    const Case cases[] = {
        {"1201", {0, 0, 0, 0, 0}, "The Quiet Lantern", 5, false},
        {"1201", {1, 1, 1, 1, 1}, "The Bridge", 5, false},
        {"1201", {2, 2, 2, 1, 2}, "The Bonfire", 5, false},
        {"1202", {1, 1, 1}, "The Strategist", 3, false},
        {"1202", {0, 1, 1}, "The Diplomat", 3, false},
        {"1203", {0, 0, 1, 2}, "Water", 4, true},
        {"1203", {2, 1, 2, 2}, "Earth", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quizId) + " " + c.result);
        const auto detail = fetch(c.quizId);
        ASSERT_TRUE(detail);
        manager->reset();
        // One object serves as both models here, because a detail can also be used as a quiz.
        manager->quizModel = detail;
        manager->detailModel = detail;
        manager->start();
        if (!manager->isJumpQuiz()) {
            manager->start();
        }
        // Begins at 1 because start() has already put the first question.
        std::size_t put = 1;
        for (const auto choice : c.choices) {
            const auto question = manager->answeredQuestions.back();
            ASSERT_LT(choice, question->options.size());
            // The answer has to be set before the next step, which reads the jump target through
            // it. In a jump quiz that target picks the following question.
            question->answer = question->options[choice];
            const auto next = manager->nextQuestion(question->answer->jumpQuestionId);
            if (!next) {
                break;
            }
            manager->setProgress(*next);
            manager->answeredQuestions.push_back(next);
            ++put;
        }
        // In these cases there are as many choices as questions, so one question more after the
        // last choice would make `put` too large. Equality therefore also shows that the quiz
        // ended there.
        EXPECT_EQ(put, c.questionsPut);
        EXPECT_EQ(manager->isResultLocked(), c.locked);
        auto receiver = std::make_shared<Receiver>();
        manager->submitAnswers(receiver);
        waitFor([&] { return receiver->results > 0; });
        // Stops here on a reply without a result, since the title is read through this pointer
        // next.
        ASSERT_TRUE(receiver->last);
        EXPECT_EQ(receiver->last->title, c.result);
        EXPECT_TRUE(receiver->onMain);
        EXPECT_TRUE(receiver->modelWasSet);
    }
}

// Each riddle question must offer 3 or 4 options, of which exactly one scores 1 or more. The
// interpretation of a single riddle is then requested as if it were a quiz of its own, with the
// question's id as quiz id and one option as the only answer.
TEST_F(QuestionDataManagerTest, RiddlesGiveTheirInterpretation) {
    startStandIn();
    for (const auto* quizId : {"2126", "3298", "13963"}) {
        const auto detail = fetch(quizId);
        ASSERT_TRUE(detail) << quizId;
        EXPECT_EQ(detail->quizId, quizId);
        ASSERT_GE(detail->questions.size(), 12U);
        for (const auto& question : detail->questions) {
            int right = 0;
            for (const auto& option : question->options) {
                right += option->score >= 1 ? 1 : 0;
            }
            EXPECT_EQ(right, 1) << question->questionId;
            EXPECT_TRUE(question->options.size() == 3 || question->options.size() == 4);
        }
    }
    // Copies the shared pointer out of the list, so the question stays alive after the temporary
    // detail is gone.
    const auto riddle = fetch("2126")->questions[2];
    // The question id is held as text and is turned back into a number for the "quiz_id" field.
    const auto oneOff = QuizDetailModel::initWithDict(
        {{"quiz_id", std::stoll(riddle->questionId)}, {"type", "ACCORDING_OPTION"}});
    QuestionAnswerDataHelper helper;
    auto done =
        std::make_shared<std::pair<std::mutex, std::optional<std::shared_ptr<QuestionAnswerModel>>>>();
    helper.submitAnswers(*oneOff, {AnswerModel::make(riddle->options[0]->name, riddle->options[0]->optionId)},
                         [done](std::shared_ptr<QuestionAnswerModel> result) {
                             std::lock_guard lock(done->first);
                             done->second = std::move(result);
                         });
    waitFor([&] {
        std::lock_guard lock(done->first);
        return done->second.has_value();
    });
    // The wait has shown that the optional is set, so what is tested here is the model pointer
    // inside it.
    ASSERT_TRUE(*done->second);
    EXPECT_EQ((*done->second)->descript, "A clock has hands that point, not clap.");
}

}  // namespace
