// The video activity on the manual clock: the ball that opens the card by itself on the first
// eligible visit and counts down 30 minutes, the card that shrinks back into it, the unlock rows
// with their daily cap and the rewarded stand-in ad, and the country rules.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Home/HomeActivityTimeView.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ButtonExtension.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using nlohmann::json;
using testsupport::setCountry;

// Puts a countdown ball on a plain screen inside a headless window, moves the clock by hand, and
// reads back labels, stored defaults, notifications and recorded usage events. The fixture first
// brings the shared managers into a state in which a visit may open the card; updateVisibility is
// the visit, and the card it opens is reached through the ball's delegate. Timers, event records
// and views catch up in settle, so most checks on them follow it. The derived fixture presses the
// unlock buttons on the card's rows and follows the rewarded ad from there.
class PlainScreen : public ui::ViewController {
public:
    void loadView() override { setView(ui::make<ui::View>(gfx::Rect(0, 0, 375, 812))); }
};

class HomeActivityTest : public testsupport::ScreenTest {
protected:
    // The managers set here are shared singletons, so the fixture sets the values it depends on
    // before the ball exists. The policy case shows what they gate: with the country at BR, or
    // with isCanShowHomeAdEnter false, a visit opens and stores nothing.
    void SetUp() override {
        ScreenTest::SetUp();
        setCountry("US");
        testsupport::setSystem("17.0");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        ConfigRewardedAdHelper::shared().isOpen = true;
        RewardADManager::shared().isCanShowHomeAdEnter = true;
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        makeBall();
        // The handler captures this, so its token is kept in the fixture. The counter counts
        // notifications, not dismissed cards: two closeClick calls on one card make it 2.
        closes = foundation::NotificationCenter::defaultCenter().addObserver(
            HomeVideoActivityView::kCloseNotification, [this](const foundation::Notification&) { ++closed; });
    }
    // The ball leaves the view before its reference is dropped, and the loop then takes out what
    // is left, such as an open card or a ball that makeBall replaced.
    void TearDown() override {
        if (ball) {
            ball->removeFromSuperview();
        }
        ball.reset();
        for (const auto& view : screen->view()->subviews()) {
            view->removeFromSuperview();
        }
        // Ten seconds of manual time let delayed work run out while the host and the screen still
        // exist, before the base fixture is torn down.
        settle(10);
        ScreenTest::TearDown();
    }
    // Replaces the fixture's ball but does not take the old one out of the screen; a case that
    // calls this repeatedly removes its ball first. showVC has to be set before a visit, since the
    // card opens in that screen's view.
    void makeBall() {
        ball = ui::make<HomeActivityTimeView>();
        screen->view()->addSubview(ball);
        ball->showVC = screen;
        host->pump();
    }
    // The clock moves first so that due timers fire, then queued work drains, and the last pump
    // lets the host take up what that work left for it.
    void settle(double seconds = 1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // The delegate is held weakly, so this is null once the last owner of the card lets go. A case
    // that keeps its own pointer must reset it before expecting null here.
    [[nodiscard]] std::shared_ptr<HomeVideoActivityView> card() const {
        return std::dynamic_pointer_cast<HomeVideoActivityView>(ball->delegate.lock());
    }
    // A missing value and one that is not an integer both read as no start.
    static std::optional<std::int64_t> storedStart() {
        const auto value =
            foundation::UserDefaults::standard().objectForKey(HomeActivityTimeView::kActivityTimeKey);
        return value && value->is_number_integer() ? std::optional(value->get<std::int64_t>()) : std::nullopt;
    }
    // The usage events of one code, oldest first.
    static std::vector<json> events(const std::string& code) {
        // Events may still be waiting to be written, so the queue is drained before the table is
        // read.
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType("AT104Model");
        // Sorting by record id makes back() the latest event, whatever order the query returns.
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
        std::vector<json> out;
        for (const auto& r : records) {
            auto record = json::parse(r->getJsonString());
            if (record.value("op", "") == code) {
                out.push_back(std::move(record));
            }
        }
        return out;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
    std::shared_ptr<HomeActivityTimeView> ball;
    foundation::ObserverToken closes;
    int closed = 0;
};

TEST_F(HomeActivityTest, TheFirstEligibleVisitOpensTheCardAndStoresTheStart) {
    struct Case {
        bool isHome;
        std::string type;
    };
    for (const Case& c : {Case{true, "2"}, Case{false, "1"}}) {
        SCOPED_TRACE(c.type);
        // Both the stored start and the automatic type are cleared, so the second pass counts as a
        // first visit too. Otherwise the start stored by the first pass would still be there.
        foundation::UserDefaults::standard().removeObjectForKey(HomeActivityTimeView::kActivityTimeKey);
        RewardADManager::shared().setActivityAutoShowType(std::nullopt);
        makeBall();
        ball->updateVisibility(c.isHome);
        const auto open = card();
        ASSERT_TRUE(open);
        EXPECT_EQ(open->superview(), screen->view().get());
        // Exact equality works because no manual time passes between the visit and this check.
        EXPECT_EQ(storedStart(), static_cast<std::int64_t>(foundation::nowSeconds()));
        EXPECT_EQ(RewardADManager::shared().activityAutoShowType(), c.type);
        EXPECT_EQ(RewardADManager::shared().activityShowType, c.type);
        EXPECT_EQ(ball->alpha(), 0);
        EXPECT_EQ(open->timeViewBG->timeLab->text(), "30:00");
        settle(1);
        EXPECT_EQ(open->timeViewBG->timeLab->text(), "29:59");
        const auto pops = events("f000_ad_unlock_pop");
        // Events of the first pass are still in the table during the second, so only the last one
        // is compared.
        ASSERT_FALSE(pops.empty());
        EXPECT_EQ(pops.back().value("ac", ""), c.type);  // the position
        open->tapClick();
        settle(1);
        // The ball goes before the next pass makes its own, so that two do not share the screen.
        ball->removeFromSuperview();
    }
}

TEST_F(HomeActivityTest, ClosingShrinksTheCardIntoTheBallAndATapReopensIt) {
    ball->updateVisibility(true);
    const auto start = storedStart();
    settle(4);
    auto open = card();
    ASSERT_TRUE(open);
    open->closeClick();
    settle(1);
    EXPECT_FALSE(open->superview());
    // The ball's reference is weak, so this pointer would keep the card alive and card() would
    // still find it.
    open.reset();
    EXPECT_FALSE(card());
    EXPECT_EQ(ball->alpha(), 1);
    EXPECT_TRUE(ball->isUserInteractionEnabled());
    // Four seconds before the close and one after it make five: 1800 - 5 = 1795, which is 29:55.
    EXPECT_EQ(ball->timeLab()->text(), "29:55");
    EXPECT_EQ(closed, 1);
    const auto pops = events("c000_ad_unlock_pop");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].value("oj", ""), "4");
    EXPECT_EQ(pops[0].value("ac", ""), "2");

