/*
 * Keeps the latest delivered template list and passes load failures to a callback.
 */
#include "Classes/Home/HomeBabySimilarModules.h"

#include "core/AppSettings.h"

std::shared_ptr<HomeBabySimilarModules> HomeBabySimilarModules::make() {
    auto modules = std::make_shared<HomeBabySimilarModules>();
    // Set here because a constructor has no shared pointer to its own object yet.
    modules->babySimilarDataHelper->delegate = modules;
    return modules;
}

void HomeBabySimilarModules::load() {
    babySimilarDataHelper->loadModules();
}

void HomeBabySimilarModules::babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool) {
    babySimilarDataSource = models;
    printLog("宝宝相似素材下发 result: " + std::to_string(models.size()));
}

void HomeBabySimilarModules::modulesDidFail(const std::string&, int code, bool fromCache) {
    if (failed) {
        // Copied so that the handler may replace failed while it runs.
        auto handler = failed;
        handler(code, fromCache);
    }
}
