// The game walked as a user walks it: the guide on the first visit, holds of the button judged too
// short, without voice or valid, the first press's prompts, the verdict's allowance and unlock, and how
// the game and the verdict look.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolyGraphVC.h"
#include "Classes/AICenter/PolygraphAnalyzingView.h"
#include "Classes/AICenter/PolygraphResultVC.h"
#include "Classes/AICenter/PolygraphTipView.h"
#include "Classes/AICenter/PolygraphWillStartTestView.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/Classes/AICenter/PolygraphTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

// The root of every stack here. It carries the real screen's class name because the way back looks
// for the entry screen by name.
class HomeViewController : public ui::ViewController {};

using analyticstest::EventFields;

// Replaces the source of the random draw, so that each test decides the verdict itself.
class PolygraphGameTest : public polygraphtest::PolygraphTest {
protected:
    void SetUp() override {
        PolygraphTest::SetUp();
        // The source is one object shared by the whole process, so the original is kept and put
        // back in TearDown.
        savedSource_ = PolygraphWillStartTestView::randomSource();
        // The function reads draw when it is called, not now, so a test can change the draw
        // between games.
        PolygraphWillStartTestView::randomSource() = [this] { return draw; };
        // With this entry type, leaving the game leads back to the home screen.
        PolygraphStatisticHelper::shared().polygraphAssociateType =
            PolygraphAssociateType::PolygraphEnterTypeHomeList;
    }
    void TearDown() override {
        // Restored first, because the replacement refers to this fixture and must not outlive it.
        PolygraphWillStartTestView::randomSource() = savedSource_;
        game.reset();
        home.reset();
        nav.reset();
        // Comes after the screens are released: the base class then detaches the window's root,
        // lets the remaining work finish and destroys the host.
        PolygraphTest::TearDown();
    }
    // The home with the game pushed on it; `firstVisit` false marks the game as opened before.
    void open(bool firstVisit = false) {
        // The flag is only ever set here, never cleared, so open(true) shows the guide only if the
        // game has not been opened earlier in the same test.
        if (!firstVisit) {
            foundation::UserDefaults::standard().set(PolyGraphHelper::kFirstOpenKey, true);
        }
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        // As the real home does for the whole stack.
        nav->setNavigationBarHidden(true);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        host->pump();
        PolyGraphHelper::shared().pushPolyGraphVC(*home, FacialEnterType::HomeList);
        // Time for the push to finish; until then the button may not be where a touch expects it.
        host->advance(1);
        game = std::dynamic_pointer_cast<PolyGraphVC>(nav->viewControllers().back());
        ASSERT_TRUE(game);
    }
    // Worked out afresh on each call, because the button's position depends on the current layout
    // and on the game opened last.
    [[nodiscard]] gfx::Point buttonCentre() const {
        const auto& button = game->testView->btn;
        return button->convertPoint({button->bounds().width() / 2, button->bounds().height() / 2}, nullptr);
    }
    // Holds the button for `seconds` of microphone time, then lets go.
    void hold(double seconds) {
        host->touchDown(buttonCentre());
        // play moves from one scheduled entry to the next, so microphone periods and countdown
        // ticks are handled in order. One large step could let them race.
        play(seconds);
        host->touchUp(buttonCentre());
        settle();
    }
    // Null unless the top screen is a verdict, so it also serves to check that none was shown.
    [[nodiscard]] std::shared_ptr<PolygraphResultVC> verdict() const {
        return std::dynamic_pointer_cast<PolygraphResultVC>(nav->viewControllers().back());
    }
    // No toast and a toast without a message both read as an empty text.
    [[nodiscard]] static std::string toastText() {
        for (const auto& view : ui::Window::keyWindow()->subviews()) {
            if (auto toast = std::dynamic_pointer_cast<ui::ToastView>(view)) {
                return toast->message().value_or("");
            }
        }
        return "";
    }

    std::uint32_t draw = 7;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<PolyGraphVC> game;

private:
    std::function<std::uint32_t()> savedSource_;
};

