#include "statistics/ATGeneralModel.h"

#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATJSONWriter.h"
#include "statistics/ATTimeUtil.h"

namespace {

constexpr const char* kNull = "null";

}  // namespace

ATGeneralModel::ATGeneralModel(std::int64_t pn) {
    fields_.pn = pn;
}

ATGeneralModel::ATGeneralModel(Fields fields) : fields_(std::move(fields)) {}

ATGeneralModel::ATGeneralModel(ATGeneralModel&& other) noexcept {
    std::lock_guard lock(other.mutex_);
    fields_ = std::move(other.fields_);
}

ATGeneralModel& ATGeneralModel::operator=(ATGeneralModel&& other) noexcept {
    if (this != &other) {
        std::scoped_lock lock(mutex_, other.mutex_);
        fields_ = std::move(other.fields_);
    }
    return *this;
}

ATGeneralModel ATGeneralModel::modelWithDict(const ATDictionary& dict) {
    Fields f;
    f.pn = atdict::integer(dict, "pn");
    f.ct = atdict::text(dict, "ct");
    f.pi = atdict::text(dict, "pi");
    f.ui = atdict::text(dict, "ui");
    f.ai = atdict::text(dict, "ai");
    f.sm = atdict::text(dict, "sm");
    f.vc = atdict::text(dict, "vc");
    f.vn = atdict::text(dict, "vn");
    f.ch = atdict::integer(dict, "ch");
    return ATGeneralModel(std::move(f));
}

ATGeneralModel::Fields ATGeneralModel::resolve() const {
    std::lock_guard lock(mutex_);
    resolveLocked();
    return fields_;
}

void ATGeneralModel::resolveLocked() const {
    if (!fields_.pi) {
        fields_.pi = ATBasicDataModel::sharedManager().appleId;
    }
    if (!fields_.ui) {
        fields_.ui = ATDeviceInfo::UUIDStr();
    }
    if (!fields_.ai) {
        fields_.ai = ATDeviceInfo::IDFAStr();
    }
    if (!fields_.sm) {
        fields_.sm = ATDeviceInfo::countryCode();
    }
    if (fields_.ch == 0) {
        fields_.ch = ATBasicDataModel::sharedManager().channelId;
    }
}

ATGeneralModel ATGeneralModel::mutableCopy() const {
    Fields copy = resolve();
    copy.ct = ATTimeUtil::getNowTimeWithFormat();
    copy.vc = ATDeviceInfo::versionCode();
    copy.vn = ATDeviceInfo::versionName();
    return ATGeneralModel(std::move(copy));
}

void ATGeneralModel::appendJson(ATDictionary& dict) const {
    const Fields f = resolve();
    dict["pn"] = f.pn;
    dict["ct"] = ATTimeUtil::getNowTimeWithFormat();
    dict["pi"] = f.pi.value_or(kNull);
    dict["ui"] = f.ui.value_or(kNull);
    dict["ai"] = f.ai.value_or(kNull);
    dict["sm"] = f.sm.value_or(kNull);
    dict["vc"] = ATDeviceInfo::versionCode().value_or(kNull);
    dict["vn"] = ATDeviceInfo::versionName().value_or(kNull);
    dict["ch"] = f.ch;
}

void ATGeneralModel::appendJsonText(ATJSONObjectWriter& writer) const {
    const auto orNull = [](const std::optional<std::string>& value) -> std::string_view {
        return value ? std::string_view(*value) : std::string_view(kNull);
    };
    // Written under the lock rather than from a copy: the kept texts are not copied per event.
    std::lock_guard lock(mutex_);
    resolveLocked();
    writer.integer("pn", fields_.pn);
    writer.text("ct", ATTimeUtil::getNowTimeWithFormat());
    writer.text("pi", orNull(fields_.pi));
    writer.text("ui", orNull(fields_.ui));
    writer.text("ai", orNull(fields_.ai));
    writer.text("sm", orNull(fields_.sm));
    writer.text("vc", orNull(ATDeviceInfo::versionCode()));
    writer.text("vn", orNull(ATDeviceInfo::versionName()));
    writer.integer("ch", fields_.ch);
}

ATDictionary ATGeneralModel::getJson() const {
    ATDictionary dict = ATDictionary::object();
    appendJson(dict);
    return dict;
}

std::int64_t ATGeneralModel::pn() const {
    std::lock_guard lock(mutex_);
    return fields_.pn;
}

ATGeneralModel::Fields ATGeneralModel::fields() const {
    std::lock_guard lock(mutex_);
    return fields_;
}
