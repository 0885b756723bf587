// The rating logic on the manual clock in the headless host, with the app's connections installed:
// when the system review and the app's own alert may show, what their counters and dates become, the
// prompt monitor's reports, the alert's pages and its way to the feedback screen, and the rating
// configuration group.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Article/ArticleConnections.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Grade/GradeConfigHelper.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Common/Grade/IllegalGradeAlert.h"
#include "Classes/Common/Grade/StoreReviewMonitor.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Setting/UI/ViewController/Feedback.h"
#include "app/AppConnections.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/StoreReview.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

// The host's clock and nowSeconds() both count in seconds, so a day is 24 * 60 * 60 = 86400.
constexpr double kDay = 86400;

foundation::UserDefaults& defaults() {
    return foundation::UserDefaults::standard();
}

// Puts one plain screen inside a navigation controller in a headless window. Time moves only when
// a test advances the host, so delays and day limits can be checked to the second.
class GradeTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        // Type 2 is a bought user, the kind for which the alert may show; tests that need another
        // kind change it themselves.
        attribution->userType = 2;
        installAppConnections();
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<ui::ViewController>();
        nav = ui::make<ui::NavigationController>(screen);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // Lets work that is still scheduled, such as a system prompt asked for two seconds ahead,
        // run while the screen and host exist. The window then lets go of its root before the
        // objects are released.
        host->advance(5);
        host->window().setRootViewController(nullptr);
        nav.reset();
        screen.reset();
        host.reset();
        // The review controller's state is static, so its request count and prompt would otherwise
        // carry over into the next test.
        sys::StoreReviewController::resetForTesting();
    }

    // Looks only at the direct subviews of the screen's view and returns the first match, so a
    // test that shows several alerts must remove each before the next. Null means that none is
    // showing.
    [[nodiscard]] std::shared_ptr<IllegalGradeAlert> alert() const {
        for (const auto& view : screen->view()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<IllegalGradeAlert>(view)) {
                return found;
            }
        }
        return nullptr;
    }
    // Keeps duplicates and the stored order, so comparing the result with a list also checks how
    // many events were recorded.
    static std::vector<std::string> tabs(const std::string& code) {
        std::vector<std::string> out;
        for (const auto& record : storedEvents(code)) {
            out.push_back(analyticstest::fieldsOf(record).tab);
        }
        return out;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

// Records the monitor's reports with the time each came.
struct Recorder : StoreReviewStatusChangeDelegate {
    std::vector<std::string> calls;
    // Minus one means that no dismissal has come yet, which a real time of zero could not be
    // mistaken for.
    double seconds = -1;
    void onStoreReviewShow() override { calls.emplace_back("show"); }
    void onSysStoreReviewShow() override { calls.emplace_back("sysShow"); }
    void onSysStoreReviewHidden() override { calls.emplace_back("sysHidden"); }
    void onStoreReviewDismiss(bool, double shown) override {
        calls.emplace_back("dismiss");
        seconds = shown;
    }
};

struct ClosedListener : GradeUtilDelegate {
    // A count instead of a flag, so that a second close report for the same alert fails the test
    // too.
    int closed = 0;
    void gradeDidClose() override { ++closed; }
};

TEST_F(GradeTest, TheSystemPromptIsAskedAtMostOnceADayThreeTimesAndNeverAfterARating) {
    auto& grade = GradeUtil::shared();
    // Taken before the call, because the stored date must be the moment of asking and not the
    // moment two seconds later when the prompt is requested.
    const double start = foundation::nowSeconds();
    // With false the request waits two seconds: none after 1.9, one after 1.9 + 0.2 = 2.1. The
    // later calls pass true, which leaves out that delay.
    EXPECT_TRUE(grade.canShowSystemGrade(false));
    host->advance(1.9);
    EXPECT_EQ(sys::StoreReviewController::requestCount(), 0) << "asked two seconds later";
    host->advance(0.2);
    EXPECT_EQ(sys::StoreReviewController::requestCount(), 1);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(GradeUtil::kLastGradeDateKey), start) << "the time of the call";
    EXPECT_EQ(defaults().integerForKey(GradeUtil::kSystemGradeTimesKey), 1);
    // Answered about a tenth of a second after it showed. A prompt kept for three seconds would
    // count as a rating, and the later attempts would then be refused for that reason instead.
    sys::StoreReviewController::answer(0);
    host->advance(1);

    EXPECT_FALSE(grade.canShowSystemGrade(true)) << "within a day";
    for (int attempt = 2; attempt <= 3; ++attempt) {
        // One second over a day clears the daily limit, so attempts two and three are allowed and
        // bring the counter to 3.
        host->advance(kDay + 1);
        EXPECT_TRUE(grade.canShowSystemGrade(true)) << attempt;
        host->advance(0.1);
        sys::StoreReviewController::answer(0);
        host->advance(1);
    }
    // Thirty days rule out the daily limit, so only the counter can refuse. It stays at 3, since a
    // refused attempt is not counted.
    host->advance(30 * kDay);
    EXPECT_FALSE(grade.canShowSystemGrade(true)) << "the fourth attempt";
    EXPECT_EQ(defaults().integerForKey(GradeUtil::kSystemGradeTimesKey), 3);

    // With the counter back at zero and the last date a month old, the rating flag is the only
    // thing left that can refuse.
    defaults().set(GradeUtil::kSystemGradeTimesKey, std::int64_t{0});
    defaults().set(GradeUtil::kUserDidGradeKey, true);
    EXPECT_FALSE(grade.canShowSystemGrade(true)) << "once graded";
}

