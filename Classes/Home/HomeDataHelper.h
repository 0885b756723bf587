#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Home/HomeItemModel.h"
#include "core/ShopModuleNetworkHelper.h"

// Hears the home module lists. One load can call twice: the cached copy first, then the network's.
class OnHomeDataListener {
public:
    virtual ~OnHomeDataListener() = default;
    virtual void onListLoaded(const std::vector<HomeItemModel>& banners,
                              const std::vector<HomeItemModel>& items,
                              bool fromCache) = 0;
    virtual void onListLoadFailed(int code, bool fromCache) = 0;
};

// Turns the root home module that the store-module loader delivers into the banner pages and the
// list rows, in the order the server sends them; nothing is sorted, filtered or merged here.
//
// Made by the home screen with make(), which makes the helper its loader's listener (held weakly);
// the helper holds the home screen weakly too. Main thread: the cached answer comes synchronously
// inside dataHelper->loadModuleData(), the network answer on the main queue.
class HomeDataHelper : public OnModuleDataListener, public std::enable_shared_from_this<HomeDataHelper> {
public:
    static constexpr const char* kModelId = "112525";
    static constexpr const char* kListModelId = "112589";
    static constexpr const char* kBannerModelId = "112585";
    // What a network answer without the root module reports.
    static constexpr int kNoRootModuleCode = -300;

    [[nodiscard]] static std::shared_ptr<HomeDataHelper> make();

    // The "childmodules" array of the module under `key`, when it is an array of objects.
    [[nodiscard]] static const nlohmann::json* childModules(const nlohmann::json& data,
                                                            const std::string& key);
    [[nodiscard]] static std::vector<HomeItemModel> itemsOfModule(const nlohmann::json& data,
                                                                  const std::string& key);

    // OnModuleDataListener
    void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) override;
    void onModuleDataFailed(const std::string& message, int code, bool fromCache) override;

    const std::string modelId = kModelId;
    const std::string listModelId = kListModelId;
    const std::string bannerModelId = kBannerModelId;
    std::weak_ptr<OnHomeDataListener> delegate;
    std::unique_ptr<ShopModuleNetworkHelper> dataHelper;

private:
    HomeDataHelper();
};
