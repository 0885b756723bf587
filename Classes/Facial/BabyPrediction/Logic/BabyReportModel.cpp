/*
 * Reads the answer of one generation from JSON and tolerates absent or wrongly typed values: a
 * text falls back to empty and the ethnicity to 0. Input that is not an object gives a model of
 * defaults.
 */
#include "Classes/Facial/BabyPrediction/Logic/BabyReportModel.h"

namespace {

std::string textOf(const nlohmann::json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    return it != dictionary.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BabyReportModel BabyReportModel::initWithDict(const nlohmann::json& dictionary) {
    BabyReportModel model;
    if (!dictionary.is_object()) {
        return model;
    }
    model.babyImageUrl = textOf(dictionary, "baby_image_url");
    model.fatherImageUrl = textOf(dictionary, "father_image_url");
    model.motherImageUrl = textOf(dictionary, "mother_image_url");
    model.gender = textOf(dictionary, "gender");
    // A JSON 2 is taken; 2.0 is a float and leaves 0.
    if (const auto it = dictionary.find("ethnicity"); it != dictionary.end() && it->is_number_integer()) {
        model.ethnicity = it->get<std::int64_t>();
    }
    return model;
}
