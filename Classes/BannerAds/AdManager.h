#pragma once

#include <memory>
#include <string_view>

#include "Classes/BannerAds/ADType.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"

// The shared ad state that every ad gate reads: flags that screens set so that an interstitial shows
// later on another screen, flags that say a system prompt (or the keyboard) is up, which holds the
// warm-start app-open ad back, and the gates in front of app-open and interstitial requests. The
// flags live in memory only and start false at every launch.
//
// One shared instance per environment (the process, in the app). Main thread; adPositionStatName is
// a pure table and may be called anywhere.
class AdManager {
public:
    static AdManager& shared();

    // "fstart_cp", "start", ...; both app-open entry points are "fstart_kp".
    [[nodiscard]] static std::string_view adPositionStatName(ADEnterType enter);

    // Whether an app-open ad may be requested at a first or a later launch.
    [[nodiscard]] bool canRequestOpenAd(bool first);
    // The placement switch of the type (a missing switch counts as on) and the ad configuration.
    [[nodiscard]] bool isIntersSlotOn(ADType type) const;
    // Asks for the type's interstitial after its allowance; whether it went on.
    bool requestIntersAdIfAllowed(ADType type, ADEnterType enter);
    // The same without the allowance: pacing does not hold a preload back.
    bool preloadIntersAd(ADType type, ADEnterType enter);

    bool isAppBg = false;
    std::weak_ptr<ui::ViewController> homeVC;
    bool showIntersAdWhenBackHome = false;
    bool showIntersBackQuestionList = false;
    bool showIntersAdBackResult = false;
    bool isShowScore = false;
    bool isShowRecode = false;
    bool isShowSpeech = false;
    bool isShowPhotoAuth = false;
    bool isShowVideoAuth = false;
    // The keyboard is up: set on its will-show notification, cleared on will-hide, so that an
    // app-open ad never covers text entry.
    bool isShowInput = false;

private:
    AdManager();

    foundation::ObserverToken keyboardShown_;
    foundation::ObserverToken keyboardHidden_;
};
