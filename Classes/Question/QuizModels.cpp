/*
 * Turns decoded JSON into the quiz models without ever failing: a missing field or one of the
 * wrong kind becomes 0, false or an empty text. Each factory first passes its input through
 * asObject(), then reads it with the field helpers, and nested lists go through dictionaryList()
 * to the factory of their element. A caller therefore always gets a model, and has to look at its
 * values to learn whether the data was usable.
 */
#include "Classes/Question/QuizModels.h"

#include <limits>

namespace {

// Integers only: a fraction or a Boolean is not one, and an unsigned number counts while it fits a
// signed 64-bit integer.
std::optional<std::int64_t> integerValue(const nlohmann::json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        return std::nullopt;
    }
    // Checked first because the library's is_number_integer() is also true for unsigned numbers,
    // and a direct read would wrap the large ones. 9223372036854775808 is one above the limit and
    // gives none.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    return std::nullopt;
}

// A missing value, 1.5 and the text "12" all give 0, so the result cannot be told from a 0 that
// was really sent.
std::int64_t integerField(const nlohmann::json& dictionary, const char* key) {
    return integerValue(dictionary, key).value_or(0);
}

// Ids arrive as integers and are kept as text: 42 becomes "42". A missing id becomes "0", not an
// empty text, so testing for empty does not detect it.
std::string idField(const nlohmann::json& dictionary, const char* key) {
    return std::to_string(integerField(dictionary, key));
}

std::string textField(const nlohmann::json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    return it != dictionary.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a real JSON Boolean counts: 1 and "true" both read as false.
bool booleanField(const nlohmann::json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    return it != dictionary.end() && it->is_boolean() && it->get<bool>();
}

// The array under `key` when every element is a dictionary; one element of another kind spoils the
// whole list.
const nlohmann::json* dictionaryList(const nlohmann::json& dictionary, const char* key) {
    // The returned pointer leads into the caller's JSON and is valid only as long as that is. An
    // empty array is a valid list and does not give null.
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_array()) {
        return nullptr;
    }
    for (const auto& element : *it) {
        if (!element.is_object()) {
            return nullptr;
        }
    }
    return &*it;
}

// An array, a null or a plain value reads as an object without fields, so the models get their
// defaults. The result refers to the argument or to the shared empty object, never to a copy.
const nlohmann::json& asObject(const nlohmann::json& dictionary) {
    static const nlohmann::json empty = nlohmann::json::object();
    return dictionary.is_object() ? dictionary : empty;
}

}  // namespace

void QuizModel::fill(const nlohmann::json& dictionary) {
    quizId = idField(dictionary, "quiz_id");
    type = textField(dictionary, "type");
    categoryId = textField(dictionary, "category_id");
    title = textField(dictionary, "title");
    summary = textField(dictionary, "summary");
    overviewImg = textField(dictionary, "overview_img");
    coverImg = textField(dictionary, "cover_img");
    descript = textField(dictionary, "description");
    purchase = booleanField(dictionary, "purchase");
    groupId = integerField(dictionary, "group_id");
    ext = textField(dictionary, "ext");
}

std::shared_ptr<QuizModel> QuizModel::initWithDict(const nlohmann::json& dictionary) {
    std::shared_ptr<QuizModel> model(new QuizModel());
    model->fill(asObject(dictionary));
    return model;
}

std::shared_ptr<QuizDetailModel> QuizDetailModel::initWithDict(const nlohmann::json& dictionary) {
    const auto& object = asObject(dictionary);
    std::shared_ptr<QuizDetailModel> model(new QuizDetailModel());
    // Reads the common fields through fill(), so a field added there reaches this model as well.
    model->fill(object);
    if (const auto* list = dictionaryList(object, "questions")) {
        for (const auto& element : *list) {
            model->questions.push_back(QuestionModel::initWithDictionary(element));
        }
    }
    return model;
}

std::shared_ptr<QuestionOptionModel> QuestionOptionModel::init(const nlohmann::json& dictionary) {
    const auto& object = asObject(dictionary);
    std::shared_ptr<QuestionOptionModel> model(new QuestionOptionModel());
    model->optionId = integerField(object, "option_id");
    model->type = textField(object, "type");
    model->name = textField(object, "name");
    model->descript = textField(object, "description");
    model->score = integerField(object, "score");
    model->picture = textField(object, "picture");
    // 0 when the option names no question to jump to. It stays an integer while QuestionModel
    // keeps its questionId as text, so matching the two needs a conversion.
    model->jumpQuestionId = integerField(object, "jump_question_id");
    return model;
}

std::shared_ptr<QuestionAnswerModel> QuestionAnswerModel::initWithDict(const nlohmann::json& dictionary) {
    const auto& object = asObject(dictionary);
    std::shared_ptr<QuestionAnswerModel> model(new QuestionAnswerModel());
    model->answerId = integerField(object, "answer_id");
    model->title = textField(object, "title");
    model->descript = textField(object, "description");
    model->picture = textField(object, "picture");
    model->nature = textField(object, "nature");
    return model;
}

std::shared_ptr<QuestionModel> QuestionModel::initWithDictionary(const nlohmann::json& dictionary) {
    const auto& object = asObject(dictionary);
    std::shared_ptr<QuestionModel> model(new QuestionModel());
    model->questionId = idField(object, "question_id");
    model->type = textField(object, "type");
    model->title = textField(object, "title");
    model->descript = textField(object, "description");
    model->img = textField(object, "img");
    if (const auto* list = dictionaryList(object, "options")) {
        for (const auto& element : *list) {
            model->options.push_back(QuestionOptionModel::init(element));
        }
    }
    // Only the first answer is used. The check for an empty list is needed because front() on an
    // empty array is undefined; brainTwistsAnswer then stays unset.
    if (const auto* list = dictionaryList(object, "answers"); list && !list->empty()) {
        model->brainTwistsAnswer = QuestionAnswerModel::initWithDict(list->front());
    }
    return model;
}

std::shared_ptr<AnswerModel> AnswerModel::make(std::string name, std::int64_t optionId) {
    std::shared_ptr<AnswerModel> model(new AnswerModel());
    model->name = std::move(name);
    model->optionId = optionId;
    return model;
}

nlohmann::json AnswerModel::wireForm() const {
    // The library reads a list of pairs that each start with a string as an object: name "A" and
    // option 3 give {"name":"A","option_id":3}.
    return {{"name", name}, {"option_id", optionId}};
}
