#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "core/ShopModuleNetworkHelper.h"

// The baby-similarity modules of the store-module service: parent module "151561" lists its child
// modules, and each child is itself a template (one per skin tone and gender, its request
// parameters in "copywriting"."skipUrl"). Delivered as one flat list in the order of the parent's
// list, an empty list included. A network answer without the parent fails with "modelId == nil",
// -300; a cached copy without it is ignored.
//
// Held by std::shared_ptr (the loader holds it weakly, and it holds its listener weakly); made with
// make(). Main thread.
class AIBabySimilarDataSourceHelper : public OnModuleDataListener,
                                      public std::enable_shared_from_this<AIBabySimilarDataSourceHelper> {
public:
    static constexpr int kMissingParentCode = -300;

    [[nodiscard]] static std::shared_ptr<AIBabySimilarDataSourceHelper> make();

    // The cached copy at once (or "没有缓存数据", 0, from the cache), then the network's answer.
    void loadModules();

    void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) override;
    void onModuleDataFailed(const std::string& message, int code, bool fromCache) override;

    // The templates of one module answer; none when it lacks the parent module.
    [[nodiscard]] static std::optional<AIBabyDataSourceList> models(const nlohmann::json& data,
                                                                    const std::string& modelId);

    const std::string modelId = "151561";
    std::weak_ptr<AIBabyDataSourceListener> delegate;
    const std::unique_ptr<ShopModuleNetworkHelper> dataHelper;

private:
    AIBabySimilarDataSourceHelper();
};
