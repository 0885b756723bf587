#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/WeakFactory.h"
#include "platform/sdk/Consent.h"
#include "platform/ui/ViewController.h"

// The consent step every AdMob request passes. One consent request runs at a time: callers that
// ask while it runs join it and are all released by its result, the joiners in the order they came
// and the caller that started it last.
//
// One shared instance per environment. Main thread; the consent platform answers on the main run
// loop, and the completions run inside its answer.
class AdmobGDPRManager {
public:
    using Completion = std::function<void(const std::optional<sdk::ConsentError>& error)>;
    // How a request treats a consent outcome that does not allow ads: banners request nothing
    // (strict); app-open, interstitial and rewarded ads go on when the form could not show because
    // the presenter already presented something (lenient).
    enum class OutcomeForm { Strict, Lenient };

    static AdmobGDPRManager& shared();

    void requestConsent(const std::shared_ptr<ui::ViewController>& viewController, Completion completion);

    // The gate: China-region devices and the "en_US" locale go on at once, as does a process in which
    // consent already allowed ads; otherwise a consent request starts or is joined from the top
    // controller, and `proceed` runs from its outcome when ads may be requested. False when the
    // request is dropped at once for want of a top controller.
    static bool applyConsentGate(OutcomeForm form, std::function<void()> proceed);
    // Whether an ad request skips the consent step: China-region devices, the "en_US" locale, and a
    // process in which consent already allowed ads.
    static bool skipsConsentStep();
    // The outcome of a consent request for a caller: whether its ad request goes on. Sets
    // didShowGDPRAlert when ads may be requested.
    static bool consentOutcome(OutcomeForm form, const std::optional<sdk::ConsentError>& error);

    bool didShowGDPRAlert = false;
    bool requesting = false;
    std::vector<Completion> array;

private:
    AdmobGDPRManager() = default;
    void finish(const std::optional<sdk::ConsentError>& error, const Completion& initiating);

    foundation::WeakFactory<AdmobGDPRManager> weakFactory_{this};
};
