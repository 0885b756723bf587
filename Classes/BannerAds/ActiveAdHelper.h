#pragma once

// The warm-start app-open ad: whether a return to the foreground deserves an ad, showing the ad the
// shared app-open request holds or requesting one to show once loaded; the test whether a system
// prompt or the keyboard is up, which every app-open show path applies; and the delayed show after a
// return from a prompt. Stateless; it writes only the shared request's requestBlock.
//
// One shared instance per environment. Main thread.
class ActiveAdHelper {
public:
    static ActiveAdHelper& shared();

    void showActiveAdIfNeeded();
    [[nodiscard]] bool isSystemAlertShowing() const;
    // The gate; a refusal sends "j000_not_ad" with enter "5" and its code.
    [[nodiscard]] bool isActiveAdAllowed() const;
    void requestActiveAd();
    void showWhenLoaded();
    // Queues, 0.5 s later, a show of the held ad on the top controller.
    void showOpenAdAfterDelay();

private:
    ActiveAdHelper() = default;
};
