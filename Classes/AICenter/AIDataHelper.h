#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Facial/OldFacial/AIItemModel.h"
#include "core/ShopModuleNetworkHelper.h"

// The kind of a raw "layout" number: exactly the seven raw values of AIType, none for any other.
[[nodiscard]] std::optional<AIType> aiTypeFromRawValue(std::int64_t raw);

// One AI-centre entry from one child module of the store-module reply. A member that is missing or
// of another JSON type leaves its default: "moduleName" the title, the integer "moduleId" as
// decimal text ("0"), "copywriting"."subTitle" the subtitle, "copywriting"."skipUrl" a JSON object
// in text as `extraParam` (none for any other text), "bannerInfo"."icon" the picture, "layout" the
// kind (Unknown). `id` is never filled.
[[nodiscard]] AIItemModel makeAIItemModel(const nlohmann::json& module);

// Hears an AIDataHelper: the list in the service's order (from the cached reply when fromCache),
// or a failure. Held weakly.
class OnAIDataListener {
public:
    virtual ~OnAIDataListener() = default;
    virtual void onAIDataLoaded(const std::vector<AIItemModel>& items, bool isCache) = 0;
    virtual void onAIDataFailed(const std::string& message, int code, bool isCache) = 0;
};

// The AI-centre list: the child modules of store module "115669". The owner sets `delegate` and
// asks `dataHelper` to load (cached reply first, inside the call, then the network's on the main
// queue; retrying is the same call). A reply without the module or its "childmodules" list is the
// failure "modelId == nil" (-300) from the network, and nothing from the cache; an empty list is
// still a list. Each delivery is a fresh list; nothing is kept. A listener that has gone hears
// nothing.
//
// The AI centre and the home screen each own one (make()). Main thread only.
class AIDataHelper : public OnModuleDataListener, public std::enable_shared_from_this<AIDataHelper> {
    struct Token {};

public:
    static constexpr const char* kModuleId = "115669";
    static constexpr const char* kMissingModuleMessage = "modelId == nil";
    static constexpr int kMissingModuleCode = -300;

    [[nodiscard]] static std::shared_ptr<AIDataHelper> make();

    // The list of a reply; none without the module or its list of objects.
    [[nodiscard]] static std::optional<std::vector<AIItemModel>> itemsOfReply(const nlohmann::json& reply);

    void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) override;
    void onModuleDataFailed(const std::string& message, int code, bool fromCache) override;

    const std::string modelId = kModuleId;
    std::weak_ptr<OnAIDataListener> delegate;
    const std::shared_ptr<ShopModuleNetworkHelper> dataHelper;

    // Through make(), which makes the new loader its request's listener.
    explicit AIDataHelper(Token);
};
