/*
 * Turns the module service's answer into a flat list of baby templates for one listener.
 * loadModules() starts the loader, which reports back through onModuleDataLoaded() or
 * onModuleDataFailed(); a loaded answer goes through models() before the listener hears of it.
 */
#include "Classes/Facial/BabySimilar/Logic/AIBabySimilarDataSourceHelper.h"

// Reads modelId, which is already set because it is declared before dataHelper; swapping the two
// members would pass an unconstructed string.
AIBabySimilarDataSourceHelper::AIBabySimilarDataSourceHelper()
    : dataHelper(std::make_unique<ShopModuleNetworkHelper>(modelId)) {}

std::shared_ptr<AIBabySimilarDataSourceHelper> AIBabySimilarDataSourceHelper::make() {
    auto helper = std::shared_ptr<AIBabySimilarDataSourceHelper>(new AIBabySimilarDataSourceHelper());
    // Has to wait until the shared pointer exists, since the loader's weak reference needs an
    // owner to refer to.
    helper->dataHelper->delegate = helper;
    return helper;
}

void AIBabySimilarDataSourceHelper::loadModules() {
    dataHelper->loadModuleData();
}

// None and an empty list differ: {"151561":{"childmodules":[]}} gives an empty list, which is
// delivered, while {"151561":{}} gives none.
std::optional<AIBabyDataSourceList> AIBabySimilarDataSourceHelper::models(const nlohmann::json& data,
                                                                          const std::string& modelId) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    const auto parent = data.find(modelId);
    if (parent == data.end() || !parent->is_object()) {
        return std::nullopt;
    }
    const auto list = parent->find("childmodules");
    if (list == parent->end() || !list->is_array()) {
        return std::nullopt;
    }
    // A list that holds anything but objects is not a template list.
    for (const auto& child : *list) {
        if (!child.is_object()) {
            return std::nullopt;
        }
    }
    AIBabyDataSourceList result;
    for (const auto& child : *list) {
        result.push_back(std::make_shared<AIBabyDataSourceModel>(child));
    }
    return result;
}

void AIBabySimilarDataSourceHelper::onModuleDataLoaded(const nlohmann::json& data, bool fromCache) {
    const auto delivered = models(data, modelId);
    const auto listener = delegate.lock();
    // A missing or malformed child list lands here as well as a missing parent, and all of them
    // report the same message and code.
    if (!delivered) {
        if (!fromCache && listener) {
            listener->modulesDidFail("modelId == nil", kMissingParentCode, false);
        }
        return;
    }
    if (listener) {
        listener->babySimilarModulesDidLoad(*delivered, fromCache);
    }
}

void AIBabySimilarDataSourceHelper::onModuleDataFailed(const std::string& message, int code, bool fromCache) {
    if (const auto listener = delegate.lock()) {
        listener->modulesDidFail(message, code, fromCache);
    }
}
