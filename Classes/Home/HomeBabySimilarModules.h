#pragma once

#include <functional>
#include <memory>

#include "Classes/Facial/BabySimilar/Logic/AIBabySimilarDataSourceHelper.h"

// The home screen's copy of the baby-similarity templates, which it hands to the similarity screen
// and the AI centre: each delivery (the cached copy, then the network's) replaces the list, and a
// failure goes to `failed` (the home treats it as a failed list load). Owned by the home screen;
// main thread.
class HomeBabySimilarModules : public AIBabyDataSourceListener,
                               public std::enable_shared_from_this<HomeBabySimilarModules> {
public:
    [[nodiscard]] static std::shared_ptr<HomeBabySimilarModules> make();

    void load();

    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& groups, bool fromCache) override {}
    void babySimilarModulesDidLoad(const AIBabyDataSourceList& models, bool fromCache) override;
    void modulesDidFail(const std::string& message, int code, bool fromCache) override;

    std::shared_ptr<AIBabySimilarDataSourceHelper> babySimilarDataHelper =
        AIBabySimilarDataSourceHelper::make();
    AIBabyDataSourceList babySimilarDataSource;
    std::function<void(int code, bool fromCache)> failed;
};
