// The permission requests in the headless host, with a loaded app-open ad of the ad stand-in: the
// prompt flags that hold the warm-start ad back, the ad half a second after a flag clears in the
// foreground, the go-to-settings alert, the photo and camera requests by status, and their events.

#include "Classes/Facial/Common/AuthTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/CaptureDevice.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

using nlohmann::json;

namespace {

// A controller with only a plain white view. It serves as the window's root and as the presenter
// of the alerts, so a test reads an alert back through its presentedViewController.
class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{1, 1, 1, 1});
        setView(root);
    }
};

// The operate code, object, enter and tab of the stored protocol-104 events with that code.
std::vector<std::vector<std::string>> storedEvents(const std::string& operateCode) {
    // Queued work runs out first, so that an event still on its way to the store is not missed.
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType("AT104Model");
    // Sorting by record id gives the rows one fixed order, which lets the tests compare whole
    // lists without relying on the order selectType returns.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<std::vector<std::string>> out;
    for (const auto& r : records) {
        const auto f = analyticstest::fieldsOf(json::parse(r->getJsonString()));
        if (f.operateCode == operateCode) {
            // A missing field reads as "<absent>" and becomes an empty string here. The "" in the
            // expected camera rows therefore stands for a field that is either empty or not there
            // at all.
            const auto orEmpty = [](const std::string& v) { return v == "<absent>" ? std::string() : v; };
            out.push_back({f.operateCode, orEmpty(f.object), orEmpty(f.enter), orEmpty(f.tab)});
        }
    }
    return out;
}

// Returns a reference into the shared AdManager, so the caller sees the flag as it is at that
// moment. Every kind other than camera, album and record lands on the speech flag, so calling this
// for a kind without a flag, such as location, would read the wrong one.
bool& flagOf(PermissionKind kind) {
    auto& ads = AdManager::shared();
    switch (kind) {
        case PermissionKind::camera:
            return ads.isShowVideoAuth;
        case PermissionKind::album:
            return ads.isShowPhotoAuth;
        case PermissionKind::record:
            return ads.isShowRecode;
        default:
            return ads.isShowSpeech;
    }
}

// Each case starts with a running, active app, a visible root screen and a loaded app-open ad. An
// ad that fails to appear was therefore held back by a flag or by the app's state, and not by
// having nothing to show.
class AuthToolTest : public testsupport::ScreenTest {
protected:
    // The order matters: the bundle and the country are in place before the app launches, and the
    // ad is requested last, once the window is visible. loadAd also needs the host, because settle
    // advances it.
    void SetUp() override {
        ScreenTest::SetUp();
        // A camera source for the requests that need one: the front camera's photo folder.
        withCamera(true);
        testsupport::setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        // A running, active app (no delegate: nothing of the launch sequence runs).
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
        loadAd();
    }
    // The ad and any presented alert are taken down while the host still exists, since closeAd and
    // settle both drive it. The bundle goes after the host and before the base class cleans up.
    void TearDown() override {
        closeAd();
        if (screen->presentedViewController()) {
            screen->dismissViewController(false);
        }
        settle();
        host.reset();
        bundle.reset();
        ScreenTest::TearDown();
    }