TEST_F(GradeTest, TheAlertsTestsInOrder) {
    // Each case changes one thing from the same starting point, a bought user on an iPhone with no
    // rating history, so a failure points to a single rule.
    struct Case {
        const char* name;
        std::function<void(analyticstest::Attribution&)> arrange;
        bool shows;
    };
    // The clock is not advanced in this test, so the day limit can be tried at its exact edge: now
    // - 86400 is still refused, while now - 86401 is allowed.
    const double now = foundation::nowSeconds();
    const std::vector<Case> cases = {
        {"paid user", [](auto&) {}, true},
        {"organic", [](auto& a) { a.userType = 0; }, false},
        {"unknown kind", [](auto& a) { a.userType = 1; }, false},
        {"tablet", [](auto&) { foundation::DeviceInfo::current().update([](auto& f) { f.model = "iPad"; }); },
         false},
        {"graded", [](auto&) { defaults().set(GradeUtil::kUserDidGradeKey, true); }, false},
        {"feedback given", [](auto&) { defaults().set(GradeUtil::kUserDidFeedbackKey, true); }, false},
        {"an alert a day ago, to the second",
         [now](auto&) { defaults().set(GradeUtil::kLastIllegalGradeDateKey, now - kDay); }, false},
        {"an alert a day and a second ago",
         [now](auto&) { defaults().set(GradeUtil::kLastIllegalGradeDateKey, now - kDay - 1); }, true},
        {"two alerts", [](auto&) { defaults().set(GradeUtil::kIllegalGradeTimesKey, std::int64_t{2}); },
         true},
        {"three alerts", [](auto&) { defaults().set(GradeUtil::kIllegalGradeTimesKey, std::int64_t{3}); },
         false},
        {"three system prompts",
         [](auto&) { defaults().set(GradeUtil::kSystemGradeTimesKey, std::int64_t{3}); }, false},
    };
    for (const auto& c : cases) {
        // An alert that shows writes its own date and count. Without this clearing, the alert from
        // the case before "two alerts" would make that case fail the daily limit.
        for (const char* key : {GradeUtil::kUserDidGradeKey, GradeUtil::kUserDidFeedbackKey,
                                GradeUtil::kLastIllegalGradeDateKey, GradeUtil::kIllegalGradeTimesKey,
                                GradeUtil::kSystemGradeTimesKey}) {
            defaults().removeObjectForKey(key);
        }
        // The user type and the model are not kept in the defaults, so what "organic" or "tablet"
        // changed has to be put back separately.
        attribution->userType = 2;
        foundation::DeviceInfo::current().update([](auto& f) { f.model = "iPhone"; });
        c.arrange(*attribution);
        // Taken after arrange, so that any difference comes from canShowIllegalGrade(), which must
        // only decide. canShowGradeGuide() decides again and then puts the alert up and records
        // it.
        const auto before = defaults().dictionaryRepresentation();
        EXPECT_EQ(GradeUtil::shared().canShowIllegalGrade(), c.shows) << c.name;
        EXPECT_EQ(defaults().dictionaryRepresentation(), before)
            << c.name << ": the test alone writes nothing";
        EXPECT_EQ(GradeUtil::shared().canShowGradeGuide("8 ", IllegalGradeType::NoramlIllegalGrade, nullptr),
                  c.shows)
            << c.name;
        EXPECT_EQ(alert() != nullptr, c.shows) << c.name;
        // alert() would otherwise find this one again and report it for a later case that should
        // show nothing.
        if (auto shown = alert()) {
            shown->removeFromSuperview();
        }
    }
    // Every alert shown counts, dates itself and keeps the tab's space.
    EXPECT_EQ(tabs("f000_rate_show"), std::vector<std::string>(3, "8 "));
}

