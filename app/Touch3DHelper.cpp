/*
 * Publishes the home-screen quick action and carries out the one the user chose. handleShortcut
 * asks navigationForShortcut for a cleared navigation stack; a null result means the action was
 * parked in the splash or no usable root exists, and handling stops there. A parked type comes
 * back through the handler given to SplashHome and takes the same route again. The rewarded type
 * then opens the reward entrance on the home screen, while other types tap open activity cards.
 */
#include "app/Touch3DHelper.h"

#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "Classes/Splash/SplashHome.h"
#include "Classes/Splash/SplashVC.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "statistics/ATDeviceInfo.h"

Touch3DHelper& Touch3DHelper::shared() {
    return foundation::Environment::current().shared<Touch3DHelper>(
        +[] { return std::make_unique<Touch3DHelper>(); });
}

void Touch3DHelper::install() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    Touch3DHook::install({
        .isShortcutLaunch = [] { return shared().isShortcutLaunch; },
        .setupShortcutItems = [] { setupShortcutItems(); },
    });
    SplashHome::setShortcutHandler([](const std::string& type) { shared().handleShortcut(type); });
}

void Touch3DHelper::setupShortcutItems() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& application = ui::Application::shared();
    const auto country = ATDeviceInfo::countryCode();
    // An unknown country does not match and goes on to the reward check. The empty list removes an
    // item published earlier, which merely returning would leave in place.
    if (country && (*country == "br" || *country == "BR")) {
        application.setShortcutItems({});
        return;
    }
    if (!RewardADManager::shared().canShowShortcutRewardEnter()) {
        application.setShortcutItems({});
        return;
    }
    application.setShortcutItems({ui::ShortcutItem{
        .type = kRewardedAdsType,
        .localizedTitle = localizedString("HOME_ENTRANCE_REWARDEDADS"),
        .localizedSubtitle = localizedString("SHORTCUT_ITEM_SUB_REWARDEDADS"),
        .iconTemplateImageName = "shortcutItem_rewardAds",
        .userInfo = {},
    }});
}

std::shared_ptr<ui::Window> Touch3DHelper::window() {
    // The cached window is held weakly. Once it is gone, or if no key window existed before, the
    // next call asks the application again.
    auto window = window_.lock();
    if (!window) {
        window = ui::Application::shared().keyWindow();
        window_ = window;
    }
    return window;
}

void Touch3DHelper::handleShortcut(const std::string& type) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto navigation = navigationForShortcut(type);
    // No event is logged on this path, so a parked action is counted when it is handed back, not
    // twice.
    if (!navigation) {
        printLog("splashVC enter");
        return;
    }
    RewardADManager::shared().isShowing = false;
    const auto top = navigation->topViewController();
    const bool rewarded = type == kRewardedAdsType;
    if (top && !rewarded) {
        // Kept in a local so that the loop walks a stable list even if tapClick takes a card out
        // of the view.
        const auto subviews = top->view()->subviews();
        for (const auto& subview : subviews) {
            if (const auto card = std::dynamic_pointer_cast<HomeVideoActivityView>(subview);
                card && !card->isRemove) {
                card->tapClick();
            }
        }
    }
    if (rewarded) {
        printLog("3D touch打开激励视频广告");
        if (top) {
            enterHomeRewardEntrance(top);
        }
        logOperationEvent("c000_ad_unlock_menu", {}, {}, {}, {}, {}, authorizationStatusText());
    }
    // Logged for both kinds: the rewarded type sends "6" here in addition to its own event above,
    // other types send an empty value.
    logOperationEvent("c000_touch_cli", rewarded ? "6" : "");
}

std::shared_ptr<ui::NavigationController> Touch3DHelper::navigationForShortcut(const std::string& type) {
    const auto key = window();
    if (!key) {
        return nullptr;
    }
    if (const auto root = std::dynamic_pointer_cast<ui::NavigationController>(key->rootViewController())) {
        if (const auto splash = std::dynamic_pointer_cast<SplashVC>(root->topViewController())) {
            // During a cold start the splash keeps the type for later. Otherwise it is told to
            // enter the home screen now, and the navigation it returns is used directly.
            if (isShotcutLaunch_cool) {
                splash->shortCutJumpKey = type;
                return nullptr;
            }
            return splash->enterHome();
        }
    }
    // Presented screens are dismissed before the stack is popped, since popping alone would leave
    // them covering the home screen.
    dismissPresented();
    const auto root = std::dynamic_pointer_cast<ui::NavigationController>(key->rootViewController());
    if (!root) {
        return nullptr;
    }
    (void)root->popToRootViewController(false);
    return root;
}

// Removes one presented screen per round and calls itself again on completion. If the root
// presents A and A presents B, A dismisses B, then the root dismisses A; the third round finds no
// presenter and ends.
void Touch3DHelper::dismissPresented() {
    const auto key = window();
    auto top = key ? key->rootViewController() : nullptr;
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    auto* presenter = top ? top->presentingViewController() : nullptr;
    if (!presenter) {
        return;
    }
    presenter->dismissViewController(false, [] { shared().dismissPresented(); });
}

void Touch3DHelper::enterHomeRewardEntrance(const std::shared_ptr<ui::ViewController>& controller) {
    const auto home = std::dynamic_pointer_cast<HomeViewController>(controller);
    if (!home) {
        return;
    }
    printLog("3D touch enter:", typeNameOfInstance(*home));
    auto& manager = RewardADManager::shared();
    manager.isDid3DTouchEnter = true;
    foundation::UserDefaults::standard().set(kDid3DTouchEnterKey, manager.isDid3DTouchEnter);
    // Cleared before both branches, so the updateVisibility call below receives false.
    home->isHome = false;
    // A home screen that has not finished loading gets a pending flag instead. A loaded one has
    // the flag cleared and its activity view updated at once.
    if (!home->isLoadSuccess) {
        home->isNeedShowRewardEnter = true;
        return;
    }
    home->isNeedShowRewardEnter = false;
    if (auto ball = home->activityTimeView()) {
        ball->updateVisibility(home->isHome);
    }
}
