/*
 * Holds one device-and-usage record whose device facts are filled in late. getJson() first calls
 * resolve(), which completes the missing facts under the lock and stores them, then writes the
 * dictionary from the returned copy. The setters, fields() and resolve() share one mutex, so the
 * field values in one dictionary belong to a single moment.
 */
#include "statistics/AT19Model.h"

#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATStringUtil.h"

AT19Model::AT19Model(ATGeneralModel generalModel, Fields fields)
    : generalModel_(std::move(generalModel)), fields_(std::move(fields)) {}

std::shared_ptr<AT19Model> AT19Model::initWithPn(std::int64_t pn) {
    return std::make_shared<AT19Model>(ATGeneralModel(pn), Fields{});
}

std::shared_ptr<AT19Model> AT19Model::modelWithDict(const ATDictionary& dict) {
    Fields f;
    f.os = atdict::text(dict, "os");
    f.rm = atdict::text(dict, "rm");
    f.md = atdict::text(dict, "md");
    f.mp = atdict::integer(dict, "mp");
    f.la = atdict::text(dict, "la");
    f.uo = atdict::integer(dict, "uo");
    f.te = atdict::integer(dict, "te");
    return std::make_shared<AT19Model>(ATGeneralModel::modelWithDict(dict), std::move(f));
}

std::shared_ptr<AT19Model> AT19Model::modelWithJsonStr(std::string_view json) {
    return modelWithDict(ATStringUtil::dictionaryWithJsonString(json).value_or(ATDictionary::object()));
}

std::string AT19Model::getType() const {
    return std::string(kType);
}

AT19Model::Fields AT19Model::resolve() const {
    std::lock_guard lock(mutex_);
    // Only absent texts are filled, so a second call changes nothing already set. An empty but
    // present text counts as set and is kept.
    if (!fields_.os) {
        fields_.os = ATDeviceInfo::systemVersion();
    }
    if (!fields_.rm) {
        fields_.rm = ATDeviceInfo::romInfo();
    }
    if (!fields_.md) {
        fields_.md = ATDeviceInfo::deviceTypeStr();
    }
    // mp has no absent state, so 0 stands for not yet known and is looked up again on the next
    // call if it is still 0.
    if (fields_.mp == 0) {
        fields_.mp = ATDeviceInfo::phoneType();
    }
    if (!fields_.la) {
        fields_.la = ATDeviceInfo::language();
    }
    return fields_;
}

ATDictionary AT19Model::getJson() const {
    const Fields f = resolve();
    ATDictionary dict = ATDictionary::object();
    generalModel_.appendJson(dict);
    // Only a missing id turns into "null"; an empty one is written as it is, unlike in AT105Model.
    dict["at"] = ATBasicDataModel::sharedManager().abtestId().value_or("null");
    dict["os"] = f.os.value_or("null");
    dict["rm"] = f.rm.value_or("null");
    dict["md"] = f.md.value_or("null");
    dict["mp"] = f.mp;
    dict["la"] = f.la.value_or("null");
    dict["uo"] = f.uo;
    dict["te"] = f.te;
    return dict;
}

std::shared_ptr<ATModelProtocol> AT19Model::mutableCopy() const {
    // fields() takes the lock itself and std::mutex is not recursive, so this must not be called
    // with mutex_ held. Device facts not yet resolved stay missing in the copy.
    return std::make_shared<AT19Model>(generalModel_.mutableCopy(), fields());
}

void AT19Model::setUo(std::int64_t value) {
    std::lock_guard lock(mutex_);
    fields_.uo = value;
}

void AT19Model::setTe(std::int64_t value) {
    std::lock_guard lock(mutex_);
    fields_.te = value;
}

AT19Model::Fields AT19Model::fields() const {
    std::lock_guard lock(mutex_);
    return fields_;
}