// The two fades run one after the other: after the first second the guide is gone, after the next
// the test is fully visible.
TEST_F(PolygraphGameTest, TheFirstVisitShowsTheGuideThenFadesToTheTest) {
    open(true);
    EXPECT_TRUE(game->isGuide);
    EXPECT_EQ(game->polyTitlelLabel->alpha(), 1);
    EXPECT_EQ(game->testView->alpha(), 0);
    host->tap(*game->startButton);
    host->advance(1.0);
    for (const auto& element : game->guideElements()) {
        EXPECT_EQ(element->alpha(), 0);
    }
    host->advance(1.0);
    EXPECT_EQ(game->testView->alpha(), 1);
    // Only the last three records are compared, so earlier ones do not matter. The click on the
    // start button is stored last, after the record of the test screen it leads to.
    const auto all = events();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[all.size() - 3].operateCode, "f000_lie_guide");
    EXPECT_EQ(all[all.size() - 2].operateCode, "f000_lie_test");
    EXPECT_EQ(all.back(), (EventFields{"c000_lie_guide", "1", "1", "", "", "3", ""}));
}

TEST_F(PolygraphGameTest, TheHoldIsJudgedByHowLongAndWhetherSpeechWasHeard) {
    // Without the permissions the first press would only ask for them and no attempt would start.
    grantPermissions();
    struct Case {
        const char* name;
        const char* clip;
        double seconds;
        const char* toast;
        bool verdict;
        // Counts whole ticks, not the exact time: a hold of 3.1 seconds gives "3". Past the
        // countdown it stays at "10", as the eleventh tick ends the attempt.
        const char* elapsed;  // empty: no timed event
    };
    const Case cases[] = {
        // Speech heard at once would make even a short hold valid, so the short one is silent.
        {"released within a second", "silence.wav", 0.6, "Hold a little longer", false, ""},
        {"silence for three seconds", "silence.wav", 3.0, "We couldn't hear you", true, ""},
        {"speaking for three seconds", "truth.wav", 3.1, "", true, "3"},
        // The eleventh tick judges it; the release after it changes nothing.
        {"held past the countdown", "truth.wav", 11.2, "", true, "10"},
    };
    for (const auto& c : cases) {
        // Must come before open(), so that the game starts with a bundle whose microphone plays
        // this row's clip.
        playAsMicrophone(polygraphtest::clipPath(c.clip));
        open();
        // The records pile up over the rows, so those stored up to here are cut off before this
        // row's are counted.
        const auto before = events().size();
        hold(c.seconds);
        EXPECT_EQ(toastText(), c.toast) << c.name;
        host->advance(2.6);  // the analysing overlay, its fade, and the toast
        settle();
        EXPECT_EQ(verdict() != nullptr, c.verdict) << c.name;
        auto all = events();
        all.erase(all.begin(), all.begin() + static_cast<long>(before));
        std::vector<EventFields> timed;
        std::vector<EventFields> judged;
        for (const auto& e : all) {
            if (e.operateCode == "t000_lie_time") {
                timed.push_back(e);
            }
            // A press stores a record with the same code but an empty tab; only a judged attempt
            // fills in the seconds.
            if (e.operateCode == "c000_lie_test" && !e.tab.empty()) {
                judged.push_back(e);
            }
        }
        // Tests the first character, which is the terminating zero when the text is empty.
        if (*c.elapsed) {
            ASSERT_EQ(timed.size(), 1u) << c.name;
            EXPECT_EQ(timed[0].tab, c.elapsed) << c.name;
            ASSERT_EQ(judged.size(), 1u) << c.name;
            EXPECT_EQ(judged[0].tab, c.elapsed) << c.name;
        } else {
            EXPECT_TRUE(timed.empty()) << c.name;
            EXPECT_TRUE(judged.empty()) << c.name;
        }
        // However the hold ended, the countdown must have stopped, or it would go on ticking on a
        // finished attempt.
        EXPECT_FALSE(game->testView->timer) << c.name;
        // Takes the finished game off the window, then lets leftover animations and queued work
        // run out before the next row opens a new one.
        host->window().setRootViewController(nullptr);
        host->advance(3);
        settle();
    }
}

