#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

// The parts of the statistics library that the facade drives but that live beside it: the
// protocol-19 scheduler, install attribution and the protocol-45 tool. The facade reaches them only
// through these interfaces and only while the settings' isNeed19 is on.
//
// The facade's start-up, life-cycle and network handlers call them as follows:
//   AT19ToolProtocol   updateUserOpenCount(1) at start-up and on each return to the foreground,
//                      updateUserOpenCount(0) when an A/B test id is set, updateUserOpenTime(seconds
//                      in the foreground) on each trip to the background, checkUploadDataIfNeed() on
//                      every check and network recovery.
//   ATAppFlyerManagerProtocol  setupWithAppID(appleId, devKey) at start-up, trackAppLaunch() on each
//                      activation.
//   AT45ToolProtocol   checkHaveNotUploadInfo() on every check.
// All calls come on the main thread.

class AT19ToolProtocol {
public:
    virtual ~AT19ToolProtocol() = default;
    virtual void updateUserOpenCount(std::int64_t count) = 0;
    virtual void updateUserOpenTime(std::int64_t seconds) = 0;
    virtual void checkUploadDataIfNeed() = 0;
};

class ATAppFlyerManagerProtocol {
public:
    virtual ~ATAppFlyerManagerProtocol() = default;
    virtual void setupWithAppID(std::string_view appID, std::string_view devKey) = 0;
    virtual void trackAppLaunch() = 0;
};

class AT45ToolProtocol {
public:
    virtual ~AT45ToolProtocol() = default;
    virtual void checkHaveNotUploadInfo() = 0;
};

// Where the facade gets them. make19Tool runs once, on the first use of the facade's protocol-19
// tool while isNeed19 is on; appFlyerManager and tool45 give the shared instances. A missing entry
// (or one that gives none) makes its steps do nothing.
struct ATStatisticComponents {
    std::function<std::shared_ptr<AT19ToolProtocol>()> make19Tool;
    std::function<std::shared_ptr<ATAppFlyerManagerProtocol>()> appFlyerManager;
    std::function<std::shared_ptr<AT45ToolProtocol>()> tool45;
};
