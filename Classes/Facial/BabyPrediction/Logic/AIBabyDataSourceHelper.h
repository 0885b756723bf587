#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ShopModuleNetworkHelper.h"

// One server-delivered baby template, made from one item of a child module: its banner picture's
// address ("bannerInfo"."icon"), its subtitle and its request parameters ("copywriting"."skipUrl", a
// JSON object in a text; anything else leaves them out). "moduleId" counts only as an integer, so
// the text "146825" reads "0".
class AIBabyDataSourceModel {
public:
    explicit AIBabyDataSourceModel(const nlohmann::json& dict);

    std::int64_t id = 0;
    std::string descript;
    std::string banner;
    std::string moduleId;
    std::optional<nlohmann::json> extraParam;
};

using AIBabyDataSourceList = std::vector<std::shared_ptr<AIBabyDataSourceModel>>;
// One group: a child module id (decimal text) to its templates, exactly one entry.
using AIBabyDataSourceGroup = std::map<std::string, AIBabyDataSourceList>;

// The receiver of the baby features' module loads; every call comes on the main thread. A load can
// deliver twice (the cached copy, then the network's), and the later delivery replaces the earlier.
class AIBabyDataSourceListener {
public:
    virtual ~AIBabyDataSourceListener() = default;
    virtual void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool fromCache) = 0;
    virtual void babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool fromCache) = 0;
    virtual void modulesDidFail(const std::string& message, int code, bool fromCache) = 0;
};

// The baby-prediction modules of the store-module service: parent module "146811" lists the child
// modules (one per ethnicity and gender), and each child's own entry lists its templates. Delivered as
// groups in the order of the parent's list; a child without its own entry is skipped, and a child
// listed twice gathers both listings' templates in one group at the later place. A network answer
// without the parent fails with "modelId == nil", -300; a cached copy without it is ignored.
//
// Held by std::shared_ptr (the loader holds it weakly, and it holds its listener weakly); made with
// make(). Main thread.
class AIBabyDataSourceHelper : public OnModuleDataListener,
                               public std::enable_shared_from_this<AIBabyDataSourceHelper> {
public:
    static constexpr int kMissingParentCode = -300;

    [[nodiscard]] static std::shared_ptr<AIBabyDataSourceHelper> make();

    // What an owner (the home screen, the prediction screen) calls after setting `delegate`: the
    // cached copy at once (or "没有缓存数据", 0, from the cache), then the network's answer.
    void loadModules();

    void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) override;
    void onModuleDataFailed(const std::string& message, int code, bool fromCache) override;

    // The groups of one module answer; none when it lacks the parent module.
    [[nodiscard]] static std::optional<std::vector<AIBabyDataSourceGroup>> groups(const nlohmann::json& data,
                                                                                  const std::string& modelId);

    const std::string modelId = "146811";
    std::weak_ptr<AIBabyDataSourceListener> delegate;
    const std::unique_ptr<ShopModuleNetworkHelper> dataHelper;

private:
    AIBabyDataSourceHelper();
};
