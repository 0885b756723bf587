/*
 * Checks when the tracking question is asked and what becomes of its answer. A headless host
 * supplies a key window, and the permission prompt is answered by the test in place of a user. The
 * answer then travels through the helper's callback to the user defaults and the social SDK's
 * flag. Permissions, defaults and SDK objects are shared, so a test that goes through several
 * answers has to renew that state for each.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/ATT/ATTHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace {

using sys::AuthorizationStatus;

class ATTHelperTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        host->window().setRootViewController(ui::make<ui::ViewController>());
        host->window().makeKeyAndVisible();
        host->pump();
    }
    // Moves the host's clock first and then drains the queued work, so that work released by a
    // timer has also run on return.
    void settle(double seconds = 0) {
        host->advance(seconds);
        testsupport::runUntilIdle();
    }
    std::unique_ptr<shell::HeadlessHost> host;
};

// The advertising identifier is all zeros unless tracking is authorised, so only an undecided
// status with the zero identifier asks.
TEST_F(ATTHelperTest, AsksOnlyWhileTheIdentifierIsZeroAndTheStatusUndecided) {
    struct Case {
        AuthorizationStatus status;
        bool asks;
    };
    for (const Case c :
         {Case{AuthorizationStatus::notDetermined, true}, Case{AuthorizationStatus::restricted, false},
          Case{AuthorizationStatus::denied, false}, Case{AuthorizationStatus::authorized, false}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // Sets the status directly, without a prompt, so the rule is tested apart from the asking.
        sys::Permissions::shared().setStatus(sys::PermissionKind::tracking, c.status);
        EXPECT_EQ(ATTHelper::shouldRequestTracking(), c.asks);
    }
}

TEST_F(ATTHelperTest, TheAnswerIsStoredAndSetsTheSocialFlag) {
    struct Case {
        AuthorizationStatus answer;
        const char* stored;
        std::optional<bool> flag;
    };
    const std::vector<Case> cases = {
        {AuthorizationStatus::authorized, "_track", true},
        {AuthorizationStatus::denied, "_stoptrack", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A permission that has been answered does not prompt again, so each case gets its own
        // home directory, clock and permission state, and a host built on top of them.
        testsupport::TempHome home;
        testsupport::ManualClockScope time;
        sys::Permissions::resetForTesting();
        host = std::make_unique<shell::HeadlessHost>();
        host->window().setRootViewController(ui::make<ui::ViewController>());
        host->window().makeKeyAndVisible();
        std::vector<AuthorizationStatus> answers;
        ATTHelper::shared()->waitForAuthorization(
            [&](AuthorizationStatus status) { answers.push_back(status); });
        // The attribution SDK is told to wait up to 60 s as soon as the request is made, before
        // the prompt is on screen.
        EXPECT_EQ(sdk::AttributionSdk::shared().attAuthorizationWait(), 60.0);
        settle();
        ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
        ASSERT_TRUE(sys::Permissions::shared().answerPrompt(c.answer));
        settle(1);
        // Comparing the whole list also proves that the callback ran exactly once.
        ASSERT_EQ(answers, std::vector<AuthorizationStatus>{c.answer});
        EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(kAuthorizationStatusStringKey), c.stored);
        EXPECT_EQ(sdk::FacebookSdk::shared().advertiserTrackingEnabled(), c.flag);
        // The host goes before this case's clock and home directory leave scope, and the queue is
        // drained while `answers`, which the callback holds by reference, still exists.
        host.reset();
        testsupport::runUntilIdle();
    }
}

// The stored text of every status; 0 and 1 share one.
TEST_F(ATTHelperTest, EveryStatusHasItsStoredText) {
    EXPECT_EQ(ATTHelper::statusString(AuthorizationStatus::authorized), "_track");
    EXPECT_EQ(ATTHelper::statusString(AuthorizationStatus::denied), "_stoptrack");
    EXPECT_EQ(ATTHelper::statusString(AuthorizationStatus::restricted), "restricted");
    EXPECT_EQ(ATTHelper::statusString(AuthorizationStatus::notDetermined), "restricted");
}

}  // namespace
