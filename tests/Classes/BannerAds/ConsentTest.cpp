// The consent step before AdMob requests: one consent request at a time, joined by every caller that
// asks while it runs, and the gate that decides who needs it at all.

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/Consent.h"
#include "platform/shell/HeadlessHost.h"
#include "tests/support/TestEnvironment.h"

namespace {

using sdk::ConsentError;
using sdk::ConsentForm;
using sdk::ConsentInformation;

// Sets languages and region together, because the consent gate looks at the locale they form. An
// empty region stands for a device that has none, which counts as needing consent.
void useLocale(std::vector<std::string> languages, std::optional<std::string> region) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
        facts.preferredLanguages = std::move(languages);
        facts.regionCode = std::move(region);
    });
}

// The view with the identifier at or below `view`, depth first.
std::shared_ptr<ui::View> findView(const std::shared_ptr<ui::View>& view, const std::string& identifier) {
    // Compares the view itself before its children, so of several views with one identifier the
    // outermost on the first matching branch is returned. The result is null when there is none.
    if (view->accessibilityIdentifier() == identifier) {
        return view;
    }
    for (const auto& child : view->subviews()) {
        if (auto found = findView(child, identifier)) {
            return found;
        }
    }
    return nullptr;
}

// Runs each case on a headless host with a German locale, so the consent step is needed unless a
// case sets another locale. Completions made by caller() write into released and errors, which
// fill in step: entry n of both belongs to the same call.
class ConsentTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useLocale({"de-DE"}, "DE");
        // The host is built after the base set-up, and TearDown drops it before the base
        // tear-down, so it exists only while the base environment is up.
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<ui::ViewController>();
        host->window().setRootViewController(screen);
        // Lets the host take in the new root controller, which the consent form will be presented
        // from.
        host->pump();
    }
    void TearDown() override {
        host.reset();
        ScreenTest::TearDown();
    }

    // A caller whose completion notes its number and the error it was given.
    AdmobGDPRManager::Completion caller(int number) {
        // The closure holds a pointer to the fixture, so the completion has to run before the case
        // ends.
        return [this, number](const std::optional<ConsentError>& error) {
            released.push_back(number);
            errors.push_back(error);
        };
    }
    // Lets the update answer and returns the form it drew, if any.
    std::shared_ptr<sdk::ConsentFormViewController> answerUpdate() {
        host->advance(1.0);
        return ConsentForm::presentedForm();
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> screen;
    std::vector<int> released;
    std::vector<std::optional<ConsentError>> errors;
};

