#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"

#include <algorithm>
#include <iostream>

#include "Classes/Common/Helper/JSONHelper.h"
#include "core/AppSettings.h"

namespace {

// The "childmodules" list of a module's entry in the answer; none when the entry is not an object
// with such a list.
const nlohmann::json* childModules(const nlohmann::json& data, const std::string& key) {
    if (!data.is_object()) {
        return nullptr;
    }
    const auto entry = data.find(key);
    if (entry == data.end() || !entry->is_object()) {
        return nullptr;
    }
    const auto list = entry->find("childmodules");
    if (list == entry->end() || !list->is_array()) {
        return nullptr;
    }
    return &*list;
}

std::int64_t integerOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return 0;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return 0;
    }
    return it->is_number_unsigned() ? static_cast<std::int64_t>(it->get<std::uint64_t>())
                                    : it->get<std::int64_t>();
}

}  // namespace

AIBabyDataSourceModel::AIBabyDataSourceModel(const nlohmann::json& dict) {
    printLog(dict.dump());
    moduleId = std::to_string(integerOf(dict, "moduleId"));
    if (!dict.is_object()) {
        return;
    }
    if (const auto copy = dict.find("copywriting"); copy != dict.end() && copy->is_object()) {
        if (const auto sub = copy->find("subTitle"); sub != copy->end() && sub->is_string()) {
            descript = sub->get<std::string>();
        }
        if (const auto skip = copy->find("skipUrl"); skip != copy->end() && skip->is_string()) {
            extraParam = jsonDictionaryFromString(skip->get<std::string>());
            if (extraParam) {
                std::cout << moduleId << " api param json: " << extraParam->dump() << "\n";
            }
        }
    }
    if (const auto info = dict.find("bannerInfo"); info != dict.end() && info->is_object()) {
        const auto icon = info->find("icon");
        banner = icon != info->end() && icon->is_string() ? icon->get<std::string>() : std::string();
        std::cout << moduleId << " bannerInfo banner: " << banner << "\n";
    }
}

AIBabyDataSourceHelper::AIBabyDataSourceHelper()
    : dataHelper(std::make_unique<ShopModuleNetworkHelper>(modelId)) {}

std::shared_ptr<AIBabyDataSourceHelper> AIBabyDataSourceHelper::make() {
    auto helper = std::shared_ptr<AIBabyDataSourceHelper>(new AIBabyDataSourceHelper());
    helper->dataHelper->delegate = helper;
    return helper;
}

void AIBabyDataSourceHelper::loadModules() {
    dataHelper->loadModuleData();
}

std::optional<std::vector<AIBabyDataSourceGroup>> AIBabyDataSourceHelper::groups(const nlohmann::json& data,
                                                                                 const std::string& modelId) {
    const nlohmann::json* parent = childModules(data, modelId);
    if (!parent) {
        return std::nullopt;
    }
    std::vector<AIBabyDataSourceGroup> result;
    for (const auto& child : *parent) {
        const std::string key = std::to_string(integerOf(child, "moduleId"));
        const nlohmann::json* items = childModules(data, key);
        if (!items) {
            continue;
        }
        printLog("宝宝人种模块: " + items->dump());
        for (const auto& item : *items) {
            printLog("宝宝某个人种下的 所有素材items: " + item.dump());
            auto model = std::make_shared<AIBabyDataSourceModel>(item);
            const auto found =
                std::find_if(result.begin(), result.end(),
                             [&](const AIBabyDataSourceGroup& group) { return group.contains(key); });
            if (found == result.end()) {
                result.push_back({{key, {model}}});
                continue;
            }
            AIBabyDataSourceGroup updated = *found;
            updated[key].push_back(std::move(model));
            std::erase_if(result, [&](const AIBabyDataSourceGroup& group) { return group.contains(key); });
            result.push_back(std::move(updated));
        }
    }
    return result;
}

void AIBabyDataSourceHelper::onModuleDataLoaded(const nlohmann::json& data, bool fromCache) {
    const auto delivered = groups(data, modelId);
    const auto listener = delegate.lock();
    if (!delivered) {
        if (!fromCache && listener) {
            listener->modulesDidFail("modelId == nil", kMissingParentCode, false);
        }
        return;
    }
    if (listener) {
        listener->aiBabyModulesDidLoad(*delivered, fromCache);
    }
}

void AIBabyDataSourceHelper::onModuleDataFailed(const std::string& message, int code, bool fromCache) {
    if (const auto listener = delegate.lock()) {
        listener->modulesDidFail(message, code, fromCache);
    }
}