TEST_F(GradeTest, TheMonitorReportsAPromptThatShowedAndWentInOrder) {
    auto monitor = std::make_shared<StoreReviewMonitor>();
    auto recorder = std::make_shared<Recorder>();
    monitor->delegate = recorder;

    // The system declines: nothing is reported and the watch stays.
    sys::StoreReviewController::setShowsPrompt(false);
    monitor->showGradePage("5369346747");
    host->advance(5);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(monitor->isWatchingWindows());

    // The same monitor is used again while its first watch is still on. Both reports are expected
    // as soon as the call returns, without the clock moving, and the prompt's arrival ends the
    // watch.
    sys::StoreReviewController::setShowsPrompt(true);
    monitor->showGradePage("5369346747");
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"sysShow", "show"}));
    EXPECT_FALSE(monitor->isWatchingWindows());
    host->advance(4.2);
    EXPECT_TRUE(sys::StoreReviewController::answer(5));
    // The monitor learns that the prompt has gone by polling, so time must pass before the last
    // two reports. The tolerance of 0.11 allows for one polling step of a tenth of a second.
    host->advance(0.2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"sysShow", "show", "sysHidden", "dismiss"}));
    EXPECT_NEAR(recorder->seconds, 4.2, 0.11);
    EXPECT_FALSE(monitor->isPolling());
}

TEST_F(GradeTest, BelowTheInAppPromptTheStorePageOpensAndTheTimeAwayIsReported) {
    // The system's in-app review prompt came with iOS 10.3, so 10.2 takes the way through the
    // store page.
    foundation::DeviceInfo::current().update([](auto& f) { f.systemVersion = "10.2"; });
    auto monitor = std::make_shared<StoreReviewMonitor>();
    auto recorder = std::make_shared<Recorder>();
    monitor->delegate = recorder;
    monitor->showGradePage("5369346747");
    EXPECT_EQ(sys::StoreReviewController::requestCount(), 0);
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back().url,
              "itms-apps://itunes.apple.com/app/id5369346747?action=write-review");
    // No system prompt is involved here, so neither "sysShow" nor "sysHidden" is reported.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"show"});
    host->advance(61);
    // The return to the foreground ends the time away. It is a notification and not a poll, so the
    // 61 seconds must match to a hundredth.
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationWillEnterForegroundNotification);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"show", "dismiss"}));
    EXPECT_NEAR(recorder->seconds, 61, 0.01);
}