    ASSERT_TRUE(host->tap(*ball));
    EXPECT_EQ(RewardADManager::shared().activityShowType, "4");
    const auto balls = events("c000_ad_unlock_ball");
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0].value("ac", ""), "2");
    ASSERT_TRUE(card());
    // The reopened card takes over the running countdown instead of starting again at 30:00, and
    // the stored start below is unchanged.
    EXPECT_EQ(card()->timeViewBG->timeLab->text(), "29:55");
    EXPECT_EQ(storedStart(), start);

    // The rewarded-ads quick action's auto type makes the ball's type "3".
    RewardADManager::shared().setActivityAutoShowType("1");
    card()->tapClick();
    settle(1);
    ASSERT_TRUE(host->tap(*ball));
    EXPECT_EQ(RewardADManager::shared().activityShowType, "3");
}

// The notification and the event go out on each closeClick, while the card leaves and the ball
// returns once. The case keeps a pointer to the card so that its superview can be checked after
// the dismissal.
TEST_F(HomeActivityTest, ADoubleCloseTellsTwiceAndDismissesOnce) {
    ball->updateVisibility(true);
    settle(1);
    auto open = card();
    ASSERT_TRUE(open);
    open->closeClick();
    open->closeClick();
    settle(1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(events("c000_ad_unlock_pop").size(), 2u);
    EXPECT_FALSE(open->superview());
    EXPECT_EQ(ball->alpha(), 1);
}

TEST_F(HomeActivityTest, TheCountdownFollowsTheStoredStartAcrossTheBackground) {
    ball->updateVisibility(true);
    card()->tapClick();
    settle(1);
    // Ten minutes in the background: the timer does not run, the return counts them.
    time.clock().advanceBy(600);
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidBecomeActiveNotification);
    // One second from settle and 600 in the background are gone, which leaves 1199. Moving the
    // clock directly runs no timer, so the new value comes from the activation notification.
    EXPECT_EQ(ball->surplusTime, 1800 - 601);
    host->pump();
    ASSERT_TRUE(ball->superview());

    // Past the half hour the time reads zero and the ball is gone within a second of the activation.
    time.clock().advanceBy(1300);
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidBecomeActiveNotification);
    // By now 1901 seconds have passed since the start, so 1800 - 1901 would be -101; the remaining
    // time stops at zero.
    EXPECT_EQ(ball->surplusTime, 0);
    // The activation only updates the time. The ball is still in place here and leaves during the
    // next second of host time.
    EXPECT_TRUE(ball->superview());
    host->advance(1);
    EXPECT_FALSE(ball->superview());
    EXPECT_FALSE(ball->isCounting());
    // A later visit does not bring it back.
    ball->updateVisibility(true);
    EXPECT_FALSE(ball->isShowHomeView);
    EXPECT_FALSE(card());
}

