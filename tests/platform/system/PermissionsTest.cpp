/*
 * Tests permission requests against prompts drawn in the test window. A request for an undecided
 * kind puts up a prompt or waits behind the one showing, while a decided kind is answered without
 * one. The answer becomes the kind's status and reaches the callers on a later turn, so the tests
 * pump the host or advance the clock before they look at it. Answers come from a tap, from a
 * script with a delay, or from a status set beforehand.
 */
#include "platform/system/Permissions.h"

#include <gtest/gtest.h>

#include "tests/platform/system/SystemTestSupport.h"

namespace sys {
namespace {

class PermissionsTest : public systemtest::SystemTest {};

TEST_F(PermissionsTest, APromptDrawnInTheWindowAnswersWithThePersonsChoice) {
    auto& p = Permissions::shared();
    std::vector<AuthorizationStatus> answers;
    p.request(PermissionKind::camera, [&](AuthorizationStatus s) { answers.push_back(s); });
    // A second request for the kind being asked about joins the open prompt: one tap answers both
    // callers, and the prompt count stays at 1.
    p.request(PermissionKind::camera, [&](AuthorizationStatus s) { answers.push_back(s); });
    ASSERT_TRUE(p.isPromptShowing());
    auto prompt = p.currentPrompt();
    EXPECT_EQ(prompt->superview(), &host->window());
    EXPECT_NE(prompt->title().find("Camera"), std::string::npos);
    host->pump();
    EXPECT_TRUE(answers.empty());
    // The person taps "OK".
    ASSERT_TRUE(host->tap(*prompt->buttonAt(1)));
    host->pump();
    EXPECT_EQ(answers, (std::vector<AuthorizationStatus>{AuthorizationStatus::authorized,
                                                         AuthorizationStatus::authorized}));
    EXPECT_EQ(prompt->superview(), nullptr);
    EXPECT_EQ(p.status(PermissionKind::camera), AuthorizationStatus::authorized);
    // A decided permission answers without a prompt, on a later turn.
    bool later = false;
    p.request(PermissionKind::camera, [&](AuthorizationStatus) { later = true; });
    // The callback must not run inside request(), so that a caller's code after the request comes
    // first even when the answer is already known.
    EXPECT_FALSE(later);
    EXPECT_FALSE(p.isPromptShowing());
    host->pump();
    EXPECT_TRUE(later);
    EXPECT_EQ(p.promptCount(PermissionKind::camera), 1);
}

TEST_F(PermissionsTest, EachKindAnswersAsScripted) {
    struct Case {
        PermissionKind kind;
        AuthorizationStatus answer;
    };
    const Case cases[] = {
        {PermissionKind::camera, AuthorizationStatus::denied},
        {PermissionKind::microphone, AuthorizationStatus::authorized},
        {PermissionKind::speechRecognition, AuthorizationStatus::denied},
        {PermissionKind::photoLibrary, AuthorizationStatus::limited},
        {PermissionKind::notifications, AuthorizationStatus::authorized},
        {PermissionKind::tracking, AuthorizationStatus::authorized},
    };
    auto& p = Permissions::shared();
    std::map<PermissionKind, AuthorizationStatus> got;
    for (const auto& c : cases) {
        // The script answers after its prompt has shown for 0.5 s. The requests are made without
        // moving the clock in between, so they queue up in the order of the table.
        p.scriptAnswer(c.kind, c.answer, 0.5);
        p.request(c.kind, [&got, kind = c.kind](AuthorizationStatus s) { got[kind] = s; });
    }
    // One prompt at a time, each shown for its half second.
    EXPECT_EQ(p.promptKind(), PermissionKind::camera);
    host->advance(0.6);
    EXPECT_EQ(p.promptKind(), PermissionKind::microphone);
    // The camera prompt went at 0.5 s. The other five need about 2.5 s one after another, so 3 s
    // more empties the queue.
    host->advance(3);
    EXPECT_FALSE(p.isPromptShowing());
    for (const auto& c : cases) {
        EXPECT_EQ(got[c.kind], c.answer) << permissionKindName(c.kind);
        EXPECT_EQ(p.status(c.kind), c.answer) << permissionKindName(c.kind);
    }
    // The tracking answer reaches the device facts and with them the advertising identifier.
    EXPECT_EQ(foundation::DeviceInfo::current().trackingAuthorizationStatus(),
              foundation::TrackingAuthorizationStatus::Authorized);
    EXPECT_NE(foundation::DeviceInfo::current().advertisingIdentifier(),
              foundation::kZeroAdvertisingIdentifier);
}

TEST_F(PermissionsTest, PhotosOfferLimitedAccessAndSetStatusesNeedNoPrompt) {
    auto& p = Permissions::shared();
    AuthorizationStatus photos = AuthorizationStatus::notDetermined;
    p.request(PermissionKind::photoLibrary, [&](AuthorizationStatus s) { photos = s; });
    auto prompt = p.currentPrompt();
    // The photo prompt has a third choice: limited access, which is the button at index 0.
    ASSERT_EQ(prompt->choices().size(), 3u);
    EXPECT_TRUE(host->tap(*prompt->buttonAt(0)));
    host->pump();
    EXPECT_EQ(photos, AuthorizationStatus::limited);

    // A status set directly counts as decided, so the request below reports it as it is and the
    // prompt count stays at 0.
    p.setStatus(PermissionKind::microphone, AuthorizationStatus::restricted);
    AuthorizationStatus mic = AuthorizationStatus::notDetermined;
    p.request(PermissionKind::microphone, [&](AuthorizationStatus s) { mic = s; });
    host->pump();
    EXPECT_EQ(mic, AuthorizationStatus::restricted);
    EXPECT_EQ(p.promptCount(PermissionKind::microphone), 0);

    // Starts as true, so that a callback that never ran could not pass for a denial.
    bool granted = true;
    p.scriptAnswer(PermissionKind::notifications, AuthorizationStatus::denied);
    p.requestNotificationAuthorization([&](bool g) { granted = g; });
    host->advance(0.1);
    EXPECT_FALSE(granted);
    AuthorizationStatus settings = AuthorizationStatus::notDetermined;
    p.getNotificationSettings([&](AuthorizationStatus s) { settings = s; });
    host->pump();
    EXPECT_EQ(settings, AuthorizationStatus::denied);
    // The scripted prompt has already been answered, so there is nothing left to answer and the
    // call reports false.
    EXPECT_FALSE(p.answerPrompt(AuthorizationStatus::authorized));
}

TEST(PermissionNames, RoundTrip) {
    for (auto kind :
         {PermissionKind::camera, PermissionKind::microphone, PermissionKind::speechRecognition,
          PermissionKind::photoLibrary, PermissionKind::notifications, PermissionKind::tracking}) {
        EXPECT_EQ(permissionKindFromName(permissionKindName(kind)), kind);
    }
    EXPECT_EQ(authorizationStatusFromName("limited"), AuthorizationStatus::limited);
    // An unknown name gives an empty optional and not some default status, so callers can tell it
    // from a real one.
    EXPECT_FALSE(authorizationStatusFromName("maybe").has_value());
}

}  // namespace
}  // namespace sys