    // The app's bundle with the front camera's source at a folder that exists, or without one.
    void withCamera(bool camera) {
        const std::string folder = home.path().string();
        // The earlier test bundle has to go before the main bundle's path is read. Otherwise the
        // path, and with it the symlink made below, could lead into the bundle that is about to be
        // replaced.
        bundle.reset();
        const auto app = foundation::Bundle::main()->bundlePath();
        bundle = std::make_unique<testsupport::TestBundle>([&](json&, json& settings) {
            // The entry is erased in both cases, so that "without a camera" leaves nothing from
            // the app's own settings, and "with a camera" leaves the front one alone.
            settings.erase("camera");
            if (camera) {
                settings["camera"]["front"] = folder;
            }
        });
        // The alerts' texts come from the app's string tables.
        std::filesystem::create_directory_symlink(app / "en.lproj", bundle->path() / "en.lproj");
    }
    // Requests an ad and gives it one second of host time to arrive. A failed ASSERT ends only
    // this helper, not the test that called it; the failure is still recorded.
    void loadAd() {
        OpenAdHelper::shared().openAdRequest->request(ADEnterType::Active);
        settle(1);
        ASSERT_TRUE(OpenAdHelper::shared().openAdRequest->openAdHelper->isAdLoaded());
    }
    static bool adShown() { return sdk::presentedFullScreenAd() != nullptr; }
    // Does nothing when no ad is on screen, so TearDown and the loops can call it without checking
    // first.
    void closeAd() {
        if (auto ad = sdk::presentedFullScreenAd()) {
            settle(6);  // past its countdown
            ad->close();
            settle();
            // The next case's ad is not held back by the app-open cool-down.
            AdDataHelper::shared().latestKPAdShowTime = 0;
        }
    }
    // Moves the host on by the given seconds, then runs the work that has come due, then pumps the
    // host so the screen catches up. Times add up over calls: settle(0.45) followed by settle(0.2)
    // ends 0.65 seconds after the start.
    void settle(double seconds = 0.1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Null both when nothing is presented and when the presented controller is not an alert, so
    // one ASSERT_TRUE covers the two.
    std::shared_ptr<ui::AlertController> presentedAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    }

    std::unique_ptr<testsupport::TestBundle> bundle;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
};

TEST_F(AuthToolTest, AClearedFlagOffersTheAdHalfASecondLaterInTheForeground) {
    struct Case {
        PermissionKind kind;
        bool appInBackground;
        bool applicationActive;
        bool ad;
    };
    // The columns are the kind, the ad layer's background mark, whether the application is active,
    // and whether the ad is expected. With the mark set, a camera flag brings no ad while a record
    // flag still does.
    const Case cases[] = {
        {PermissionKind::camera, false, true, true},
        {PermissionKind::album, false, true, true},
        {PermissionKind::speech, false, true, true},
        {PermissionKind::record, false, true, true},
        {PermissionKind::camera, true, true, false},
        {PermissionKind::record, false, false, false},
        // A record flag goes by the application's state, not by the ad layer's background mark.
        {PermissionKind::record, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)));
        AuthTool::setPromptShowing(c.kind, true);
        EXPECT_TRUE(flagOf(c.kind));
        EXPECT_TRUE(ActiveAdHelper::shared().isSystemAlertShowing());
        // The background mark and the application's state are set while the flag is still up and
        // restored only after the last check. They hold both when the flag clears and when the
        // delay ends.
        AdManager::shared().isAppBg = c.appInBackground;
        if (!c.applicationActive) {
            ui::Application::shared().resignActive();
        }
        AuthTool::setPromptShowing(c.kind, false);
        EXPECT_FALSE(flagOf(c.kind));
        // The two checks fall 0.45 and 0.65 seconds after the flag clears, one on each side of the
        // half second. An ad that came at once would fail the first, and one that never came would
        // fail the second.
        settle(0.45);
        EXPECT_FALSE(adShown());
        settle(0.2);
        EXPECT_EQ(adShown(), c.ad);
        AdManager::shared().isAppBg = false;
        ui::Application::shared().becomeActive();
        // A shown ad is used up, so it is closed and a new one loaded for the next case. An ad
        // that was held back stays loaded and needs no replacement.
        if (adShown()) {
            closeAd();
            loadAd();
        }
    }
}

TEST_F(AuthToolTest, KindsWithoutAFlagTouchNothing) {
    for (const auto kind :
         {PermissionKind::notification, PermissionKind::location, PermissionKind::network}) {
        AuthTool::setPromptShowing(kind, true);
        EXPECT_FALSE(ActiveAdHelper::shared().isSystemAlertShowing());
        AuthTool::setPromptShowing(kind, false);
    }
    // One second is twice the delay, so an ad offered by mistake by one of these kinds would be on
    // screen by now.
    settle(1);
    EXPECT_FALSE(adShown());
}

