/*
 * Converts the progress and its level records to and from JSON dictionaries. Reading is lenient: a
 * field that is missing or of another kind becomes absent, and input that is not a dictionary
 * gives an empty object, not an error. The progress reads and writes its list through the record's
 * own conversions, so both directions must use the same keys.
 */
#include "Classes/BrainTwists/BrainTwistsModel.h"

using nlohmann::json;

namespace {

// JSON keeps integers and booleans apart, so a number written as text or a 0/1 flag reads absent.
std::optional<std::int64_t> integerAt(const json& dict, const char* key) {
    const auto it = dict.find(key);
    if (it == dict.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

std::optional<bool> booleanAt(const json& dict, const char* key) {
    const auto it = dict.find(key);
    if (it == dict.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

template <typename T>
json orNull(const std::optional<T>& value) {
    // Null is neither an integer nor a boolean, so a field written this way is read back as
    // absent.
    return value ? json(*value) : json(nullptr);
}

}  // namespace

std::shared_ptr<BrainTwistsQuestionModel> BrainTwistsQuestionModel::init() {
    return std::make_shared<BrainTwistsQuestionModel>();
}

std::shared_ptr<BrainTwistsQuestionModel> BrainTwistsQuestionModel::initWithDict(const json& dict) {
    auto model = init();
    if (!dict.is_object()) {
        return model;
    }
    model->starNumber = integerAt(dict, "starNumber");
    model->isRepeat = booleanAt(dict, "isRepeat");
    model->questionId = integerAt(dict, "questionId");
    return model;
}

json BrainTwistsQuestionModel::toDictionary() const {
    // nlohmann turns a braced list of pairs that each begin with a string into an object, not an
    // array.
    return {{"starNumber", orNull(starNumber)},
            {"isRepeat", orNull(isRepeat)},
            {"questionId", orNull(questionId)}};
}

std::shared_ptr<BrainTwistsModel> BrainTwistsModel::init() {
    return std::make_shared<BrainTwistsModel>();
}

std::shared_ptr<BrainTwistsModel> BrainTwistsModel::initWithDict(const json& dict) {
    auto model = init();
    if (!dict.is_object()) {
        return model;
    }
    model->nowLevel = integerAt(dict, "nowLevel");
    const auto questions = dict.find("questions");
    // A missing or unusable list still keeps the nowLevel read above.
    if (questions == dict.end() || !questions->is_array()) {
        return model;
    }
    for (const auto& entry : *questions) {
        if (!entry.is_object()) {
            // Not an array of dictionaries: the whole list is unusable.
            model->questionList.clear();
            return model;
        }
        model->questionList.push_back(BrainTwistsQuestionModel::initWithDict(entry));
    }
    return model;
}

json BrainTwistsModel::toDictionary() const {
    // Starts as an array so that no records are written as [], where a default json value would be
    // null.
    json questions = json::array();
    for (const auto& question : questionList) {
        // A null record is written with all its fields null, so the records after it keep their
        // positions.
        questions.push_back(question ? question->toDictionary() : BrainTwistsQuestionModel().toDictionary());
    }
    return {{"nowLevel", orNull(nowLevel)}, {"questions", std::move(questions)}};
}
