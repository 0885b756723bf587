/*
 * Builds ad event records from the live builder or from a stored dictionary, and writes them as a
 * dictionary or directly as JSON text. Both writers follow the same path: header first, then "at",
 * then the optional texts through forEachOptionalField. A change to one writer needs the same
 * change in the other, or the two forms of a record will differ.
 */
#include "statistics/AT105Model.h"

#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATJSONWriter.h"
#include "statistics/ATStringUtil.h"
#include "statistics/ATUserActionCreator.h"

namespace {

// The optional keys, in the order the dictionary and the text forms both write them.
template <typename Put>
void forEachOptionalField(const AT105Model::Fields& fields, Put&& put) {
    // A key added here also has to be filled in createModel and modelWithDict, otherwise it stays
    // absent and is skipped by both writers.
    put("ap", fields.ap);
    put("ad", fields.ad);
    put("ac", fields.ac);
    put("se", fields.se);
    put("sr", fields.sr);
    put("sa", fields.sa);
    put("pt", fields.pt);
}

}  // namespace

AT105Model::AT105Model(ATGeneralModel generalModel, Fields fields)
    : generalModel_(std::move(generalModel)), fields_(std::move(fields)) {}

std::shared_ptr<AT105Model> AT105Model::createModel(const ATUserActionCreator& creator) {
    Fields f;
    f.ap = creator.advPositionStr();
    f.ad = creator.subAdvPositionStr();
    f.ac = creator.acStr();
    f.se = creator.seStr();
    f.sr = creator.srStr();
    f.sa = creator.saStr();
    f.pt = creator.ptStr();
    return std::make_shared<AT105Model>(ATGeneralModel(kPn), std::move(f));
}

std::shared_ptr<AT105Model> AT105Model::modelWithDict(const ATDictionary& dict) {
    Fields f;
    f.ap = atdict::text(dict, "ap");
    f.ad = atdict::text(dict, "ad");
    f.ac = atdict::text(dict, "ac");
    f.se = atdict::text(dict, "se");
    f.sr = atdict::text(dict, "sr");
    f.sa = atdict::text(dict, "sa");
    f.pt = atdict::text(dict, "pt");
    // The header comes from the same dictionary, so its number is the stored one; kPn is applied
    // only in createModel.
    return std::make_shared<AT105Model>(ATGeneralModel::modelWithDict(dict), std::move(f));
}

std::shared_ptr<AT105Model> AT105Model::modelWithJsonStr(std::string_view json) {
    return modelWithDict(ATStringUtil::dictionaryWithJsonString(json).value_or(ATDictionary::object()));
}

std::string AT105Model::getType() const {
    return std::string(kType);
}

ATDictionary AT105Model::getJson() const {
    ATDictionary dict = ATDictionary::object();
    generalModel_.appendJson(dict);
    auto at = ATBasicDataModel::sharedManager().abtestId();
    // Both a missing and an empty id become "1". The id is asked for at each call, so one record
    // can be written with different ids over time.
    dict["at"] = at && !at->empty() ? std::move(*at) : std::string("1");
    forEachOptionalField(fields_, [&dict](const char* key, const std::optional<std::string>& value) {
        if (value) {
            dict[key] = *value;
        }
    });
    return dict;
}

void AT105Model::appendJsonText(std::string& out) const {
    ATJSONObjectWriter writer(out);
    generalModel_.appendJsonText(writer);
    const auto at = ATBasicDataModel::sharedManager().abtestId();
    // The view points into the local `at`, which must stay alive until the writer has taken the
    // text.
    writer.text("at", at && !at->empty() ? std::string_view(*at) : "1");
    forEachOptionalField(fields_, [&writer](const char* key, const std::optional<std::string>& value) {
        if (value) {
            writer.text(key, *value);
        }
    });
    writer.finish();
}

std::shared_ptr<ATModelProtocol> AT105Model::mutableCopy() const {
    return std::make_shared<AT105Model>(generalModel_.mutableCopy(), fields_);
}