TEST_F(AuthToolTest, TheSettingsAlertCancelsWithTheAdAndLeavesWithout) {
    struct Case {
        bool settingsButton;
        bool answer;
        bool ad;
    };
    // The first case chooses Cancel: the answer is false and the ad follows. The second chooses
    // the settings button: the answer is true and no ad appears.
    for (const Case c : {Case{false, false, true}, Case{true, true, false}}) {
        // Starts empty, so that a callback that never ran differs from one that answered false.
        // The callback holds it by reference, so it has to outlive the choice made below.
        std::optional<bool> answer;
        AuthTool::showPermissionAlert(PermissionKind::camera, *screen, [&](bool opened) { answer = opened; });
        settle(0.5);
        auto alert = presentedAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), "");
        EXPECT_EQ(alert->message(), "Please allow camera access in Settings so that you can take a photo.");
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
        EXPECT_TRUE(AdManager::shared().isShowVideoAuth);
        alert->chooseAction(alert->actions()[c.settingsButton ? 1 : 0]);
        // Together 0.7 seconds, which is past the half second between the cleared flag and the ad.
        settle(0.5);
        settle(0.2);
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(AdManager::shared().isShowVideoAuth);
        EXPECT_EQ(adShown(), c.ad);
        // Going to the settings leaves the background mark set. That is why this case shows no ad
        // even though its flag has cleared, and why the loop resets the mark before the next pass.
        EXPECT_EQ(AdManager::shared().isAppBg, c.settingsButton);
        closeAd();
        loadAd();
        AdManager::shared().isAppBg = false;
    }
    const auto& opened = ui::Application::shared().openedURLs();
    // One address over both passes: Cancel opens nothing.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, ui::UIApplicationOpenSettingsURLString);
}

TEST_F(AuthToolTest, ACameraPromptHoldsTheWarmStartAdBackUntilItCloses) {
    // With no device listed, the request would take the alert route instead of the system prompt,
    // so the test stops here with a clear message.
    if (media::CaptureDeviceList::devices().empty()) {
        FAIL() << "the test bundle's front camera folder is missing";
    }
    // A list rather than a single value, so that a callback run twice would show as two entries.
    std::vector<bool> answers;
    AuthTool::requestCameraAuthorization([&](bool granted) { answers.push_back(granted); });
    settle();
    ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
    EXPECT_TRUE(AdManager::shared().isShowVideoAuth);
    // A return to the foreground meanwhile: the ad waits.
    ActiveAdHelper::shared().showOpenAdAfterDelay();
    // Long enough for the half-second delay to pass twice over; the raised flag is what keeps the
    // ad away.
    settle(1);
    EXPECT_FALSE(adShown());

    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
    settle(0.1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(AdManager::shared().isShowVideoAuth);
    EXPECT_FALSE(adShown());
    // This check comes 0.6 seconds after the answer, while the one before it came after 0.1. The
    // ad's half second thus runs from the closing of the prompt and not from the earlier return to
    // the foreground.
    settle(0.5);
    EXPECT_TRUE(adShown());
    // The last column carries the user's answer: 1 for the grant here, 2 in the refused case
    // below.
    EXPECT_EQ(storedEvents("a000_sys_cam"),
              (std::vector<std::vector<std::string>>{{"a000_sys_cam", "1", "", "1"}}));

    // Decided now: answered at once, on the calling turn.
    AuthTool::requestCameraAuthorization([&](bool granted) { answers.push_back(granted); });
    // There is no settle between the request and this check, so the callback must already have run
    // inside the call.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(AuthToolTest, ARefusedCameraPromptKeepsItsFlag) {
    std::vector<bool> answers;
    AuthTool::requestCameraAuthorization([&](bool granted) { answers.push_back(granted); });
    settle();
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::denied));
    settle(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A refusal leaves the flag up, unlike a grant, and so no ad follows even a full second later.
    EXPECT_TRUE(AdManager::shared().isShowVideoAuth);
    EXPECT_FALSE(adShown());
    EXPECT_EQ(storedEvents("a000_sys_cam"),
              (std::vector<std::vector<std::string>>{{"a000_sys_cam", "1", "", "2"}}));
    // Nothing in this flow lowers the flag, and it lives in a shared object, so the test puts it
    // back itself.
    AdManager::shared().isShowVideoAuth = false;
}