// Speech reported at 0.5 seconds sets the state to record, but the first tick, at one second, puts
// it back to noVoice. At 1.1 seconds the label shows "9" and the early speech no longer counts.
TEST_F(PolygraphGameTest, SpeechInTheFirstSecondOnlyDoesNotCount) {
    grantPermissions();
    playAsMicrophone(polygraphtest::clipPath("silence.wav"));
    open();
    auto& test = *game->testView;
    host->touchDown(buttonCentre());
    play(0.5);
    // Called directly, as the silent clip gives the recogniser nothing to report.
    test.recordDidRecognize(true);
    EXPECT_EQ(test.state, TipLabelAboutRecordStates::record);
    play(0.6);
    EXPECT_EQ(test.CountDownLabel->text(), "9");
    EXPECT_EQ(test.state, TipLabelAboutRecordStates::noVoice);
    // Ends the attempt from code. The touch the host still holds is then cancelled rather than
    // released, so no release is judged.
    test.btnTouchingCutDown();
    host->touchCancel();
    EXPECT_FALSE(test.timer);
    EXPECT_FALSE(test.isTouch);
}

// The scripted answers stand ready for the two prompts. The press that triggers them is spent on
// asking, even though both are granted.
TEST_F(PolygraphGameTest, TheFirstPressAsksForThePermissionsAndStartsNothing) {
    open();
    sys::Permissions::shared().scriptAnswer(sys::PermissionKind::microphone,
                                            sys::AuthorizationStatus::authorized);
    sys::Permissions::shared().scriptAnswer(sys::PermissionKind::speechRecognition,
                                            sys::AuthorizationStatus::authorized);
    host->touchDown(buttonCentre());
    // Checked before settle(), while the first prompt is still open. The flag has to be down again
    // once both answers are in.
    EXPECT_TRUE(AdManager::shared().isShowRecode);
    settle();
    host->touchUp(buttonCentre());
    settle();
    EXPECT_FALSE(game->testView->timer);
    EXPECT_FALSE(AdManager::shared().isShowRecode);
    EXPECT_FALSE(AdManager::shared().isShowSpeech);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(PolygraphWillStartTestView::kFirstRecordKey));
    // The press is recorded although no attempt started.
    EXPECT_EQ(events("c000_lie_test").size(), 1u);
    // The next press plays.
    host->touchDown(buttonCentre());
    EXPECT_TRUE(game->testView->timer);
    game->testView->btnTouchingCutDown();
    host->touchCancel();
}

TEST_F(PolygraphGameTest, TheDrawDecidesTheVerdictAndTheAllowanceLocksTheThird) {
    grantPermissions();
    struct Case {
        std::uint32_t draw;
        bool lying;
        bool locked;
        int freeAfter;
    };
    // A fresh day gives two (the clock's start shares its day of the month with time 0, so the
    // game is played the day after); the third verdict is locked.
    time.clock().setNow(foundation::ManualClock::kDefaultStart + 86400);
    // The allowance goes from 2 to 1 with the first verdict and from 1 to 0 with the second. The
    // third finds 0, so it is locked and takes nothing. The order of the rows matters, since the
    // count carries over from one game to the next.
    const Case cases[] = {{149, false, false, 1}, {50, true, false, 0}, {99, true, true, 0}};
    for (const auto& c : cases) {
        draw = c.draw;
        open();
        hold(3.1);
        host->advance(2.6);
        settle();
        auto result = verdict();
        ASSERT_TRUE(result) << c.draw;
        EXPECT_EQ(result->isLying, c.lying) << c.draw;
        // Asks whether the view exists first, so unlockView() is not called on a verdict that was
        // never locked.
        EXPECT_EQ(result->hasUnlockView() && result->unlockView()->superview() != nullptr, c.locked)
            << c.draw;
        EXPECT_EQ(result->resultLabel->text(), c.lying ? "Lying!" : "Telling the truth!") << c.draw;
        EXPECT_EQ(PolyGraphHelper::shared().freeCount, c.freeAfter) << c.draw;
        // The stored count must match the one in memory, or a restart would bring back used tries.
        EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(PolyGraphHelper::kFreeCountKey),
                  c.freeAfter);
        // A locked verdict reports "3" whatever the outcome, so the lying result of draw 99
        // appears as "2" only after the unlock.
        EXPECT_EQ(events("f000_lie_result").back().enter, c.locked ? "3" : (c.lying ? "2" : "1")) << c.draw;
        if (c.locked) {
            // A fully watched video unlocks this verdict and uses nothing.
            result->unlockView()->unlockByAd();
            EXPECT_EQ(result->unlockView()->superview(), nullptr);
            EXPECT_EQ(PolyGraphHelper::shared().freeCount, 0);
            EXPECT_EQ(events("f000_lie_result").back().enter, "2");
            // Retry, once it has faded in, spends the grant and pushes a new game on top.
            host->advance(1.6);
            ASSERT_TRUE(host->tap(*result->retryButton));
            host->advance(1);
            EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
            EXPECT_TRUE(std::dynamic_pointer_cast<PolyGraphVC>(nav->viewControllers().back()));
            // The home, the first game, its verdict and the new game: retrying does not replace
            // the old pair.
            EXPECT_EQ(nav->viewControllers().size(), 4u);
            // Back from the new pair returns home.
            result->navView->leftButtonClick();
            host->advance(1);
            // The back button belongs to the old verdict, now below the new game, yet the whole
            // stack unwinds to the home.
            EXPECT_EQ(nav->viewControllers().back(), home);
        }
        host->window().setRootViewController(nullptr);
        host->advance(3);
        settle();
    }
}

