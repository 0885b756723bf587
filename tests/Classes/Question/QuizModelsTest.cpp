/*
 * Checks how quiz records are built from JSON and how they behave afterwards. Tables of small
 * dictionaries go through the init functions, and each case states the fields expected back, with
 * wrong types falling back to defaults instead of failing. The remaining tests cover what the
 * conversation relies on: questions and options are shared pointers compared by identity, the
 * entry type accepts a limited range of raw values, and an answer has a fixed wire form.
 */
#include "Classes/Question/QuizModels.h"

#include <gtest/gtest.h>

#include "analytics/QuestionStaticsHelper.h"

namespace {

using nlohmann::json;

TEST(QuizModels, ReadsEachFieldByItsOwnRule) {
    struct Case {
        const char* name;
        json dictionary;
        std::string quizId;
        bool purchase;
        std::size_t questions;
    };
    // An id must be a whole number that fits a signed 64-bit integer: -3 becomes "-3", while text,
    // 12.5, true and 18446744073709551615 all give "0". Purchase accepts only a JSON true. One
    // stray element empties the whole question list, so an object followed by 5 yields no
    // questions, not one.
    const Case cases[] = {
        {"empty", json::object(), "0", false, 0},
        {"integer id", {{"quiz_id", 2126}}, "2126", false, 0},
        {"id as text", {{"quiz_id", "2126"}}, "0", false, 0},
        {"negative id", {{"quiz_id", -3}}, "-3", false, 0},
        {"id with a fraction", {{"quiz_id", 12.5}}, "0", false, 0},
        {"id as a Boolean", {{"quiz_id", true}}, "0", false, 0},
        {"unsigned id past int64", {{"quiz_id", 18446744073709551615ULL}}, "0", false, 0},
        {"purchase as text", {{"purchase", "true"}}, "0", false, 0},
        {"purchase as 1", {{"purchase", 1}}, "0", false, 0},
        {"purchase true", {{"purchase", true}}, "0", true, 0},
        {"questions", {{"questions", json::array({json::object(), {{"question_id", 5}}})}}, "0", false, 2},
        {"questions with a stray number", {{"questions", json::array({json::object(), 5})}}, "0", false, 0},
        {"not a dictionary at all", json::array({1}), "0", false, 0},
    };
    for (const auto& c : cases) {
        const auto detail = QuizDetailModel::initWithDict(c.dictionary);
        EXPECT_EQ(detail->quizId, c.quizId) << c.name;
        EXPECT_EQ(detail->purchase, c.purchase) << c.name;
        EXPECT_EQ(detail->questions.size(), c.questions) << c.name;
        EXPECT_EQ(detail->title, "") << c.name;
        EXPECT_EQ(detail->groupId, 0) << c.name;
        EXPECT_EQ(detail->localOvrviewImg, nullptr) << c.name;
    }
    // A field of the wrong type does not spoil its neighbours: the numeric title is refused while
    // the text beside it is still read.
    EXPECT_EQ(QuizModel::initWithDict({{"title", 5}, {"ext", "6"}, {"group_id", "3"}})->ext, "6");
    EXPECT_EQ(QuizModel::initWithDict({{"title", 5}})->title, "");
}

TEST(QuizModels, QuestionListsAndRuntimeFields) {
    struct Case {
        const char* name;
        json dictionary;
        std::string questionId;
        // Order is kept as given, and an option with an unusable id stays in the list as 0, so ids
        // 3, 1 and "2" read as 3, 1, 0.
        std::vector<std::int64_t> optionIds;
        std::optional<std::string> brainTwistsTitle;
    };
    const json two = json::array({{{"title", "first"}}, {{"title", "second"}}});
    const Case cases[] = {
        {"missing id", json::object(), "0", {}, std::nullopt},
        {"no options", {{"question_id", 7}, {"options", json::array()}}, "7", {}, std::nullopt},
        {"three options in order",
         {{"options", json::array({{{"option_id", 3}}, {{"option_id", 1}}, {{"option_id", "2"}}})}},
         "0",
         {3, 1, 0},
         std::nullopt},
        {"an option that is not a dictionary",
         {{"options", json::array({{{"option_id", 3}}, 5})}},
         "0",
         {},
         std::nullopt},
        {"two answers", {{"answers", two}}, "0", {}, "first"},
        {"no answers", {{"answers", json::array()}}, "0", {}, std::nullopt},
        {"runtime keys are not read",
         {{"showRevoke", false}, {"showProgress", true}, {"progress", "3/5"}, {"answer", {{"option_id", 1}}}},
         "0",
         {},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto question = QuestionModel::initWithDictionary(c.dictionary);
        EXPECT_EQ(question->questionId, c.questionId) << c.name;
        std::vector<std::int64_t> ids;
        for (const auto& option : question->options) {
            ids.push_back(option->optionId);
        }
        EXPECT_EQ(ids, c.optionIds) << c.name;
        // The pointer is turned into an optional title, so a missing answer stays distinct from an
        // answer whose title is empty.
        EXPECT_EQ(
            question->brainTwistsAnswer ? std::optional(question->brainTwistsAnswer->title) : std::nullopt,
            c.brainTwistsTitle)
            << c.name;
        // These hold for the last case too, whose dictionary supplies opposite values: the runtime
        // fields keep their defaults whatever the JSON says.
        EXPECT_TRUE(question->showRevoke) << c.name;
        EXPECT_FALSE(question->showProgress.has_value()) << c.name;
        EXPECT_EQ(question->progress, "") << c.name;
        EXPECT_EQ(question->answer, nullptr) << c.name;
    }
    EXPECT_EQ(QuestionOptionModel::init({{"option_id", 4}})->jumpQuestionId, 0);
}

TEST(QuizModels, QuestionsAreSharedNotCopied) {
    const auto detail = QuizDetailModel::initWithDict(
        {{"questions", json::array({{{"question_id", 1}, {"options", json::array({{{"option_id", 9}}})}}})}});
    // Copying the pointer into a second list leaves one question record, so an answer written
    // through this list is seen through the quiz's own list.
    std::vector<std::shared_ptr<QuestionModel>> answeredQuestions = {detail->questions.front()};
    answeredQuestions.front()->answer = answeredQuestions.front()->options.front();
    EXPECT_EQ(detail->questions.front()->answer, detail->questions.front()->options.front());
    // Equality is identity: two records from one dictionary are not the same record.
    const json option = {{"option_id", 9}};
    EXPECT_NE(QuestionOptionModel::init(option), QuestionOptionModel::init(option));
}

TEST(QuizModels, EnterTypeFromRawValueAndAnswerWireForm) {
    // Raw values just outside the range, 0 below and 4 above, give no type instead of a nearby
    // one.
    EXPECT_EQ(quesEnterTypeFromRaw(0), std::nullopt);
    EXPECT_EQ(quesEnterTypeFromRaw(3), QuesEnterType::QuesLIst);
    EXPECT_EQ(quesEnterTypeFromRaw(4), std::nullopt);
    EXPECT_EQ(AnswerModel::make("", 0)->wireForm(), json({{"name", ""}, {"option_id", 0}}));
    // The text is compared exactly: the JSON library writes object keys in alphabetical order and
    // dump() without an indent adds no spaces.
    EXPECT_EQ(AnswerModel::make("Blue", 12)->wireForm().dump(), R"({"name":"Blue","option_id":12})");
}

}  // namespace