TEST_F(GradeTest, AReviewKeptThreeSecondsCountsAsARatingAndTheAdFlagFollowsThePrompt) {
    // The order matters: 2.9 leaves the user unrated, so the second round may ask again. With 3.0
    // first, the rating flag would refuse the other round.
    for (const double shown : {2.9, 3.0}) {
        // The first round stores its own date, and the second follows within seconds, so the daily
        // limit has to be cleared.
        defaults().removeObjectForKey(GradeUtil::kLastGradeDateKey);
        defaults().removeObjectForKey(GradeUtil::kSystemGradeTimesKey);
        auto listener = std::make_shared<ClosedListener>();
        GradeUtil::shared().delegate = listener;
        ASSERT_TRUE(GradeUtil::shared().canShowSystemGrade(true)) << shown;
        // Advancing by zero runs what is already due, which is enough to bring up a prompt asked
        // for without the delay.
        host->advance(0);
        ASSERT_TRUE(sys::StoreReviewController::currentPrompt()) << shown;
        EXPECT_TRUE(AdManager::shared().isShowScore) << shown;
        // The poll sees the window go within a tenth of a second of the answer.
        host->advance(shown - 0.1);
        // In the second round the answer falls at 2.9 seconds and the poll notices it at 3.0,
        // which counts as a rating. What is measured is the time until the poll, not until the
        // answer.
        sys::StoreReviewController::answer(4);
        host->advance(0.1);
        EXPECT_FALSE(AdManager::shared().isShowScore) << shown;
        EXPECT_EQ(defaults().boolForKey(GradeUtil::kUserDidGradeKey), shown >= 3.0) << shown;
        EXPECT_EQ(listener->closed, 1) << shown;
        host->advance(1);
    }
}

TEST_F(GradeTest, TheFeedbackTextNamesTheChosenReasonsButNeverTheLast) {
    struct Case {
        std::vector<int> tags;
        std::string text;
    };
    // The titles come from the alert itself, so the expected texts hold in any language. They are
    // copied, as this alert is released at the end of the line.
    auto titles = IllegalGradeAlert::loadFromNib()->tagTitles;
    const std::vector<Case> cases = {
        {{0, 2}, titles[0] + ", " + titles[2]},
        {{3}, ""},
        {{1, 3}, titles[1]},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // A new alert for each case, so no reason stays selected from the one before.
        auto shown = IllegalGradeAlert::loadFromNib();
        screen->view()->addSubview(shown);
        shown->show();
        for (int tag : c.tags) {
            shown->selectedBtnClick(*shown->selectedBtns[static_cast<std::size_t>(tag)]);
        }
        EXPECT_EQ(shown->feedbackText(), c.text);
        // The button follows the selection and not the text: choosing only the last reason, tag 3,
        // gives an empty text but still enables it.
        EXPECT_EQ(shown->submitButton()->isEnabled(), !c.tags.empty());
        EXPECT_DOUBLE_EQ(shown->submitButton()->alpha(), c.tags.empty() ? 0.3 : 1.0);
        shown->removeFromSuperview();
    }
}

