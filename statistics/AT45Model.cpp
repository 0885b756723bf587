/*
 * Builds protocol-45 records from four separate texts, from a flat dictionary or from JSON text,
 * and writes them back out as a flat dictionary. Header and texts share one level of keys, so
 * modelWithDict reads back what getJson wrote.
 */
#include "statistics/AT45Model.h"

#include "statistics/ATDictionaryReading.h"
#include "statistics/ATStringUtil.h"

AT45Model::AT45Model(ATGeneralModel generalModel, Fields fields)
    : generalModel_(std::move(generalModel)), fields_(std::move(fields)) {}

std::shared_ptr<AT45Model> AT45Model::initWithPn(std::int64_t pn,
                                                 const std::optional<std::string>& af,
                                                 const std::optional<std::string>& aa,
                                                 const std::optional<std::string>& ga,
                                                 const std::optional<std::string>& re) {
    Fields f{ATStringUtil::emptyStr(af), ATStringUtil::emptyStr(aa), ATStringUtil::emptyStr(ga),
             ATStringUtil::emptyStr(re)};
    return std::make_shared<AT45Model>(ATGeneralModel(pn), std::move(f));
}

std::shared_ptr<AT45Model> AT45Model::modelWithDict(const ATDictionary& dict) {
    // The texts are kept as read; emptyStr is applied to them only when getJson writes them.
    Fields f{atdict::text(dict, "af"), atdict::text(dict, "aa"), atdict::text(dict, "ga"),
             atdict::text(dict, "re")};
    return std::make_shared<AT45Model>(ATGeneralModel::modelWithDict(dict), std::move(f));
}

std::shared_ptr<AT45Model> AT45Model::modelWithJsonStr(std::string_view json) {
    // Text that yields no dictionary is read as an empty object, so the caller still gets a record
    // and not a null pointer.
    return modelWithDict(ATStringUtil::dictionaryWithJsonString(json).value_or(ATDictionary::object()));
}

std::string AT45Model::getType() const {
    return std::string(kType);
}

ATDictionary AT45Model::getJson() const {
    ATDictionary dict = ATDictionary::object();
    // The header goes in first, so the four assignments below win over any header key of the same
    // name.
    generalModel_.appendJson(dict);
    dict["af"] = ATStringUtil::emptyStr(fields_.af);
    dict["aa"] = ATStringUtil::emptyStr(fields_.aa);
    dict["ga"] = ATStringUtil::emptyStr(fields_.ga);
    dict["re"] = ATStringUtil::emptyStr(fields_.re);
    return dict;
}

std::shared_ptr<ATModelProtocol> AT45Model::mutableCopy() const {
    return std::make_shared<AT45Model>(generalModel_.mutableCopy(), fields_);
}