// Three calls made with no time between them share one update. The first starts it and is kept
// apart; the two others wait in array. At the end the waiting ones are released in order and the
// starter last, all with the same error or none.
TEST_F(ConsentTest, OverlappingCallersShareOneRequestAndTheStarterIsReleasedLast) {
    struct Case {
        const char* what;
        std::optional<ConsentError> updateError;
        const char* button;  // the form's button tapped, none when no form shows
        bool canRequestAds;
    };
    const Case cases[] = {
        {"consent on the form", std::nullopt, "consent.form.consent", true},
        {"refusal on the form", std::nullopt, "consent.form.refuse", false},
        {"failed update", ConsentError{2, "The network is unreachable."}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An answer stored by the previous row would settle consent without a form, so each row
        // starts without one.
        foundation::UserDefaults::standard().removeObjectForKey(ConsentInformation::kAnswerKey);
        auto& info = ConsentInformation::shared();
        // An empty value also clears the error the previous row left behind.
        info.setUpdateError(c.updateError);
        auto& manager = AdmobGDPRManager::shared();
        released.clear();
        errors.clear();
        // The counter runs on over the rows, so it is only ever compared with this starting value.
        const int updatesBefore = info.updateCount();

        for (int number : {1, 2, 3}) {
            manager.requestConsent(screen, caller(number));
        }
        EXPECT_EQ(info.updateCount(), updatesBefore + 1);
        EXPECT_TRUE(manager.requesting);
        // Two, not three: the caller that started the request is not in the array.
        EXPECT_EQ(manager.array.size(), 2u);

        const auto form = answerUpdate();
        if (c.button) {
            ASSERT_TRUE(form);
            EXPECT_EQ(screen->presentedViewController(), form);
            EXPECT_TRUE(released.empty());
            // Searches from the window, because the form is presented over the screen and is not
            // among the screen's own subviews. The tap then goes through the host, as a user's
            // would.
            const auto button = findView(host->windowPtr(), c.button);
            ASSERT_TRUE(button);
            EXPECT_TRUE(host->tap(*button));
            host->pump();
            EXPECT_FALSE(screen->presentedViewController());
        } else {
            EXPECT_FALSE(form);
        }
        // Callers 2 and 3 joined and go first; caller 1 started the request and comes last.
        EXPECT_EQ(released, (std::vector<int>{2, 3, 1}));
        // For the two rows without an update error this means three empty values. A refusal on the
        // form is an answer, not an error.
        EXPECT_EQ(errors, std::vector<std::optional<ConsentError>>(3, c.updateError));
        EXPECT_FALSE(manager.requesting);
        EXPECT_TRUE(manager.array.empty());
        EXPECT_EQ(info.canRequestAds(), c.canRequestAds);
        // The consent outcome is the callers' to draw; the manager leaves it alone.
        EXPECT_FALSE(manager.didShowGDPRAlert);

        // After the end a call starts anew.
        manager.requestConsent(screen, caller(4));
        EXPECT_EQ(info.updateCount(), updatesBefore + 2);
        answerUpdate();
        // The answer stored just before can make a second form needless, so the form is only
        // answered if it shows. Either way caller 4 must be released.
        if (auto again = ConsentForm::presentedForm()) {
            again->choose(false);
        }
        host->advance(1.0);
        EXPECT_EQ(released.back(), 4);
        EXPECT_FALSE(manager.requesting);
    }
}

// Runs every locale twice, before and after consent. Chinese in China and English in the US
// proceed without an update, whatever the region's case. English in Britain, English with no
// region and German in Germany ask, but only while consent is open.
TEST_F(ConsentTest, OnlyChinaAndUnitedStatesEnglishSkipTheConsentStep) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> region;
        bool asks;
    };
    const Case cases[] = {
        {{"zh-Hans-CN"}, "cn", false}, {{"zh-Hans-CN"}, "CN", false}, {{"en-US"}, "US", false},
        {{"en-GB"}, "GB", true},       {{"en"}, std::nullopt, true},  {{"de-DE"}, "DE", true},
    };
    for (const bool consentedBefore : {false, true}) {
        for (const auto& c : cases) {
            useLocale(c.languages, c.region);
            SCOPED_TRACE(foundation::DeviceInfo::current().localeIdentifier() +
                         (consentedBefore ? " after consent" : ""));
            auto& info = ConsentInformation::shared();
            auto& manager = AdmobGDPRManager::shared();
            manager.didShowGDPRAlert = consentedBefore;
            const int updatesBefore = info.updateCount();
            int proceeded = 0;
            // True means that the request was taken up, whether it proceeds at once or after the
            // form. Only a missing presenter gives false, as a case further down shows.
            EXPECT_TRUE(AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Strict,
                                                           [&] { ++proceeded; }));
            EXPECT_EQ(info.updateCount() - updatesBefore, c.asks && !consentedBefore ? 1 : 0);
            if (auto form = answerUpdate()) {
                form->choose(true);
                host->advance(1.0);
            }
            // Exactly one run in each row, counting both the direct way and the way through the
            // form.
            EXPECT_EQ(proceeded, 1);
            EXPECT_FALSE(manager.requesting);
            // Drops the consent just given, which would otherwise settle the question for the next
            // locale that should ask.
            foundation::UserDefaults::standard().removeObjectForKey(ConsentInformation::kAnswerKey);
        }
    }
}

