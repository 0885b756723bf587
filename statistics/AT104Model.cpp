/*
 * Wraps one ATProtocolBasicModel and forwards reading, writing and copying to it, adding only the
 * record number and the type name.
 */
#include "statistics/AT104Model.h"

#include "statistics/ATStringUtil.h"

AT104Model::AT104Model(ATProtocolBasicModel basicModel) : basicModel_(std::move(basicModel)) {}

std::shared_ptr<AT104Model> AT104Model::createModel(const ATUserActionCreator& creator) {
    return std::make_shared<AT104Model>(ATProtocolBasicModel::createModel(creator, kPn));
}

std::shared_ptr<AT104Model> AT104Model::modelWithDict(const ATDictionary& dict) {
    // kPn is not passed here, so a record read back carries the number found in its dictionary,
    // not necessarily 6.
    return std::make_shared<AT104Model>(ATProtocolBasicModel::modelWithDict(dict));
}

std::shared_ptr<AT104Model> AT104Model::modelWithJsonStr(std::string_view json) {
    // Failed parsing falls back to an empty object, so callers get a record, not a null pointer.
    return modelWithDict(ATStringUtil::dictionaryWithJsonString(json).value_or(ATDictionary::object()));
}

std::string AT104Model::getType() const {
    return std::string(kType);
}

ATDictionary AT104Model::getJson() const {
    return basicModel_.getJson();
}

void AT104Model::appendJsonText(std::string& out) const {
    basicModel_.appendJsonText(out);
}

std::shared_ptr<ATModelProtocol> AT104Model::mutableCopy() const {
    return std::make_shared<AT104Model>(basicModel_.mutableCopy());
}
