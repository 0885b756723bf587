/*
 * Runs the consent request and form, and tells each waiting ad request whether it may go on.
 * applyConsentGate is the usual way in: it proceeds at once when the step can be skipped, else
 * calls requestConsent and judges the answer with consentOutcome. The flag `requesting` and the
 * queue `array` make concurrent callers share one request, and finish() releases them. Once an
 * outcome allows ads, didShowGDPRAlert lets later calls skip the step.
 */
#include "Classes/BannerAds/AdmobGDPRManager.h"

#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/ATDeviceInfo.h"

AdmobGDPRManager& AdmobGDPRManager::shared() {
    return foundation::Environment::current().shared<AdmobGDPRManager>(
        +[] { return std::unique_ptr<AdmobGDPRManager>(new AdmobGDPRManager()); });
}

void AdmobGDPRManager::requestConsent(const std::shared_ptr<ui::ViewController>& viewController,
                                      Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (requesting) {
        // A joiner's view controller is not used; the form belongs to the request already running.
        array.push_back(std::move(completion));
        return;
    }
    requesting = true;
    // Held weakly so that a slow answer does not keep a closed screen alive.
    std::weak_ptr<ui::ViewController> fallback = viewController;
    sdk::ConsentInformation::shared().requestConsentInfoUpdateWithParameters(
        sdk::ConsentRequestParameters{},
        [weak = weakFactory_.getWeakPtr(), fallback,
         completion = std::move(completion)](const std::optional<sdk::ConsentError>& error) {
            if (error) {
                printLog("GDPR requestConsentError: ", error->localizedDescription);
                if (auto self = weak.get()) {
                    self->finish(error, completion);
                } else if (completion) {
                    // With the manager gone its queue is gone too, so only the caller that started
                    // the request can still be answered.
                    completion(error);
                }
                return;
            }
            std::shared_ptr<ui::ViewController> presenter;
            if (weak) {
                // The top controller is looked up now, not at the start, because the screen may
                // have changed while the update ran.
                presenter = topViewController();
            }
            if (!presenter) {
                presenter = fallback.lock();
            }
            sdk::ConsentForm::loadAndPresentIfRequiredFromViewController(
                presenter, [weak, completion](const std::optional<sdk::ConsentError>& formError) {
                    if (auto self = weak.get()) {
                        self->finish(formError, completion);
                    } else if (completion) {
                        completion(formError);
                    }
                });
        });
}

void AdmobGDPRManager::finish(const std::optional<sdk::ConsentError>& error, const Completion& initiating) {
    // The flag and the queue are reset before any completion runs. A completion that calls
    // requestConsent then starts a new request, where otherwise it would append to the list being
    // walked.
    requesting = false;
    auto waiting = std::move(array);
    array.clear();
    for (const auto& queued : waiting) {
        if (queued) {
            queued(error);
        }
    }
    if (initiating) {
        initiating(error);
    }
}

bool AdmobGDPRManager::consentOutcome(OutcomeForm form, const std::optional<sdk::ConsentError>& error) {
    if (error) {
        printLog("【GDPR】 Error: GDPR-Request: ", error->localizedDescription);
    }
    // Asked even after an error, because consent given earlier can still allow ads.
    if (sdk::ConsentInformation::shared().canRequestAds()) {
        printLog("【GDPR】:权限为开,请求Admob广告");
        shared().didShowGDPRAlert = true;
        return true;
    }
    // Example: when another form is already up, Lenient goes on and Strict refuses, though both
    // receive the same error.
    if (form == OutcomeForm::Lenient && error &&
        error->localizedDescription == sdk::ConsentForm::kAlreadyPresenting) {
        printLog(" 【GDPR】: 权限弹窗已经展示过");
        return true;
    }
    printLog(" 【GDPR】: 权限为关，不请求Admob广告");
    return false;
}

bool AdmobGDPRManager::skipsConsentStep() {
    return ATDeviceInfo::isChinesePhone() ||
           foundation::DeviceInfo::current().localeIdentifier() == "en_US" || shared().didShowGDPRAlert;
}

bool AdmobGDPRManager::applyConsentGate(OutcomeForm form, std::function<void()> proceed) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (skipsConsentStep()) {
        if (proceed) {
            proceed();
        }
        return true;
    }
    auto top = topViewController();
    if (!top) {
        printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
        return false;
    }
    shared().requestConsent(
        top, [form, proceed = std::move(proceed)](const std::optional<sdk::ConsentError>& error) {
            if (consentOutcome(form, error) && proceed) {
                proceed();
            }
        });
    // True says only that the request started or was joined; a refusal later simply never runs
    // `proceed`.
    return true;
}
