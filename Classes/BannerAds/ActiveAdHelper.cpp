/*
 * Decides whether an app-open ad may be shown now, then shows the loaded one or requests one.
 * showActiveAdIfNeeded asks the gate first; with no ad loaded it goes on to requestActiveAd, which
 * takes the consent step where needed and leaves a requestBlock leading to showWhenLoaded. That
 * block on the shared request is the state linking the two halves, so the paths that finish or
 * refuse clear it. The prompt check is made right before a show, since a prompt may have come up
 * in the meantime.
 */
#include "Classes/BannerAds/ActiveAdHelper.h"

#include <memory>

#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/Window.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// A switch counts as on unless it is explicitly false: a missing key, or a configuration that is
// not an object, leaves it on.
bool switchOn(const char* key) {
    const auto& switches = ConfigAdHelper::shared().insideSwitchs;
    return !switches.is_object() || !switches.contains(key) || switches[key] != false;
}

// The launch splash is still the first screen: the user has not reached home yet. Recognised by its
// class name, so advertising needs no include of the app shell.
bool splashIsRoot() {
    auto window = ui::Window::keyWindow();
    auto navigation =
        window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    // Without a key window or a navigation controller at its root the answer is no, and the gate
    // then treats the launch as past the splash.
    if (!navigation || navigation->viewControllers().empty()) {
        return false;
    }
    // Looks at the bottom of the stack, not its top, so a screen pushed over the splash does not
    // change the answer. Renaming the class breaks the match.
    return ui::runtimeClassName(*navigation->viewControllers().front()) == "SplashVC";
}

OpenAdRequest& sharedRequest() {
    return *OpenAdHelper::shared().openAdRequest;
}

}  // namespace

ActiveAdHelper& ActiveAdHelper::shared() {
    return foundation::Environment::current().shared<ActiveAdHelper>(
        +[] { return std::unique_ptr<ActiveAdHelper>(new ActiveAdHelper()); });
}

bool ActiveAdHelper::isActiveAdAllowed() const {
    // Returns false so that a check can log, report and refuse in one statement.
    const auto refuse = [](const char* code, const char* line) {
        printLog(line);
        logOperationEvent("j000_not_ad", "5", code, "", "", "", "");
        return false;
    };
    // The checks run in a fixed order and the first that fails ends the gate, so a refusal sends
    // one event: during the cool-down the code is "2" even if the slot is switched off as well.
    if (!AdDataHelper::shared().isOutsideOpenAdCoolDown()) {
        return refuse("2", "ActiveAD 在广告冷却时间内，不请求广告");
    }
    if (!AdManager::shared().isIntersSlotOn(ADType::Active)) {
        return refuse("3", "ActiveAD 广告位开关为关，不请求广告");
    }
    // Past the first launch, or once the splash is no longer the root, the two checks above are
    // enough.
    if (!(isFirstLaunch() && splashIsRoot())) {
        return true;
    }
    if (switchOn("start_first_kp") && AdManager::shared().isIntersSlotOn(ADType::Active)) {
        printLog("ActiveAD", " 在首次启动中，首次开屏开关为:", "true", "，热启动开关为:", "true",
                 ",请求热启动广告");
        return true;
    }
    // For example, a first launch still on the splash with "start_first_kp" set to false ends here
    // with code "5".
    return refuse("5", "ActiveAD 没进入过首页，不请求广告");
}

bool ActiveAdHelper::isSystemAlertShowing() const {
    const auto& ads = AdManager::shared();
    const std::pair<bool, const char*> flags[] = {
        {ads.isShowPhotoAuth, "ActiveAD 正在显示相册授权弹窗，中断"},
        {ads.isShowVideoAuth, "ActiveAD 正在显示相机授权弹窗，中断"},
        {ads.isShowScore, "ActiveAD 正在显示系统评分弹窗，中断"},
        {ads.isShowRecode, "ActiveAD 正在显示录音权限弹窗，中断"},
        {ads.isShowSpeech, "ActiveAD 正在显示语音识别权限弹窗，中断"},
        {ads.isShowInput, "ActiveAD 正在显示输入法，中断"},
    };
    // The first flag that is set decides the log line; later ones are not looked at.
    for (const auto& [on, line] : flags) {
        if (on) {
            printLog(line);
            return true;
        }
    }
    return false;
}

void ActiveAdHelper::showActiveAdIfNeeded() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& request = sharedRequest();
    if (!isActiveAdAllowed()) {
        // Drops a block left by an earlier request, which could otherwise still lead to a show
        // after this refusal.
        request.requestBlock = nullptr;
        return;
    }
    if (!request.openAdHelper->isAdLoaded()) {
        // Returns without clearing requestBlock, because requestActiveAd has just set it for the
        // ad to come.
        requestActiveAd();
        return;
    }
    if (!isSystemAlertShowing()) {
        if (auto top = topViewController()) {
            // The block holds the controller strongly, so it is still there when the queued show
            // runs.
            foundation::DispatchQueue::main().async(
                [top] { OpenAdHelper::shared().openAdRequest->showOpenAd(top); });
        }
    }
    request.requestBlock = nullptr;
}

void ActiveAdHelper::requestActiveAd() {
    printLog("ActiveAD 广告没有缓存，请求广告");
    auto request = OpenAdHelper::shared().openAdRequest;
    // The helper lives as long as the environment that owns the request, so the block holds nothing.
    request->requestBlock = [] { ActiveAdHelper::shared().showWhenLoaded(); };
    // When the consent step is skipped the request goes out at once; otherwise it waits for the
    // consent callback and is sent only if the outcome allows it.
    if (AdmobGDPRManager::skipsConsentStep()) {
        request->request(ADEnterType::Active);
        return;
    }
    auto top = topViewController();
    if (!top) {
        printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
        return;
    }
    AdmobGDPRManager::shared().requestConsent(top, [request](const std::optional<sdk::ConsentError>& error) {
        if (AdmobGDPRManager::consentOutcome(AdmobGDPRManager::OutcomeForm::Lenient, error)) {
            request->request(ADEnterType::Active);
        }
    });
}

void ActiveAdHelper::showWhenLoaded() {
    auto& request = sharedRequest();
    auto top = topViewController();
    if (top && request.openAdHelper->isAdLoaded()) {
        // In the background or under a prompt this returns with requestBlock still in place, so a
        // later call of the block can try again. The other paths clear it, including the one where
        // no ad is loaded.
        if (ui::Application::shared().applicationState() == ui::ApplicationState::background ||
            isSystemAlertShowing()) {
            return;
        }
        request.showOpenAd(top);
    }
    request.requestBlock = nullptr;
}

// The prompt flags, the top controller and the ad are read after the delay, not when this is
// called, so a prompt closed in between no longer blocks the show. It neither asks
// isActiveAdAllowed nor requests an ad: with none loaded, nothing happens.
void ActiveAdHelper::showOpenAdAfterDelay() {
    foundation::DispatchQueue::main().asyncAfter(0.5, [] {
        auto& self = ActiveAdHelper::shared();
        auto top = topViewController();
        if (self.isSystemAlertShowing() || !top) {
            return;
        }
        if (sharedRequest().openAdHelper->isAdLoaded()) {
            sharedRequest().showOpenAd(top);
        }
    });
}