TEST_F(AuthToolTest, WithoutACameraTheUserIsToldAndNothingAnswers) {
    // Replaces the bundle from SetUp with one whose settings have no camera entry.
    withCamera(false);
    for (const auto& device : media::CaptureDeviceList::devices()) {
        // A real camera on the machine would still be listed without the settings entry, and the
        // request would then prompt instead of showing the alert.
        if (device.isV4L2) {
            GTEST_SKIP() << "this machine has a camera: " << device.localizedName;
        }
    }
    bool answered = false;
    AuthTool::requestCameraAuthorization([&](bool) { answered = true; });
    settle(0.5);
    auto alert = presentedAlert();
    ASSERT_TRUE(alert);
    // The title is a friendly reminder, the message says that the device does not support a
    // camera, and the single button means "confirm".
    EXPECT_EQ(alert->alertTitle(), "温馨提示");
    EXPECT_EQ(alert->message(), "您的设备不支持摄像头");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "确认");
    alert->chooseAction(alert->actions()[0]);
    settle(0.5);
    // Confirming the alert does not run the callback either, so a caller must not wait for an
    // answer on a device without a camera.
    EXPECT_FALSE(answered);
    EXPECT_EQ(sys::Permissions::shared().promptCount(sys::PermissionKind::camera), 0);
}

TEST_F(AuthToolTest, PhotoRequestsAnswerByStatus) {
    using Status = sys::AuthorizationStatus;
    struct Case {
        Status status;
        std::optional<bool> answer;
    };
    // Only authorized and denied produce an answer. For restricted and limited the callback never
    // runs, which the empty optional tells apart from a false.
    const Case cases[] = {{Status::authorized, true},
                          {Status::denied, false},
                          {Status::restricted, std::nullopt},
                          {Status::limited, std::nullopt}};
    for (const auto& c : cases) {
        sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary, c.status);
        std::optional<bool> answer;
        AuthTool::requestPhotoAuthorization("1", [&](bool granted) { answer = granted; });
        // Never inside the call.
        EXPECT_FALSE(answer);
        settle();
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.status);
        EXPECT_FALSE(AdManager::shared().isShowPhotoAuth);
    }
    // All four statuses were already decided, so there was no prompt, and without a prompt no
    // event is stored.
    EXPECT_TRUE(storedEvents("a000_sys_pho").empty());
    EXPECT_EQ(sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary), 0);
}

TEST_F(AuthToolTest, AFirstPhotoRequestPromptsThenReports) {
    std::optional<bool> answer;
    AuthTool::requestPhotoAuthorization("2", [&](bool granted) { answer = granted; });
    settle();
    EXPECT_TRUE(AdManager::shared().isShowPhotoAuth);
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
    settle();
    EXPECT_EQ(answer, true);
    EXPECT_FALSE(AdManager::shared().isShowPhotoAuth);
    settle(0.5);
    EXPECT_TRUE(adShown());
    // The third column is the "2" passed to the request, and the last is the grant.
    EXPECT_EQ(storedEvents("a000_sys_pho"),
              (std::vector<std::vector<std::string>>{{"a000_sys_pho", "1", "2", "1"}}));
}

