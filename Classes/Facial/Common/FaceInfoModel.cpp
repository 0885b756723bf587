/*
 * Turns one flat face record into typed fields and builds the address of the photo it came from.
 * The box model and the face model read the same object, each picking its own keys, and a value of
 * the wrong type falls back to the default without an error. The address joins a base from the
 * bundle settings to the key of the upload record.
 */
#include "Classes/Facial/Common/FaceInfoModel.h"

#include <string_view>

#include "platform/foundation/Bundle.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Strict about the type: 27 reads as 27, while 27.5, 27.0 and "27" all read as 0.
std::int64_t integerAt(const nlohmann::json& dictionary, std::string_view key) {
    if (!dictionary.is_object()) {
        return 0;
    }
    const auto it = dictionary.find(key);
    return it != dictionary.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

FaceRectangleModel::FaceRectangleModel(const nlohmann::json& dictionary)
    : top(integerAt(dictionary, "top")),
      left(integerAt(dictionary, "left")),
      width(integerAt(dictionary, "width")),
      height(integerAt(dictionary, "height")) {}

FaceInfoModel::FaceInfoModel(const nlohmann::json& dictionary)
    : age(integerAt(dictionary, "age")),
      ethnicity(integerAt(dictionary, "ethnicity")),
      faceRectangleModel(dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    if (const auto it = dictionary.find("gender"); it != dictionary.end() && it->is_string()) {
        gender = it->get<std::string>();
    }
    if (const auto it = dictionary.find("glass_flag"); it != dictionary.end() && it->is_boolean()) {
        hasGlass = it->get<bool>();
    }
}

std::string faceCDNBase(bool domestic) {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto section = settings.find("faceCDN");
    if (section == settings.end() || !section->is_object()) {
        return {};
    }
    const auto value = section->find(domestic ? "domestic" : "overseas");
    return value != section->end() && value->is_string() ? value->get<std::string>() : std::string();
}

std::string FaceInfoModel::imageURL() const {
    if (!imageInfoModel) {
        return {};
    }
    // Plain joining with no separator added; if the base is not configured, the result is the bare
    // key.
    return faceCDNBase(ATDeviceInfo::isChinesePhone()) + imageInfoModel->key;
}
