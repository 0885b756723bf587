#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// The home-screen quick action: at most one, the shortcut to the home screen's rewarded-video
// entrance, offered outside Brazil while the rewarded policy allows it; and the routing of a quick
// action (or an address through the older open-URL entry) into the running app. While the splash
// shows, an action of a cold start through it is parked in the splash (which hands it back once the
// home screen is in place) and any other makes the splash leave at once; elsewhere presented screens
// are dismissed unanimated and the stack pops home. Every type but "rewardedAds" only brings the user
// home and closes open activity cards.
//
// One shared instance per environment, kept for the process. Main thread only.
class Touch3DHelper {
public:
    static constexpr const char* kRewardedAdsType = "rewardedAds";
    static constexpr const char* kDid3DTouchEnterKey = "rewarded_isDid3DTouchEnter_key";

    static Touch3DHelper& shared();
    // Puts the helper behind the ad code's hook and the splash's parked-action hand-back.
    static void install();

    static void setupShortcutItems();
    void handleShortcut(const std::string& type);
    std::shared_ptr<ui::NavigationController> navigationForShortcut(const std::string& type);
    void dismissPresented();
    static void enterHomeRewardEntrance(const std::shared_ptr<ui::ViewController>& controller);

    bool isShortcutLaunch = false;
    bool isShotcutLaunch_cool = false;

private:
    [[nodiscard]] std::shared_ptr<ui::Window> window();

    // The key window of the first routing.
    std::weak_ptr<ui::Window> window_;
};
