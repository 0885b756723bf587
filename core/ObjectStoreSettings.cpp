#include "core/ObjectStoreSettings.h"

#include <nlohmann/json.hpp>

#include "core/EndpointSetting.h"
#include "platform/foundation/Bundle.h"

namespace {

const nlohmann::json* child(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool readText(const nlohmann::json* object, const char* key, std::string& out) {
    const nlohmann::json* value = object ? child(*object, key) : nullptr;
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        return false;
    }
    out = value->get<std::string>();
    return true;
}

const nlohmann::json* section(const char* name) {
    const nlohmann::json* store = child(foundation::Bundle::main()->settings(), "objectStore");
    return store ? child(*store, name) : nullptr;
}

bool readGroup(const nlohmann::json* object, ObjectStoreSettings::OSSGroup& group) {
    return readText(object, "accessKeyId", group.accessKeyId) &&
           readText(object, "accessKeySecret", group.accessKeySecret) &&
           readText(object, "bucket", group.bucket);
}

}  // namespace

std::optional<ObjectStoreSettings::S3> ObjectStoreSettings::s3() {
    const nlohmann::json* s3 = section("s3");
    S3 settings;
    if (!readText(s3, "identityPoolId", settings.identityPoolId) ||
        !readText(s3, "region", settings.region) || !readText(s3, "bucket", settings.bucket) ||
        !readText(s3, "endpoint", settings.endpoint)) {
        return std::nullopt;
    }
    settings.endpointRefusal = EndpointSetting::refusal("objectStore.s3.endpoint", settings.endpoint);
    if (settings.endpointRefusal) {
        settings.endpoint.clear();
    }
    return settings;
}

std::optional<ObjectStoreSettings::OSS> ObjectStoreSettings::oss() {
    const nlohmann::json* oss = section("oss");
    OSS settings;
    if (!readText(oss, "endpoint", settings.endpoint) || !readGroup(child(*oss, "china"), settings.china) ||
        !readGroup(child(*oss, "other"), settings.other)) {
        return std::nullopt;
    }
    settings.endpointRefusal = EndpointSetting::refusal("objectStore.oss.endpoint", settings.endpoint);
    if (settings.endpointRefusal) {
        settings.endpoint.clear();
    }
    return settings;
}

bool ObjectStoreSettings::isChinaCountry(std::string_view countryCode) {
    return countryCode == "cn" || countryCode == "CN";
}