TEST_F(GradeTest, SubmitMarksFeedbackAndOpensTheFeedbackScreenWithTheReasons) {
    ASSERT_TRUE(GradeUtil::shared().canShowGradeGuide("4", IllegalGradeType::NoramlIllegalGrade, nullptr));
    auto shown = alert();
    ASSERT_TRUE(shown);
    ui::Button sender;
    // On the normal alert, disliking turns to the page of reasons instead of closing; the alert
    // opened by hand behaves differently and has its own test.
    shown->cancleBtnClick(sender);
    EXPECT_TRUE(shown->firstContainer()->isHidden());
    EXPECT_FALSE(shown->secondContainer()->isHidden());
    // A second tap on the same reason takes it back, so the selection is empty again and the
    // button is disabled.
    shown->selectedBtnClick(*shown->selectedBtns[0]);
    shown->selectedBtnClick(*shown->selectedBtns[0]);
    EXPECT_FALSE(shown->submitButton()->isEnabled()) << "the last reason taken back";
    shown->selectedBtnClick(*shown->selectedBtns[2]);
    // Submitting takes the alert off the screen, but shown still holds it, so its titles can be
    // compared with the mail text further down.
    shown->submitBtnClick(sender);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(defaults().boolForKey(GradeUtil::kUserDidFeedbackKey)) << "marked before the screen opens";
    host->advance(0.1);
    host->advance(1);
    const auto feedback = std::dynamic_pointer_cast<Feedback>(nav->topViewController());
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->emailContent, shown->tagTitles[2]);
    // Two rules refuse here: the feedback flag, and the date stored when the alert showed moments
    // ago.
    EXPECT_FALSE(GradeUtil::shared().canShowIllegalGrade());
    EXPECT_EQ(tabs("c000_rate_cli"), std::vector<std::string>{"4"});
    EXPECT_EQ(tabs("c000_feedback_cli"), std::vector<std::string>{"4"});
}

TEST_F(GradeTest, TheHandAlertNeverTurnsThePageAndTellsItsScreen) {
    struct Case {
        const char* name;
        bool like;
        bool systemPromptAllowed;
        std::size_t rateSysEvents;
    };
    const std::vector<Case> cases = {
        {"dislike", false, true, 0},
        {"like without a system prompt", true, false, 0},
    };
    for (const auto& c : cases) {
        // The alert of the round before stored its date, and the daily limit would refuse this
        // one.
        defaults().removeObjectForKey(GradeUtil::kLastIllegalGradeDateKey);
        defaults().set(GradeUtil::kUserDidGradeKey, false);
        auto listener = std::make_shared<ClosedListener>();
        ASSERT_TRUE(GradeUtil::shared().canShowGradeGuide("7", IllegalGradeType::HandIllegalGrade, listener))
            << c.name;
        if (!c.systemPromptAllowed) {
            // Set only after the alert is up. Set earlier, the flag would refuse the alert itself;
            // here it stops just the system prompt that a like leads to.
            defaults().set(GradeUtil::kUserDidGradeKey, true);
        }
        auto shown = alert();
        ASSERT_TRUE(shown) << c.name;
        ui::Button sender;
        if (c.like) {
            shown->configBtnClick(sender);
        } else {
            shown->cancleBtnClick(sender);
        }
        host->advance(0.5);
        EXPECT_FALSE(alert()) << c.name;
        // The second page stays hidden even after a dislike, since this type closes at once. The
        // listener hears of the close exactly once in both cases.
        EXPECT_TRUE(shown->secondContainer()->isHidden()) << c.name;
        EXPECT_EQ(listener->closed, 1) << c.name;
        EXPECT_EQ(storedEvents("f000_rate_sys").size(), c.rateSysEvents) << c.name;
    }
}

TEST_F(GradeTest, TheRatingGroupIsAskedForOnlyForBoughtUsersUntilOneFetchStoresItsSwitches) {
    attribution->userType = 0;
    EXPECT_FALSE(GradeConfigHelper::shared().configKey()) << "organic users are never asked";
    attribution->userType = 2;
    EXPECT_EQ(GradeConfigHelper::shared().configKey(), "buy_rate");

    // The group's value is itself JSON text, hence the dump() inside the object. The country and
    // version range are wide enough to fit the test device, and the two switches differ so that
    // mixing them up would show.
    const nlohmann::json reply = {{"buy_rate", nlohmann::json::array({{{"country", {"ALL"}},
                                                                       {"min_version", 0},
                                                                       {"max_version", 999999999},
                                                                       {"switcher", true},
                                                                       {"hand_switcher", false}}})
                                                   .dump()}};
    GradeConfigHelper::shared().applyConfig(reply);
    EXPECT_TRUE(defaults().boolForKey(GradeConfigHelper::kHomeSwitchKey));
    EXPECT_FALSE(defaults().boolForKey(GradeConfigHelper::kHandSwitchKey));
    EXPECT_TRUE(defaults().boolForKey(GradeConfigHelper::kRequestedKey));
    // The shared helper read its switches before the reply was stored and does not change them. A
    // newly built helper stands for the next launch and reads the stored values.
    EXPECT_FALSE(GradeConfigHelper::shared().gradeHomeSwitch) << "this launch keeps what it read";
    EXPECT_TRUE(GradeConfigHelper().gradeHomeSwitch) << "the next one reads it";
    // The user is still of the bought type, so it is the stored requested flag that keeps the new
    // helper from asking again.
    EXPECT_FALSE(GradeConfigHelper().configKey());
}