// Each condition is restored before the next one is set, so one reason at a time blocks the visit.
// A refused visit stores no start, which lets the same ball serve all three.
TEST_F(HomeActivityTest, NothingOpensOrIsStoredWhileTheRewardedScreenIsUpOrOutsideThePolicy) {
    RewardADManager::shared().isShowing = true;
    ball->updateVisibility(true);
    EXPECT_FALSE(card());
    EXPECT_FALSE(storedStart());
    EXPECT_FALSE(ball->isCounting());
    RewardADManager::shared().isShowing = false;

    setCountry("BR");
    ball->updateVisibility(true);
    EXPECT_FALSE(card());
    EXPECT_FALSE(storedStart());

    setCountry("US");
    RewardADManager::shared().isCanShowHomeAdEnter = false;
    ball->updateVisibility(true);
    EXPECT_FALSE(card());
    EXPECT_FALSE(storedStart());
    EXPECT_TRUE(events("f000_ad_unlock_pop").empty());
}

// Minutes and seconds are padded to two digits, and minutes never roll over into hours: 125 is 2 *
// 60 + 5, giving 02:05, and 6000 / 60 gives 100:00.
TEST_F(HomeActivityTest, TimeTexts) {
    const struct {
        std::int64_t seconds;
        const char* ball;
        const char* card;
    } cases[] = {
        {1800, "30:00", "30:00"}, {599, "09:59", "09:59"}, {600, "10:00", "10:00"},
        {125, "02:05", "02:05"},  {61, "01:01", "01:01"},  {59, "00:59", "00:59"},
        {9, "00:09", "00:09"},    {0, "00:00", "00:00"},   {6000, "100:00", "100:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomeActivityTimeView::timeText(c.seconds), c.ball) << c.seconds;
        EXPECT_EQ(HomeVideoActivityView::countdownText(c.seconds), c.card) << c.seconds;
    }
}

TEST_F(HomeActivityTest, TheCardsRowsAndTheTopOfItsBodyFollowTheCountryAndTheScreen) {
    // A new VideoActivityHelp is built on each call, so the list reflects the country set at that
    // moment.
    const auto titles = [] {
        std::vector<std::string> out;
        for (const auto& row : VideoActivityHelp().dataList) {
            out.push_back(row.titleString.value_or(""));
        }
        return out;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"OldFaical_HomeVC_Title", "Activity_Title_cartoon",
                                                  "Activity_Title_camera", "Activity_Title_photo"}));
    setCountry("CN");
    EXPECT_EQ(titles(), (std::vector<std::string>{"OldFaical_HomeVC_Title", "Activity_Title_cartoon",
                                                  "Activity_Title_photo"}));
    // The third row is the photo row under CN but the camera row under US, so the same index
    // yields ActivityPoly or ActivityHand depending on the flag. An absent row falls back to
    // Unknow.
    EXPECT_EQ(VideoActivityCell::entryForRow(2, true).object, "3");
    EXPECT_EQ(VideoActivityCell::entryForRow(2, true).enter, RewardEnter::ActivityPoly);
    EXPECT_EQ(VideoActivityCell::entryForRow(2, false).enter, RewardEnter::ActivityHand);
    EXPECT_EQ(VideoActivityCell::entryForRow(0, false).object, "6");
    EXPECT_EQ(VideoActivityCell::entryForRow(std::nullopt, false).enter, RewardEnter::Unknow);
    EXPECT_DOUBLE_EQ(VideoActivityHelp::rowHeight(), 162);

    const struct {
        double height;
        bool china;
        double top;
    } cases[] = {
        {812, false, 107}, {896, false, 144}, {667, false, 87},
        {812, true, 247},  {896, true, 284},  {667, true, 117},
    };
    // The table's tops belong to a 414-wide layout and scale with the width: 107 becomes 375 / 414
    // * 107, about 96.92. The china flag adds 140 at heights 812 and 896, but only 30 at 667.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(HomeVideoActivityView::contentTop(375, c.height, c.china), 375.0 / 414 * c.top)
            << c.height << " " << c.china;
    }
}