TEST_F(ConsentTest, OnceAdsAreAllowedLaterRequestsSkipTheConsentStep) {
    auto& info = ConsentInformation::shared();
    int proceeded = 0;
    const auto proceed = [&] { ++proceeded; };
    // Refused: nothing is remembered, so the next request asks again.
    AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Lenient, proceed);
    answerUpdate()->choose(false);
    host->advance(1.0);
    EXPECT_EQ(proceeded, 0);
    EXPECT_FALSE(AdmobGDPRManager::shared().didShowGDPRAlert);
    // Removes the stored refusal, so that the next call draws a form again.
    foundation::UserDefaults::standard().removeObjectForKey(ConsentInformation::kAnswerKey);

    AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Lenient, proceed);
    EXPECT_EQ(info.updateCount(), 2);
    answerUpdate()->choose(true);
    host->advance(1.0);
    EXPECT_EQ(proceeded, 1);
    EXPECT_TRUE(AdmobGDPRManager::shared().didShowGDPRAlert);

    // No time is advanced here: both forms run proceed within the call. That takes the count from
    // 1 to 3, while the number of updates stays at 2.
    for (const auto form : {AdmobGDPRManager::OutcomeForm::Strict, AdmobGDPRManager::OutcomeForm::Lenient}) {
        AdmobGDPRManager::applyConsentGate(form, proceed);
    }
    EXPECT_EQ(proceeded, 3);
    EXPECT_EQ(info.updateCount(), 2);
}

// Both forms of the gate get the same failed update. Strict goes on only if ads are allowed;
// Lenient also goes on when the error text is exactly the busy one. The second row cuts off its
// last character, and Lenient stops too.
TEST_F(ConsentTest, OnlyTheLenientFormGoesOnWhenThePresenterWasBusy) {
    const std::string busy(ConsentForm::kAlreadyPresenting);
    struct Case {
        std::string error;
        bool consentKnown;  // an answer "consent" from an earlier launch
        bool strict, lenient, allowed;
    };
    const Case cases[] = {
        {busy, false, false, true, false},
        {busy.substr(0, busy.size() - 1), false, false, false, false},
        {"The network is unreachable.", false, false, false, false},
        {"The network is unreachable.", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error + (c.consentKnown ? " with consent" : ""));
        auto& defaults = foundation::UserDefaults::standard();
        defaults.removeObjectForKey(ConsentInformation::kAnswerKey);
        if (c.consentKnown) {
            defaults.set(ConsentInformation::kAnswerKey, "consent");
        }
        // The busy text is delivered as the update's error, so no second controller has to be
        // presented for this case.
        ConsentInformation::shared().setUpdateError(ConsentError{7, c.error});
        auto& manager = AdmobGDPRManager::shared();
        manager.didShowGDPRAlert = false;
        bool strict = false;
        bool lenient = false;
        // Both calls are made before any time passes, so they are decided by the same update.
        AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Strict, [&] { strict = true; });
        AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Lenient, [&] { lenient = true; });
        host->advance(1.0);
        EXPECT_EQ(strict, c.strict);
        EXPECT_EQ(lenient, c.lenient);
        // The flag follows whether ads are allowed, not whether somebody went on: in the first row
        // Lenient proceeds and the flag stays false.
        EXPECT_EQ(manager.didShowGDPRAlert, c.allowed);
    }
}

TEST_F(ConsentTest, ThePlatformRefusesAPresenterThatAlreadyPresents) {
    // Consent has to be known as required before a form can be asked for, so the update runs first
    // with no error set.
    ConsentInformation::shared().requestConsentInfoUpdateWithParameters({}, {});
    host->advance(1.0);
    screen->presentViewController(ui::make<ui::ViewController>(), false);
    // The other controller must be fully presented before the form is requested; the refusal
    // depends on it.
    host->pump();
    std::optional<ConsentError> error;
    ConsentForm::loadAndPresentIfRequiredFromViewController(
        screen, [&](const std::optional<ConsentError>& e) { error = e; });
    host->pump();
    EXPECT_FALSE(ConsentForm::presentedForm());
    ASSERT_TRUE(error);
    // The exact wording matters, since the lenient form of the gate compares the whole text.
    EXPECT_EQ(error->localizedDescription,
              "The provided view controller is already presenting another view controller.");
}

// With no root controller there is nothing to present a form from. The gate returns false, starts
// no update and never runs the caller's block, not even later.
TEST_F(ConsentTest, NoTopControllerDropsTheRequest) {
    host->window().setRootViewController(nullptr);
    bool proceeded = false;
    EXPECT_FALSE(AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Lenient,
                                                    [&] { proceeded = true; }));
    host->advance(1.0);
    EXPECT_FALSE(proceeded);
    EXPECT_EQ(ConsentInformation::shared().updateCount(), 0);
}

}  // namespace
