/*
 * Turns a store-module reply into the AI centre's list and hands it to a listener. The loader
 * calls back with a reply or a failure; a reply goes through itemsOfReply, which finds the module
 * and has each child read by makeAIItemModel, and the result reaches `delegate` on the main
 * thread. The small JSON readers above those functions answer a missing or mistyped member with
 * none, so odd data falls back to defaults and does not throw.
 */
#include "Classes/AICenter/AIDataHelper.h"

#include "Classes/Common/Helper/JSONHelper.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

// The pointer leads into `object` itself, so it is valid only while that JSON value lives
// unchanged. The object check lets callers pass a null, an array or a number and simply get null
// back.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const std::string* textMember(const nlohmann::json& object, const char* key) {
    const auto* value = member(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* key) {
    const auto* value = member(object, key);
    // No conversion is tried: 3 is accepted, while 3.0 and the text "3" both give none.
    if (!value || !value->is_number_integer()) {
        return std::nullopt;
    }
    return value->get<std::int64_t>();
}

}  // namespace

std::optional<AIType> aiTypeFromRawValue(std::int64_t raw) {
    // The raw values have gaps, so each is listed before the cast. For example 7 passes, but 6
    // gives none and never becomes an AIType without a name.
    switch (raw) {
        case -1:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 10:
            return static_cast<AIType>(raw);
        default:
            return std::nullopt;
    }
}

AIItemModel makeAIItemModel(const nlohmann::json& module) {
    AIItemModel item;
    if (const auto* title = textMember(module, "moduleName")) {
        item.title = *title;
    }
    if (const auto moduleId = integerMember(module, "moduleId")) {
        item.moduleId = std::to_string(*moduleId);
    }
    if (const auto* copywriting = member(module, "copywriting"); copywriting && copywriting->is_object()) {
        if (const auto* subTitle = textMember(*copywriting, "subTitle")) {
            item.descript = *subTitle;
        }
        if (const auto* skipUrl = textMember(*copywriting, "skipUrl")) {
            item.extraParam = jsonDictionaryFromString(*skipUrl);
        }
    }
    if (const auto* bannerInfo = member(module, "bannerInfo"); bannerInfo && bannerInfo->is_object()) {
        if (const auto* icon = textMember(*bannerInfo, "icon")) {
            item.banner = *icon;
        }
    }
    if (const auto layout = integerMember(module, "layout")) {
        // A number outside the known kinds, such as 6, becomes Unknown, so the entry stays in the
        // list.
        item.type = aiTypeFromRawValue(*layout).value_or(AIType::Unknown);
    }
    return item;
}

std::shared_ptr<AIDataHelper> AIDataHelper::make() {
    auto helper = std::make_shared<AIDataHelper>(Token{});
    // This cannot move into the constructor, because shared_from_this has no owner to share until
    // make_shared has returned.
    helper->dataHelper->delegate = helper;
    return helper;
}

AIDataHelper::AIDataHelper(Token) : dataHelper(std::make_shared<ShopModuleNetworkHelper>(kModuleId)) {}

std::optional<std::vector<AIItemModel>> AIDataHelper::itemsOfReply(const nlohmann::json& reply) {
    const auto* module = member(reply, kModuleId);
    if (!module || !module->is_object()) {
        return std::nullopt;
    }
    const auto* children = member(*module, "childmodules");
    if (!children || !children->is_array()) {
        return std::nullopt;
    }
    std::vector<AIItemModel> items;
    for (const auto& child : *children) {
        // One child that is not an object voids the whole reply, so a listener never gets a partly
        // read list.
        if (!child.is_object()) {
            return std::nullopt;
        }
        items.push_back(makeAIItemModel(child));
    }
    return items;
}

void AIDataHelper::onModuleDataLoaded(const nlohmann::json& data, bool fromCache) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto listener = delegate.lock();
    if (!listener) {
        return;
    }
    // An empty list still counts as a value here and is delivered. Without a list, a cached reply
    // ends silently, while a network one reports the missing module.
    if (auto items = itemsOfReply(data)) {
        listener->onAIDataLoaded(*items, fromCache);
    } else if (!fromCache) {
        listener->onAIDataFailed(kMissingModuleMessage, kMissingModuleCode, false);
    }
}

void AIDataHelper::onModuleDataFailed(const std::string& message, int code, bool fromCache) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (const auto listener = delegate.lock()) {
        listener->onAIDataFailed(message, code, fromCache);
    }
}
