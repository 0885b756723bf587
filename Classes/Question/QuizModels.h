#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/graphics/Forward.h"

// The quiz records: what the quiz service sends (a quiz of the list, a quiz with its questions, a
// question, an option, a result) and what goes back (one chosen answer).
//
// Records are shared, never copied: the running quiz's lists hold the very question objects of the
// detail, so whatever is written on a question is seen through every holder, and an answer is
// matched against its question's options by identity. They are made only through their factories,
// which never fail: a missing key, or a value of another kind, leaves the field at its default.
// Every field is writable; the runtime fields are written on the main thread only.
class QuestionModel;
class QuestionOptionModel;
class QuestionAnswerModel;

// One quiz of the list.
class QuizModel {
public:
    [[nodiscard]] static std::shared_ptr<QuizModel> initWithDict(const nlohmann::json& dictionary);
    virtual ~QuizModel() = default;
    QuizModel(const QuizModel&) = delete;
    QuizModel& operator=(const QuizModel&) = delete;

    // The id's decimal text; "0" without an integer id.
    std::string quizId = "0";
    // "JUMP" marks a branching quiz.
    std::string type;
    std::string categoryId;
    std::string title;
    std::string summary;
    std::string overviewImg;
    // The banner picture once the list has loaded it.
    std::shared_ptr<gfx::Image> localOvrviewImg;
    std::string coverImg;
    std::string descript;
    // With `ext` of 6 or more, the quiz's result is locked.
    bool purchase = false;
    std::int64_t groupId = 0;
    std::string ext;

protected:
    QuizModel() = default;
    void fill(const nlohmann::json& dictionary);
};

// A quiz with its questions, in the service's order.
class QuizDetailModel : public QuizModel {
public:
    [[nodiscard]] static std::shared_ptr<QuizDetailModel> initWithDict(const nlohmann::json& dictionary);

    std::vector<std::shared_ptr<QuestionModel>> questions;

private:
    QuizDetailModel() = default;
};

// One option of a question.
class QuestionOptionModel {
public:
    [[nodiscard]] static std::shared_ptr<QuestionOptionModel> init(const nlohmann::json& dictionary);
    QuestionOptionModel(const QuestionOptionModel&) = delete;
    QuestionOptionModel& operator=(const QuestionOptionModel&) = delete;

    std::int64_t optionId = 0;
    std::string type;
    std::string name;
    std::string descript;
    // In brain teasers, 1 or more marks the right option.
    std::int64_t score = 0;
    std::string picture;
    // In a branching quiz, the id of the question that follows this option.
    std::int64_t jumpQuestionId = 0;

private:
    QuestionOptionModel() = default;
};

// A result: a quiz's personality result, or a brain-teaser question's interpretation.
class QuestionAnswerModel {
public:
    [[nodiscard]] static std::shared_ptr<QuestionAnswerModel> initWithDict(const nlohmann::json& dictionary);
    QuestionAnswerModel(const QuestionAnswerModel&) = delete;
    QuestionAnswerModel& operator=(const QuestionAnswerModel&) = delete;

    std::int64_t answerId = 0;
    std::string title;
    std::string descript;
    std::string picture;
    std::string nature;

private:
    QuestionAnswerModel() = default;
};

// One question, with the fields the running quiz writes on it.
class QuestionModel {
public:
    [[nodiscard]] static std::shared_ptr<QuestionModel> initWithDictionary(const nlohmann::json& dictionary);
    QuestionModel(const QuestionModel&) = delete;
    QuestionModel& operator=(const QuestionModel&) = delete;

    // The id's decimal text; "0" without an integer id.
    std::string questionId = "0";
    std::string type;
    std::string title;
    std::string descript;
    std::string img;
    std::vector<std::shared_ptr<QuestionOptionModel>> options;

    // Runtime fields, never read from the dictionary.
    // The chosen option: one of `options`.
    std::shared_ptr<QuestionOptionModel> answer;
    // Unset leaves the progress label as it is.
    std::optional<bool> showProgress;
    bool showRevoke = true;
    std::string progress;

    // The first element of "answers".
    std::shared_ptr<QuestionAnswerModel> brainTwistsAnswer;

private:
    QuestionModel() = default;
};

// One chosen answer as it goes back to the service.
class AnswerModel {
public:
    [[nodiscard]] static std::shared_ptr<AnswerModel> make(std::string name, std::int64_t optionId);
    AnswerModel(const AnswerModel&) = delete;
    AnswerModel& operator=(const AnswerModel&) = delete;

    // {"name": name, "option_id": optionId}: one element of the answer request's "answer_list".
    [[nodiscard]] nlohmann::json wireForm() const;

    std::string name;
    std::int64_t optionId = 0;

private:
    AnswerModel() = default;
};