TEST_F(AuthToolTest, SavingAfterARefusalSendsTheUserToTheSettings) {
    sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary, sys::AuthorizationStatus::denied);
    bool saved = false;
    // The block runs only when access is granted. After a refusal the user gets the settings alert
    // instead, and the flag stays up while that alert is open.
    AuthTool::ensurePhotoAuthorization([&] { saved = true; });
    settle(0.5);
    EXPECT_FALSE(saved);
    auto alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(),
              "Please allow photo access in Settings so that you can choose or save photos.");
    EXPECT_TRUE(AdManager::shared().isShowPhotoAuth);
    // The second column is 2 here, where the system prompt's own events have 1.
    EXPECT_EQ(storedEvents("a000_sys_pho"),
              (std::vector<std::vector<std::string>>{{"a000_sys_pho", "2", "2", "2"}}));
    alert->chooseAction(alert->actions()[0]);
    settle(0.7);
    EXPECT_FALSE(AdManager::shared().isShowPhotoAuth);
    EXPECT_TRUE(adShown());

    sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary,
                                         sys::AuthorizationStatus::authorized);
    AuthTool::ensurePhotoAuthorization([&] { saved = true; });
    // Once access is granted the block runs inside the call, so no settle is needed before this
    // check.
    EXPECT_TRUE(saved);
}

// A granted answer runs the caller's block while the prompt's flag is still up, then clears it; only
// a flag that was set, with the app in the foreground, offers the warm-start ad.
TEST_F(AuthToolTest, AGrantedPhotoAnswerRunsTheBlockThenClearsTheFlag) {
    struct Case {
        bool flagSet;
        bool appInBackground;
        bool ad;
    };
    int grants = 0;
    // The first case shows the ad. The second had no flag to clear, and the third is in the
    // background, so neither of them does.
    for (const auto& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(grants));
        AdManager::shared().isShowPhotoAuth = c.flagSet;
        AdManager::shared().isAppBg = c.appInBackground;
        // Stays empty if the block never runs, and an empty optional equals neither true nor
        // false, so the comparison below also proves that the block ran.
        std::optional<bool> flagInBlock;
        AuthTool::photoAuthRootCallback(sys::AuthorizationStatus::authorized,
                                        [&] { flagInBlock = AdManager::shared().isShowPhotoAuth; });
        ++grants;
        EXPECT_EQ(flagInBlock, c.flagSet);
        EXPECT_FALSE(AdManager::shared().isShowPhotoAuth);
        EXPECT_FALSE(presentedAlert());
        settle(0.6);
        EXPECT_EQ(adShown(), c.ad);
        // Events pile up over the loop, so pass n expects n equal rows; after the third pass there
        // are three.
        EXPECT_EQ(storedEvents("a000_sys_pho"),
                  std::vector<std::vector<std::string>>(grants, {"a000_sys_pho", "2", "2", "1"}));
        AdManager::shared().isAppBg = false;
        if (adShown()) {
            closeAd();
            loadAd();
        }
    }
}

TEST_F(AuthToolTest, NotificationsAskTheSystemAndSetNoFlag) {
    std::optional<bool> answer;
    AuthTool::requestNotificationAuthorization([&](bool granted) { answer = granted; });
    settle();
    EXPECT_FALSE(ActiveAdHelper::shared().isSystemAlertShowing());
    // The ASSERT also shows that a system prompt was really up, although no flag was set for it.
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
    settle();
    EXPECT_EQ(answer, true);
}

// The text is treated as a format with no arguments: "%%" becomes "%", and anything else that
// starts with a percent sign stays as written. In "%%%" the first two collapse to one and the
// third stands alone, which gives "%%".
TEST(AuthTool, FormatsWithoutArguments) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"100%% sure", "100% sure"}, {"%d and %s stay", "%d and %s stay"}, {"%%%", "%%"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(AuthTool::formatWithoutArguments(c.text), c.expected) << c.text;
    }
}

}  // namespace
