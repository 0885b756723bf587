/*
 * Decides whether app-open and interstitial ads may be requested, and holds the flags that screens
 * share. Each request gate turns Brazil away first; the app-open gate then reads the placement
 * switches and the ad configuration, while the interstitial gate asks the type's own request
 * object for its allowance. Interstitials that pass go to one helper, which keeps an ad already
 * loaded or asks IntersAdHelper for a new one. The keyboard flag follows two notifications from
 * the moment the shared instance is made.
 */
#include "Classes/BannerAds/AdManager.h"

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/TextInput.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Same rule as adCountryIsBrazil in AdEventSupport; a change to one has to be made in the other,
// or banners and full-screen ads will treat the country differently.
bool isBrazil() {
    const auto country = ATDeviceInfo::countryCode();
    return country == std::optional<std::string>("br") || country == std::optional<std::string>("BR");
}

// A switch of the configuration's placement map: missing (or not a Boolean) counts as on.
bool switchOn(std::string_view key) {
    const auto& switches = ConfigAdHelper::shared().insideSwitchs;
    // Without a switch map every placement is on, so an absent configuration blocks nothing here;
    // isAdAllowed is the separate check.
    if (!switches.is_object()) {
        return true;
    }
    const auto found = switches.find(std::string(key));
    // Only a Boolean false turns a placement off. A number 0 or the text "false" is not a Boolean
    // and counts as on. The end test must come first, since the iterator is read after it.
    return found == switches.end() || !found->is_boolean() || found->get<bool>();
}

// A type's interstitial already loaded is kept for this entry point; else one is asked for.
void useCachedOrRequestInters(IntersAdRequest& request, ADType type, ADEnterType enter) {
    if (request.intersAdHelper->isAdLoaded()) {
        printLog("Inters 插屏广告已经缓存，不需要再请求");
        // The entry point is kept in two places, on the request and on its helper, and both must
        // change together when a loaded ad passes from one entry point to another.
        request.enterType = enter;
        request.intersAdHelper->enterType = enter;
        return;
    }
    printLog("Inters 插屏广告没有缓存，请求广告，广告类型=", caseName(type));
    IntersAdHelper::shared().requestIntersAd(type, enter);
}

}  // namespace

AdManager& AdManager::shared() {
    return foundation::Environment::current().shared<AdManager>(
        +[] { return std::unique_ptr<AdManager>(new AdManager()); });
}

AdManager::AdManager() {
    // A keyboard that came up before the first ad question counts as well.
    isShowInput = ui::Keyboard::shared().isVisible();
    auto& center = foundation::NotificationCenter::defaultCenter();
    keyboardShown_ = center.addObserver(ui::UIKeyboardWillShowNotification,
                                        [this](const foundation::Notification&) { isShowInput = true; });
    keyboardHidden_ = center.addObserver(ui::UIKeyboardWillHideNotification,
                                         [this](const foundation::Notification&) { isShowInput = false; });
}

bool AdManager::canRequestOpenAd(bool first) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isBrazil()) {
        printLog("AppOpen 巴西国家不请求开屏广告");
        return false;
    }
    // First and later launches have separate switches, so one can be off while the other stays on.
    const std::string_view key = first ? "start_first_kp" : "start_notfirst_kp";
    const bool allowed = ConfigAdHelper::shared().isAdAllowed();
    if (allowed && switchOn(key)) {
        printLog(first ? "AppOpen 首次启动开屏广告开关打开"
                       : "AppOpen 非首次启动开屏广告开关打开，请求开屏广告");
        return true;
    }
    printLog(first ? "AppOpen 首次启动开屏广告开关关闭" : "AppOpen 非首次启动开屏广告开关关闭，不请求广告");
    // The second look asks the same question again, so it refuses as the first did.
    if (ConfigAdHelper::shared().isAdAllowed() && switchOn(key)) {
        return true;
    }
    printLog("AppOpen 开屏广告开关关闭，不请求广告");
    return false;
}

bool AdManager::isIntersSlotOn(ADType type) const {
    return switchOn(placementSwitch(type)) && ConfigAdHelper::shared().isAdAllowed();
}

bool AdManager::requestIntersAdIfAllowed(ADType type, ADEnterType enter) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isBrazil()) {
        printLog("巴西不请求插屏广告");
        return false;
    }
    auto& request = IntersAdHelper::shared().intersAdRequest(type);
    // The entry point is written before the allowance is asked, so it stays changed even when the
    // request is then refused.
    request.enterType = enter;
    request.intersAdHelper->enterType = enter;
    if (!request.canRequestIntersAd()) {
        return false;
    }
    useCachedOrRequestInters(request, type, enter);
    // True means that a loaded ad was kept or a request was made, not that an ad is ready to show.
    return true;
}

bool AdManager::preloadIntersAd(ADType type, ADEnterType enter) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isBrazil()) {
        printLog("巴西不请求插屏广告");
        return false;
    }
    auto& request = IntersAdHelper::shared().intersAdRequest(type);
    // Unlike requestIntersAdIfAllowed, nothing is written to the request beforehand; the helper
    // sets the entry point on a cached ad or passes it along with the new request.
    useCachedOrRequestInters(request, type, enter);
    return true;
}

// These names go out in the position events that BannerView sends, so renaming one splits its
// statistics.
std::string_view AdManager::adPositionStatName(ADEnterType enter) {
    switch (enter) {
        case ADEnterType::FristStart:
            return "fstart_cp";
        case ADEnterType::NotFristStart:
            return "start";
        case ADEnterType::Feature:
            return "buy_feature";
        case ADEnterType::Test:
            return "normal_feature";
        case ADEnterType::Active:
            return "app_active";
        case ADEnterType::OpenAnimation:
        case ADEnterType::NotOpenAnimation:
            return "fstart_kp";
        case ADEnterType::HomePage:
            return "hp_func";
        case ADEnterType::Ablum_Banner:
            return "album_banner";
        case ADEnterType::HomePage_Banner:
            return "hp_banner";
        case ADEnterType::InsidePage_Banner:
            return "buy_banner";
        case ADEnterType::QuestionandArticlePage:
            return "normal_banner";
        case ADEnterType::VPlan_Banner:
            return "v_edit_banner";
        case ADEnterType::WPlan_Banner:
            return "w_edit_banner";
        case ADEnterType::VPlanAblum_Banner:
            return "v_album_banner";
        case ADEnterType::WPlanAblum_Banner:
            return "w_album_banner";
    }
    // Reached by a value that matches no case, which then reports an empty position name.
    return {};
}
