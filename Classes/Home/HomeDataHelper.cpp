/*
 * Checks the loader's JSON and passes it on as item lists. An answer must first hold the root
 * module; then the banner and list modules are looked up by their own ids at the top level of the
 * same JSON, not inside the root, and go to the delegate together.
 */
#include "Classes/Home/HomeDataHelper.h"

HomeDataHelper::HomeDataHelper() : dataHelper(std::make_unique<ShopModuleNetworkHelper>(kModelId)) {}

std::shared_ptr<HomeDataHelper> HomeDataHelper::make() {
    // The constructor is private, so make_shared can't reach it. The loader's delegate is set
    // after construction because a weak reference needs an existing shared owner.
    std::shared_ptr<HomeDataHelper> helper(new HomeDataHelper());
    helper->dataHelper->delegate = helper;
    return helper;
}

const nlohmann::json* HomeDataHelper::childModules(const nlohmann::json& data, const std::string& key) {
    if (!data.is_object()) {
        return nullptr;
    }
    const auto module = data.find(key);
    if (module == data.end() || !module->is_object()) {
        return nullptr;
    }
    const auto children = module->find("childmodules");
    if (children == module->end() || !children->is_array()) {
        return nullptr;
    }
    // One child that isn't an object rejects the whole array, and itemsOfModule then gives no
    // items. The pointer returned points into data and is valid only as long as data is.
    for (const auto& child : *children) {
        if (!child.is_object()) {
            return nullptr;
        }
    }
    return &*children;
}

std::vector<HomeItemModel> HomeDataHelper::itemsOfModule(const nlohmann::json& data, const std::string& key) {
    std::vector<HomeItemModel> items;
    if (const auto* children = childModules(data, key)) {
        for (const auto& child : *children) {
            items.push_back(HomeItemModel::initWithDict(child));
        }
    }
    return items;
}

void HomeDataHelper::onModuleDataLoaded(const nlohmann::json& data, bool fromCache) {
    if (!childModules(data, modelId)) {
        // A cached copy without the root is only an old copy; the network's answer decides.
        if (!fromCache) {
            if (auto listener = delegate.lock()) {
                listener->onListLoadFailed(kNoRootModuleCode, false);
            }
        }
        return;
    }
    const auto banners = itemsOfModule(data, bannerModelId);
    const auto items = itemsOfModule(data, listModelId);
    if (auto listener = delegate.lock()) {
        listener->onListLoaded(banners, items, fromCache);
    }
}

void HomeDataHelper::onModuleDataFailed(const std::string& /*message*/, int code, bool fromCache) {
    if (auto listener = delegate.lock()) {
        listener->onListLoadFailed(code, fromCache);
    }
}