TEST_F(PolygraphGameTest, TheAnalysingCurtainCompletesAtItsTimeAndLeavesHalfASecondLater) {
    open();
    // Counted by type among the window's own subviews, since the curtain lies over the whole
    // window and not inside the game's view.
    const auto curtains = [&] {
        return std::count_if(
            host->window().subviews().begin(), host->window().subviews().end(),
            [](const auto& v) { return std::dynamic_pointer_cast<PolygraphAnalyzingView>(v) != nullptr; });
    };
    std::vector<std::pair<double, bool>> completions;
    const double start = foundation::nowSeconds();
    // The callback comes at 2.0 seconds, when the fade begins, and the view leaves at 2.5. Code
    // run from the callback must therefore expect the curtain to be still on screen.
    PolygraphAnalyzingView::showAnalyzing(
        2.0, [&](bool finished) { completions.emplace_back(foundation::nowSeconds() - start, finished); });
    EXPECT_EQ(curtains(), 1);
    host->advance(1.9);
    EXPECT_TRUE(completions.empty());
    host->advance(0.1);
    ASSERT_EQ(completions.size(), 1u);
    // The clock reaches 2.0 in two steps of 1.9 and 0.1, so rounding is allowed for.
    EXPECT_NEAR(completions[0].first, 2.0, 1e-9);
    EXPECT_TRUE(completions[0].second);
    EXPECT_EQ(curtains(), 1) << "still fading";
    host->advance(0.5);
    EXPECT_EQ(curtains(), 0);
}

TEST_F(PolygraphGameTest, TheHelpShowsTheCountLeft) {
    open();
    // Set after the game has opened, so that nothing done during opening can change the count the
    // help shows.
    PolyGraphHelper::shared().freeCount = 0;
    game->clickNavRight();
    host->pump();
    std::shared_ptr<PolygraphTipView> tip;
    for (const auto& view : host->window().subviews()) {
        if (auto t = std::dynamic_pointer_cast<PolygraphTipView>(view)) {
            tip = t;
        }
    }
    ASSERT_TRUE(tip);
    EXPECT_NE(tip->contentLab->text().find("left today: 0"), std::string::npos);
    EXPECT_EQ(events("f000_lie_pop").back().enter, "2");
    tip->closeClick();
    // Gone at once, with no clock time needed, unlike the analysing curtain.
    EXPECT_EQ(tip->superview(), nullptr);
}

TEST_F(PolygraphGameTest, TheGameDuringAnAttemptAndTheVerdictLookAsTheyShould) {
    grantPermissions();
    // A day later than the default start, for the same reason as in the allowance test: the
    // verdict has to be a free one, or the picture would show it locked.
    time.clock().setNow(foundation::ManualClock::kDefaultStart + 86400);
    open();
    host->touchDown(buttonCentre());
    play(2.0);
    // What the picture shows: two ticks gone, and the clip's speech heard, so the wave has been
    // drifting since the recogniser's first reading.
    const auto& attempt = *game->testView;
    EXPECT_EQ(attempt.CountDownLabel->text(), "8");
    EXPECT_EQ(attempt.state, TipLabelAboutRecordStates::record);
    EXPECT_TRUE(attempt.waveView->updateFrequency);
    // Taken while the button is still held, because a release would end the attempt and change the
    // picture.
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "polygraph_attempt"));
    host->touchUp(buttonCentre());
    settle();
    host->advance(2.6);
    settle();
    ASSERT_TRUE(verdict());
    // Lets the verdict's fades finish, the retry button's among them, so the picture does not
    // catch them halfway.
    host->advance(2);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "polygraph_verdict"));
}

}  // namespace
