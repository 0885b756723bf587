#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ShopNetworkHelper.h"

// The listener of a module loader. Calls arrive in the order the loader learns things: the cached
// copy (or its absence) first, then the network's answer.
class OnModuleDataListener {
public:
    virtual ~OnModuleDataListener() = default;
    virtual void onModuleDataLoaded(const nlohmann::json& data, bool fromCache) = 0;
    virtual void onModuleDataFailed(const std::string& message, int code, bool fromCache) = 0;
};

// Fetches one server-delivered module of the store service: it answers at once from the module's
// cached copy in the documents folder, then asks the service, keeps a fresh answer as the new cached
// copy and answers again.
//
// The request path and the cache file ("module-<id>-<service language>") are fixed at creation, so a
// language change takes effect with the next loader; two loaders of one module and language share
// the file. The cache copy is replaced atomically, so a crash leaves the old or the new copy, never a
// torn one. Made by its data source on the main thread and used there: the cached answer comes
// synchronously inside loadModuleData(), the network answer on the main queue. The listener is held
// weakly, and the one set when loadModuleData() is called hears that load's answers; without one the
// loader still fetches and caches, and a reply that arrives after the loader is gone is still
// cached.
class ShopModuleNetworkHelper {
public:
    static constexpr std::string_view kNoCacheMessage = "没有缓存数据";

    explicit ShopModuleNetworkHelper(std::string moduleId);

    void loadModuleData();

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::filesystem::path& savePath() const { return savePath_; }

    std::weak_ptr<OnModuleDataListener> delegate;

private:
    std::string moduleId_;
    std::string path_;
    std::filesystem::path savePath_;
    ShopNetworkHelper networkHelper_;
};