class HomeActivityUnlockTest : public HomeActivityTest {
protected:
    // A tap, then the button's release animation, after which it sends its action.
    void press(ui::Button& button) {
        // A failed ASSERT in a helper returns from the helper only, so the calling case carries on
        // with its own checks.
        ASSERT_TRUE(host->tap(button));
        host->advance(0.5);
    }
    // Opens the card through an ordinary visit and searches the visible cells for a zero-based
    // row. Cells of another class are passed over, and a row that is not on screen gives null.
    std::shared_ptr<VideoActivityCell> openRow(int row) {
        ball->updateVisibility(true);
        settle(1);
        auto open = card();
        EXPECT_TRUE(open);
        for (const auto& cell : open->tableview->visibleCells()) {
            auto offer = std::dynamic_pointer_cast<VideoActivityCell>(cell);
            if (offer && offer->indexPath && offer->indexPath->row == row) {
                return offer;
            }
        }
        return nullptr;
    }
};

TEST_F(HomeActivityUnlockTest, AFullWatchCompletesTheButton) {
    auto row = openRow(1);
    ASSERT_TRUE(row);
    press(*row->unlockButton);
    // The ad screen is attached as a child controller of the screen, which makes the child count
    // show whether a tap started an ad.
    ASSERT_EQ(screen->childViewControllers().size(), 1u);
    const auto pops = events("c000_ad_unlock_pop");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].value("oj", ""), "1");
    // A second tap while the ad screen is attached does nothing.
    row->unlockClick();
    EXPECT_EQ(screen->childViewControllers().size(), 1u);

    settle();
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    // The ad stays up for five seconds before it is closed, and the button turns to completed only
    // after the close has been processed.
    settle(5);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle();
    EXPECT_EQ(row->unlockButton->type, ActivityButtonType::completed);
    EXPECT_EQ(ButtonExtension::localizableKey(*row->unlockButton), "Watch video");
    shown.reset();
}

TEST_F(HomeActivityUnlockTest, TheDailyCapShowsTheToastAndNoAd) {
    // The count is set to the limit itself, not above it: reaching the limit is already enough to
    // refuse.
    RewardADManager::shared().setWatchVDFullTimes(RewardADManager::rewardADShowNum());
    auto row = openRow(0);
    ASSERT_TRUE(row);
    press(*row->unlockButton);
    EXPECT_TRUE(screen->childViewControllers().empty());
    EXPECT_TRUE(events("c000_ad_unlock_pop").empty());
    bool toast = false;
    // The toast hangs on the window rather than on the screen. It is looked for right after press,
    // which has moved the clock by only half a second.
    for (const auto& view : host->window().subviews()) {
        if (auto shown = std::dynamic_pointer_cast<ui::ToastView>(view)) {
            toast = toast || shown->message() == "You've watched all of today's videos. Come back tomorrow!";
        }
    }
    EXPECT_TRUE(toast);
}

}  // namespace