TEST_F(GradeTest, TheQuizAndArticleLikeButtonsReachTheRatingLogic) {
    struct Case {
        const char* name;
        std::function<void()> like;
        std::function<bool()> askSystemGrade;
        std::function<void()> rateSysEvent;
        std::string tab;
    };
    const std::vector<Case> cases = {
        {"quiz result", [] { QuestionGradeHooks::shared().rateLikeClick("3"); },
         [] { return QuestionGradeHooks::shared().systemGradeScheduled(false); },
         [] { QuestionGradeHooks::shared().systemRateEvent("1", "3"); }, "3"},
        {"article", [] { articleconnections::rating().uploadRateLikeClick("4"); },
         [] { return articleconnections::rating().canShowSystemGrade(); },
         [] { articleconnections::rating().uploadSystemRateEvent("1", "4"); }, "4"},
    };
    for (const auto& c : cases) {
        // The quiz case stores the date of its request, which would make the article case fail the
        // daily limit.
        defaults().removeObjectForKey(GradeUtil::kLastGradeDateKey);
        c.like();
        EXPECT_TRUE(c.askSystemGrade()) << c.name;
        c.rateSysEvent();
        // Passes the two-second delay, so the prompt is up and can be answered. The quick answer
        // does not count as a rating, which would block the second case.
        host->advance(2.1);
        sys::StoreReviewController::answer(0);
        host->advance(1);
    }
    EXPECT_EQ(tabs("c000_rate_like_cli"), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(tabs("f000_rate_sys"), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(sys::StoreReviewController::requestCount(), 2);
}

// The alert's two pages over a plain screen, with the app's texts, pictures and fonts.
TEST_F(GradeTest, TheAlertsTwoPagesLookAsDesigned) {
    // The test needs the app's real pictures and texts and fails here if the environment variable
    // does not name their folder.
    const char* resources = std::getenv("ZENTROVA_RESOURCES");
    ASSERT_TRUE(resources);
    for (const char* entry : {"images", "en.lproj"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(resources) / entry,
                                                  bundle->path() / entry);
    }
    // The main bundle is set again only after the links are in place, so that it is read with the
    // pictures and texts present.
    foundation::Bundle::resetMainForTesting(bundle->path());
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    // SetUp built its host before the screen size changed, so the host, screen and navigation are
    // made again in the same order.
    host = std::make_unique<shell::HeadlessHost>();
    screen = ui::make<ui::ViewController>();
    screen->view()->setBackgroundColor(gfx::Color{0.2, 0.6, 0.9, 1});
    nav = ui::make<ui::NavigationController>(screen);
    host->window().setRootViewController(nav);
    host->window().makeKeyAndVisible();
    host->pump();

    ASSERT_TRUE(GradeUtil::shared().canShowGradeGuide("5", IllegalGradeType::NoramlIllegalGrade, nullptr));
    host->advance(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "rating_alert"));
    ui::Button sender;
    alert()->cancleBtnClick(sender);
    // One reason is chosen before the second picture is taken, so it shows a selected reason
    // together with an enabled submit button.
    alert()->selectedBtnClick(*alert()->selectedBtns[1]);
    host->advance(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "rating_alert_reasons"));
}

}  // namespace
