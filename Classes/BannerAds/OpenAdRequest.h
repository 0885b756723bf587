#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/ADType.h"
#include "Classes/BannerAds/OpenAdBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/Consent.h"
#include "platform/ui/ViewController.h"

// The app-open request of the process: which network and ids an attempt uses, the fall-back to the
// other network once, the announcement of a load ("app_open_ad_request_successKey"), and the gate in
// front of every show. At most one app-open ad loads or is held at a time: the splash, the cold and the
// warm start all use this one request through OpenAdHelper.
//
// Made through std::make_shared (proxies hold it weakly as their delegate). Main thread.
class OpenAdRequest : public OpenAdProtocol, public std::enable_shared_from_this<OpenAdRequest> {
public:
    OpenAdRequest(std::vector<std::string> ids, std::function<void()> requestBlock = {});

    void request(ADEnterType enter);
    void showOpenAd(const std::shared_ptr<ui::ViewController>& root, std::function<void()> completion = {});
    void openAdRequestFinished(bool success) override;

    // The network of an attempt: China tries Pangle then AdMob; elsewhere AdMob then Pangle, except on
    // the four system versions on which Pangle serves both.
    [[nodiscard]] static AdSource chooseAdSource(int requestIndex);
    [[nodiscard]] static std::vector<std::string> openAdIds(AdSource source, ADEnterType enter);

    AdSource adSource = AdSource::Admob;
    int requestIndex = 0;
    double requestTime = 0;
    std::shared_ptr<OpenAdBase> openAdHelper;
    bool isRequesting = false;
    std::function<void()> requestBlock;
    ADEnterType curEnterType = ADEnterType::NotFristStart;
    std::vector<std::string> curOpenIds;

private:
    [[nodiscard]] std::shared_ptr<OpenAdBase> makeOpenAdProxy(AdSource source) const;
    void startAttempt();
};

// Owns the process's app-open request and the cold-start entries the launch splash calls while it
// waits for an ad. One shared instance per environment. Main thread.
class OpenAdHelper {
public:
    using ConsentShown = std::function<void(const std::shared_ptr<ui::ViewController>&)>;
    using ConsentDone = std::function<void(bool)>;

    static OpenAdHelper& shared();

    // Requests an ad unless one is held; used at launches other than the first.
    void requestOpenAd(ADEnterType enter, ConsentDone completion = {});
    // The first launch's entry: shows a held ad at once, else requests one and shows it once loaded.
    void startColdOpenAd(ConsentShown onConsentShown = {}, ConsentDone onConsentDone = {});
    // Shows the held ad on the top controller.
    void appOpenAdReceived();
    // The slot switch and the app-open cool-down; a refusal sends "j000_not_ad" (tab "3" or "2").
    [[nodiscard]] static bool isOpenAdSlotAllowed(bool firstStart);

    std::shared_ptr<OpenAdRequest> openAdRequest;

private:
    OpenAdHelper();
    // The lenient consent outcome with the caller's completion: an error tells it false at once, and
    // the outcome tells it again.
    static void applyConsentOutcome(const std::optional<sdk::ConsentError>& error,
                                    const std::function<void()>& requestStep,
                                    const ConsentDone& completion);

    foundation::ObserverToken successObserver_;
};
