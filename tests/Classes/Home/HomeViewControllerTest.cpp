// The home screen as the root of a navigation stack in the headless host, against the stand-in of
// the maker's services: the fixture's banner pages, shortcut items and rows with their pictures,
// the country rule, the retry strip and the placeholder, the events and the stored dates, and the
// two golden images (the home, and the video-activity card over it).

#include "Classes/Home/HomeViewController.h"
#include "Classes/Setting/UI/ViewController/Setting.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Article/ArticleDataHelper.h"
#include "Classes/Article/ArticleDetailVC.h"
#include "Classes/Article/ArticleListVC.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Common/Grade/GradeConfigHelper.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeTopBannerCell.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "Classes/Question/QuestionListVC.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageCache.h"
#include "platform/ui/Toast.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using nlohmann::json;

// Runs the whole home screen against a scripted local server and checks lists, layout, events,
// stored dates, ads and rating prompts. Tests set switches, country and replies first, since the
// screen reads them while it opens; then open() shows it and waitForNetwork() holds until the
// answer is in. Time passes only when a test advances it, which makes delays and animations exact.
// The fixtures further down derive from this one and start the screen either ready loaded or with
// ads on.
class HomeViewControllerTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override {
        startStandIn();
        linkResources();
        // Fixed screen facts keep the layout numbers and the golden images independent of the
        // machine.
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        ConfigRewardedAdHelper::shared().isOpen = true;
        // The home's activity offer waits for the card tests; the rest see the plain home.
        RewardADManager::shared().isCanShowHomeAdEnter = false;
        // So do its ads: the cases of the home ads switch them on.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        // Guards a teardown in which no host was made.
        if (host) {
            host->window().setRootViewController(nullptr);
        }
        nav.reset();
        home.reset();
        host.reset();
        // The comment strips' delayed starts outlive their cells by a tenth of a second.
        time.advance(0.2);
        // The callback writes to this local flag, so the wait must not be left before it has run.
        // Pending picture writes have to be finished before the check that nothing is left over.
        bool flushed = false;
        ui::RemoteImageCache::shared().flushDisk([&] { flushed = true; });
        waitFor([&] { return flushed; });
        testsupport::expectNothingPending();
    }

    // The test bundle holds the information and settings files only; the screen's pictures,
    // animations and texts come from the app's own bundle beside them.
    void linkResources() {
        const char* resources = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(resources);
        for (const char* entry : {"images", "animations", "en.lproj"}) {
            // Creating a link that already exists throws, so this helper runs once for each bundle
            // folder. A test that replaces the bundle calls it again, before opening the screen.
            std::filesystem::create_directory_symlink(std::filesystem::path(resources) / entry,
                                                      bundle->path() / entry);
        }
        // The bundle lists its language folders when it is opened.
        foundation::Bundle::resetMainForTesting(bundle->path());
    }

    // Returns as soon as the screen is laid out, without waiting for the server, so a test can
    // still look at the placeholder or the cached rows.
    void open() {
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    // The optional is filled by an answer as well as by a failure, so this does not prove success.
    // It keeps its value afterwards: a test that loads again on the same screen must reset it
    // first, or the wait ends at once.
    void waitForNetwork() {
        waitFor([&] { return home->isHadRequestByNet.has_value(); });
        host->pump();
    }
    // Contains only the rows on screen, and skips cells of other types.
    [[nodiscard]] std::vector<std::shared_ptr<HomeCell>> rows() const {
        std::vector<std::shared_ptr<HomeCell>> out;
        for (const auto& cell : home->tableView()->visibleCells()) {
            if (auto row = std::dynamic_pointer_cast<HomeCell>(cell)) {
                out.push_back(row);
            }
        }
        return out;
    }
    // Every visible row and banner page shows its own picture, not the placeholder.
    void waitForPictures() {
        // Pictures are told from the placeholder by pixel width alone; one of the same width would
        // count as not yet loaded.
        const auto placeholder = ui::imageNamed("bannerHolder");
        const auto real = [&](const std::optional<gfx::Image>& image) {
            return image && placeholder && image->pixelWidth() != placeholder->pixelWidth();
        };
        waitFor([&] {
            host->pump();
            const auto shown = rows();
            // An empty table would otherwise pass as having all its pictures.
            if (shown.empty()) {
                return false;
            }
            for (const auto& row : shown) {
                if (!real(row->contentImgView()->image())) {
                    return false;
                }
            }
            for (const auto& cell : home->topHeader->banner()->collectionView()->visibleCells()) {
                // Only banner page cells are checked; a cell of another type does not hold up the
                // wait.
                if (auto page = std::dynamic_pointer_cast<HomeTopBannerCell>(cell);
                    page && !real(page->bgImageView()->image())) {
                    return false;
                }
            }
            return true;
        });
    }
    static std::vector<json> events(const std::string& code) {
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType("AT104Model");
        // Sorted by record id, because tests pick events by position, such as the second show
        // event.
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
    // The palm-reading item is the one of type Hand.
    static bool hasPalm(const std::vector<HomeItemModel>& items) {
        return std::any_of(items.begin(), items.end(),
                           [](const HomeItemModel& i) { return i.type == HomeItemType::Hand; });
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(HomeViewControllerTest, ShowsTheFixturesBannerShortcutsAndRowsWithTheirPictures) {
    open();
    // The ad manager keeps the home weakly, so it must be locked to be compared.
    EXPECT_EQ(AdManager::shared().homeVC.lock(), home);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(home->paddingConstraint().constant(), 44);

    waitForNetwork();
    EXPECT_TRUE(home->isLoadSuccess);
    EXPECT_TRUE(home->loadingEmptyView()->isHidden());
    EXPECT_FALSE(home->tableView()->isHidden());
    EXPECT_FALSE(home->bgImage()->isHidden());
    EXPECT_EQ(home->dataSource.size(), 8u);
    EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), 8);
    // The banner wraps its list with two copies: four pages become six positions, while the dots
    // still number four.
    EXPECT_EQ(home->topHeader->banner()->dataSource().size(), home->bannerDataSource.size() + 2);
    EXPECT_EQ(home->topHeader->banner()->pageControl()->dotArray().size(), 4u);

    const auto& items = home->topHeader->itemsCollectionView();
    ASSERT_EQ(items->numberOfItemsInSection(0), 4);
    for (int i = 0; i < 4; ++i) {
        const auto cell =
            std::dynamic_pointer_cast<ShortCutItemCell>(items->cellForItem(ui::IndexPath::forItem(i, 0)));
        ASSERT_TRUE(cell) << i;
        EXPECT_TRUE(cell->aniView()->animation()) << i;
        EXPECT_TRUE(cell->aniView()->isAnimationPlaying()) << i;
    }

    // Has to come before the golden image, which would otherwise catch placeholders.
    waitForPictures();
    const auto shows = events("f000_home_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].value("et", ""), "1");
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "home"));
}

TEST_F(HomeViewControllerTest, TheSettingsButtonPushesSettingsOnlyOnceTheScreenIsUp) {
    // Built without open(), so the navigation stack exists while the screen has not yet appeared
    // in a window.
    home = ui::make<HomeViewController>();
    nav = ui::make<ui::NavigationController>(home);
    ui::Button sender;
    // Not yet on screen: nothing opens.
    home->settingBtnClick(sender);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    host->window().setRootViewController(nav);
    host->window().makeKeyAndVisible();
    host->pump();
    home->settingBtnClick(sender);
    host->advance(0.5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Setting>(nav->topViewController()));
    nav->popViewController(false);
    host->pump();
}

TEST_F(HomeViewControllerTest, TheSecondShortcutPushesTheQuizList) {
    home = ui::make<HomeViewController>();
    nav = ui::make<ui::NavigationController>(home);
    host->window().setRootViewController(nav);
    host->window().makeKeyAndVisible();
    host->pump();
    home->shortCutItemDidClick(1);
    host->advance(0.5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QuestionListVC>(nav->topViewController()));
    const auto taps = events("c000_home_tab");
    ASSERT_EQ(taps.size(), 1u);
    // The event's value is not the shortcut's index: index 1 sends "2", while index 3 sends "3".
    EXPECT_EQ(taps.front().value("et", ""), "2");
    nav->popViewController(false);
    host->advance(1);
}

TEST_F(HomeViewControllerTest, ALaterLaunchSendsEnterTwoAndStoresTheLaunchDateFromTheCache) {
    // Set before the first opening, so that the screen no longer counts this as a first launch.
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
    open();
    // The first visit must get its answer, because that answer is the cached copy the second visit
    // starts from.
    waitForNetwork();
    home.reset();
    host->window().setRootViewController(nullptr);
    nav.reset();

    // The second screen starts from the cached copy: the date is stored two seconds later.
    open();
    // Nothing has waited for the server yet, so a success here can only come from the cache.
    EXPECT_TRUE(home->isLoadSuccess);
    EXPECT_FALSE(foundation::UserDefaults::standard().dateForKey(HomeViewController::kLastLaunchDateKey));
    host->advance(2);
    EXPECT_TRUE(foundation::UserDefaults::standard().dateForKey(HomeViewController::kLastLaunchDateKey));
    waitForNetwork();
    const auto shows = events("f000_home_show");
    ASSERT_EQ(shows.size(), 2u);
    // A first launch sends "1" in the same place.
    EXPECT_EQ(shows[1].value("et", ""), "2");
}

TEST_F(HomeViewControllerTest, ChinaDropsPalmReadingFromBothLists) {
    // Must be set before the screen opens, because the lists are filtered as they load.
    testsupport::setCountry("CN");
    open();
    waitForNetwork();
    // One item goes from each list: eight rows become seven, and four banner pages become three.
    EXPECT_EQ(home->dataSource.size(), 7u);
    EXPECT_FALSE(hasPalm(home->dataSource));
    EXPECT_FALSE(hasPalm(home->bannerDataSource));
    EXPECT_EQ(home->bannerDataSource.size(), 3u);
}

TEST_F(HomeViewControllerTest, AnAnswerWithoutRowsShowsTheRetryStripAndKeepsTheOldRows) {
    open();
    waitForNetwork();
    ASSERT_EQ(home->dataSource.size(), 8u);
    services::ScriptedReply empty;
    // The reply reports success and even carries a page; it is the missing rows that bring up the
    // strip.
    empty.json = json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}},
                      {"data",
                       {{"112525", {{"childmodules", json::array()}}},
                        {"112585", {{"childmodules", {json{{"moduleName", "page"}, {"layout", 1}}}}}},
                        {"112589", {{"childmodules", json::array()}}}}}};
    // Used up by one request, so the retry further down gets the fixture's normal answer.
    empty.times = 1;
    standIn->script("/quillomart/rest/store/module/112525", empty);
    // Still holds the result of the first load; without the reset the next wait would return
    // before the new answer.
    home->isHadRequestByNet.reset();
    home->refreshData();
    waitForNetwork();
    // The strip does not appear with the answer but after its own delay, and only then does the
    // table slide down.
    EXPECT_TRUE(home->failedView->isHidden());
    host->advance(HomeViewController::kShowFailedDelay);
    EXPECT_FALSE(home->failedView->isHidden());
    EXPECT_EQ(home->dataSource.size(), 8u);
    EXPECT_FALSE(home->tableView()->isHidden());
    host->advance(HomeViewController::kFailedAnimationDuration);
    // The constraint gives the target and the frame gives what the layout made of it; both must
    // agree once the animation has ended.
    EXPECT_EQ(home->tableViewTop().constant(), 66);
    EXPECT_DOUBLE_EQ(home->tableView()->frame().minY(), 66);

    // The retry loads again (the kept empty copy first, then the fixture's answer), which takes the
    // strip away and the table back up.
    home->refreshData();
    // Waits for success and not for a network answer, because isHadRequestByNet is already set
    // from the empty reply.
    waitFor([&] { return home->isLoadSuccess; });
    host->pump();
    EXPECT_TRUE(home->failedView->isHidden());
    host->advance(HomeViewController::kFailedAnimationDuration);
    EXPECT_EQ(home->tableViewTop().constant(), 0);
    EXPECT_DOUBLE_EQ(home->tableView()->frame().minY(), 0);
}

TEST_F(HomeViewControllerTest, WithoutCacheOrNetworkThePlaceholderThenTheRetryStrip) {
    // Nothing listens on this port, so the request fails to connect and gives no empty or bad
    // answer.
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["hosts"]["overseas"]["storeModule"] =
            "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
    });
    // The bundle was replaced, so the pictures and texts have to be linked in again before
    // opening.
    linkResources();
    open();
    EXPECT_FALSE(home->loadingEmptyView()->isHidden());
    EXPECT_TRUE(home->tableView()->isHidden());
    waitForNetwork();
    EXPECT_FALSE(home->isLoadSuccess);
    host->advance(HomeViewController::kShowFailedDelay);
    EXPECT_FALSE(home->failedView->isHidden());
    // With no rows to keep, the strip comes up beside the placeholder and the table stays hidden,
    // unlike after an empty answer over loaded rows.
    EXPECT_FALSE(home->loadingEmptyView()->isHidden());
    EXPECT_TRUE(home->tableView()->isHidden());
    // Runs the strip's animation to its end, so teardown finds nothing pending.
    host->advance(HomeViewController::kFailedAnimationDuration);
}

TEST_F(HomeViewControllerTest, TheLaunchDateIsStoredOnceAtTheBottom) {
    open();
    waitForNetwork();
    const auto& table = home->tableView();
    const auto& defaults = foundation::UserDefaults::standard();
    table->setContentOffset({0, 200});
    EXPECT_FALSE(defaults.dateForKey(HomeViewController::kLastLaunchDateKey));
    // The background scroll view follows the table's offset.
    EXPECT_DOUBLE_EQ(home->BGScrollView()->contentOffset().y, 200);
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_TRUE(home->isScrollToBottom);
    const auto stored = defaults.dateForKey(HomeViewController::kLastLaunchDateKey);
    ASSERT_TRUE(stored);
    // A minute later a second write would store a different date, so the equality below proves
    // that none took place.
    time.clock().advanceBy(60);
    // Leaving the bottom and coming back makes this a second arrival, not a repeat of the same
    // offset.
    table->setContentOffset({0, 0});
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_EQ(defaults.dateForKey(HomeViewController::kLastLaunchDateKey), stored);
}

TEST_F(HomeViewControllerTest, TheFirstEligibleVisitOpensTheVideoActivityCard) {
    // SetUp switched the offer off, so it goes back on before the screen opens and decides about
    // the card.
    RewardADManager::shared().isCanShowHomeAdEnter = true;
    open();
    waitForNetwork();
    const auto ball = home->activityTimeView();
    ASSERT_TRUE(ball);
    // The card is the floating ball's delegate, held weakly, and is reached through it.
    const auto card = std::dynamic_pointer_cast<HomeVideoActivityView>(ball->delegate.lock());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->superview(), home->view().get());
    waitForPictures();
    host->advance(1);  // the card slides up and the countdown ticks once
    // Thirty minutes less one tick.
    EXPECT_EQ(card->timeViewBG->timeLab->text(), "29:59");
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "home_activity_card"));
    card->closeClick();
    host->advance(0.5);
    // With the card closed, the ball is fully visible in its place.
    EXPECT_EQ(ball->alpha(), 1);
}

}  // namespace

// ---- opening the articles from home, and the rating timer around it

namespace {

// Starts each test with the home loaded and its rating timer running, which opening a row or a
// feature is expected to stop.
class HomeEntriesTest : public HomeViewControllerTest {
protected:
    void SetUp() override {
        HomeViewControllerTest::SetUp();
        // Comes before open(), because the timer is started as the screen comes up and depends on
        // this switch.
        GradeConfigHelper::shared().gradeHomeSwitch = true;
        open();
        waitForNetwork();
        host->advance(1);
    }
    // Runs until the article fetch answered and the main queue delivered it.
    void settleFetch() {
        // The loading indicator's removal is the sign that the fetch has ended. It must already be
        // on screen when this is called, or the wait is over at once.
        waitFor([&] {
            host->pump();
            return !LoadingIndicator::shared()->superview();
        });
        host->advance(1);
    }
    // Counts through the whole stack, so a second detail pushed by the same tap shows up as 2.
    [[nodiscard]] std::size_t detailsPushed() const {
        return static_cast<std::size_t>(std::count_if(
            nav->viewControllers().begin(), nav->viewControllers().end(),
            [](const auto& c) { return std::dynamic_pointer_cast<ArticleDetailVC>(c) != nullptr; }));
    }
    static HomeItemModel article(std::int64_t id) {
        HomeItemModel item;
        item.type = HomeItemType::Article;
        item.id = id;
        return item;
    }
    // A field missing from the event reads as empty text.
    static std::vector<std::pair<std::string, std::string>> enterAndTab(const std::string& code) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& record : events(code)) {
            out.emplace_back(record.value("et", ""), record.value("tb", ""));
        }
        return out;
    }
};

TEST_F(HomeEntriesTest, TheFourthShortcutPushesTheArticleList) {
    EXPECT_TRUE(home->timer);
    home->shortCutItemDidClick(3);
    host->advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ArticleListVC>(nav->topViewController()));
    EXPECT_EQ(enterAndTab("c000_home_tab"), (std::vector<std::pair<std::string, std::string>>{{"3", ""}}));
    EXPECT_FALSE(home->timer) << "a feature opened";
    // Items 0 to 2 (the AI centre, quizzes, brain teasers) have their own tests.
    for (int inert : {4}) {
        nav->popToRootViewController(false);
        home->shortCutItemDidClick(inert);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << inert;
    }
}

TEST_F(HomeEntriesTest, AnArticleRowOrBannerPagePushesOneDetailPerTapEvenWhenCached) {
    home->dataSource[1] = article(501);
    // Goes into the screen's own list and not into the banner view; openBannerItem looks its index
    // up there.
    home->bannerDataSource.push_back(article(502));
    const int bannerPage = static_cast<int>(home->bannerDataSource.size()) - 1;
    struct Tap {
        const char* name;
        std::function<void()> tap;
        std::string enter;
    };
    // The row is tapped twice with the same id: the second time the article is cached, yet the
    // indicator, the push and the event must all be the same as before.
    const std::vector<Tap> taps = {
        {"row", [&] { home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(1, 0)); }, "2"},
        {"row again, now cached",
         [&] { home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(1, 0)); }, "2"},
        {"banner page", [&] { home->openBannerItem(bannerPage); }, "1"},
    };
    for (const auto& t : taps) {
        // Takes away the last detail, so the count of one belongs to this tap.
        nav->popToRootViewController(false);
        host->advance(1);
        t.tap();
        EXPECT_EQ(LoadingIndicator::shared()->superview(), home->view().get()) << t.name;
        settleFetch();
        EXPECT_EQ(detailsPushed(), 1u) << t.name;
        const auto detail = std::dynamic_pointer_cast<ArticleDetailVC>(nav->topViewController());
        ASSERT_TRUE(detail) << t.name;
        EXPECT_EQ(detail->enter, t.enter) << t.name;
        EXPECT_FALSE(ui::Toast::activeToast(*home->view())) << t.name << ": no toast after a push";
    }
    // A row logs the bare id, while a banner page puts "article_ID_" in front of it.
    EXPECT_EQ(enterAndTab("c000_article_cli"), (std::vector<std::pair<std::string, std::string>>{
                                                   {"2", "501"}, {"2", "501"}, {"1", "article_ID_502"}}));
}

TEST_F(HomeEntriesTest, AFailedArticleShowsTheToastAndRestartsTheRatingTimer) {
    services::ScriptedReply serverError;
    serverError.status = 500;
    serverError.rawBody = "oops";
    standIn->script(ArticleDataHelper::kFetchPath, serverError);
    home->dataSource[1] = article(501);
    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(1, 0));
    // The tap stops the timer at once, before the outcome of the fetch is known.
    EXPECT_FALSE(home->timer);
    settleFetch();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    const auto toast = ui::Toast::activeToast(*home->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), localizedString("LoadingFailed_Tips"));
    // No screen was opened and the user is still on the home, so the timer runs again.
    EXPECT_TRUE(home->timer) << "restarted";
    // The toast survived the second inside settleFetch and is gone three seconds later.
    host->advance(3);
    EXPECT_FALSE(ui::Toast::activeToast(*home->view()));
}

TEST_F(HomeEntriesTest, BannerIndexesOutsideThePagesAndDefaultRowsOpenNothing) {
    const int count = static_cast<int>(home->bannerDataSource.size());
    // These are the indexes the banner reports for a tap on one of its end copies, so they do
    // occur in use.
    for (int index : {-1, count}) {
        home->openBannerItem(index);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << index;
        EXPECT_FALSE(LoadingIndicator::shared()->superview()) << index;
    }
    // The test depends on the fixture holding a default item in this place, so that is asserted
    // first.
    ASSERT_EQ(home->dataSource[5].type, HomeItemType::Default);
    ASSERT_TRUE(home->timer);
    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(5, 0));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(home->timer) << "the rating timer stops after a row tap";
    EXPECT_TRUE(events("c000_article_cli").empty());
}

}  // namespace

// ---- the home ads

namespace {

// Opens the home with its ads on and lets each test say when, because an ad must sometimes be
// cached before the screen appears.
class HomeAdsTest : public HomeEntriesTest {
protected:
    void SetUp() override {
        // Calls the grandparent's SetUp on purpose: the parent's would open the home before the ad
        // settings below are in place.
        HomeViewControllerTest::SetUp();
        useBundle([](json&, json& settings) { settings["ads"]["planStyle"] = 0; });
        linkResources();
        testsupport::setCountry("US");
        ConfigAdHelper::shared().isSwitch = true;
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
    }
    // Order matters: the clock releases timed work, the idle wait finishes what that queued, and
    // the pump shows the result on screen.
    void settle(double seconds = 1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    static bool ready(ADType type) {
        // A slot that was never requested may have no helper yet, which counts as not ready.
        const auto& proxy = IntersAdHelper::shared().intersAdRequest(type).intersAdHelper;
        return proxy && proxy->isAdLoaded();
    }
    // Closes the full-screen ad on screen once its countdown allows.
    void closeAd() {
        const auto ad = sdk::presentedFullScreenAd();
        ASSERT_TRUE(ad);
        // The close button works only after the countdown, so the time has to pass before the tap.
        settle(5);
        ASSERT_TRUE(host->tap(*ad->closeButton()));
        settle();
    }
};

TEST_F(HomeAdsTest, ARowTapWaitsBehindTheReadyHomeInterstitialAndOpensOnceItCloses) {
    open();
    waitForNetwork();
    settle();
    ASSERT_TRUE(ready(ADType::HomePage)) << "preloaded on appearing";
    ASSERT_TRUE(home->bannerV) << "the home banner sits above the list";
    home->dataSource[1] = article(501);

    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(1, 0));
    // The tap is kept as the action to continue with, and the screen listens for the ad's close;
    // both are in place before any time passes.
    EXPECT_TRUE(home->intersAdCloseContinueInfo);
    EXPECT_TRUE(home->isObservingInterstitial());
    settle();
    EXPECT_TRUE(sdk::presentedFullScreenAd());
    // The ad lies over the home without entering the navigation stack, so a size of one means the
    // article has not opened.
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "held back";
    EXPECT_TRUE(home->bannerV) << "a presented ad keeps the banner";

    closeAd();
    EXPECT_FALSE(home->intersAdCloseContinueInfo);
    EXPECT_FALSE(home->isObservingInterstitial());
    EXPECT_FALSE(home->bannerV) << "removed on the close";
    // The article's fetch begins only after the close, so its wait comes here and not after the
    // tap.
    settleFetch();
    EXPECT_EQ(detailsPushed(), 1u) << "the row opened after the ad";
    // One event for one tap, although the row was handled once before the ad and continued after
    // it.
    EXPECT_EQ(enterAndTab("c000_article_cli").size(), 1u);

    // A close without a held tap only logs.
    home->intersAdClose();
    settle();
    EXPECT_EQ(detailsPushed(), 1u);
}

TEST_F(HomeAdsTest, NoHomePreloadWhileAnotherInterstitialIsCached) {
    // Loaded before the home opens, so the screen finds an interstitial already cached when it
    // decides about its own.
    ASSERT_TRUE(AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature));
    settle();
    ASSERT_TRUE(ready(ADType::Feature));
    open();
    waitForNetwork();
    settle();
    EXPECT_FALSE(ready(ADType::HomePage));
    // Together with the check above, this shows that no request was started, not just that none
    // has finished.
    EXPECT_FALSE(IntersAdHelper::shared().intersAdRequest(ADType::HomePage).isRequesting);
    EXPECT_TRUE(sdk::presentedFullScreenAd()) << "the feature interstitial shows on appearing";
    closeAd();
}

TEST_F(HomeAdsTest, TheBannerGoesOnAPushStaysUnderAPresentedScreenAndItsCloseRemovesIt) {
    open();
    waitForNetwork();
    settle();
    ASSERT_TRUE(home->bannerV);
    // The banner view exists before it is visible, and the table's top is to be read only once it
    // shows.
    waitFor([&] {
        host->pump();
        return home->bannerV && !home->bannerV->isHidden();
    });
    settle(1);
    EXPECT_EQ(home->tableViewTop().constant(), HomeViewController::kTableTopWithBanner);
    EXPECT_EQ(home->bannerV->superview(), home->container().get());

    nav->topViewController()->presentViewController(ui::make<ui::ViewController>(), false);
    settle();
    EXPECT_TRUE(home->bannerV) << "kept under a presented screen";
    // The presented screen has to go before the push, so that the two cases stay separate.
    home->dismissViewController(false);
    settle();

    nav->pushViewController(ui::make<ui::ViewController>(), false);
    settle();
    EXPECT_FALSE(home->bannerV) << "removed on a push";
    nav->popViewController(false);
    settle();
    ASSERT_TRUE(home->bannerV) << "back on the next appearance";

    home->removeBanner();
    EXPECT_FALSE(home->bannerV);
    // The shared manager must let go of the view too, not only the home.
    EXPECT_FALSE(BannerAdsManager::shared().currentShowBannerView);
}

TEST_F(HomeAdsTest, TheActivityCardsCloseShowsTheFirstInterstitialItDeferred) {
    struct Case {
        const char* name;
        bool first;
        bool feature;
        ADType shown;
    };
    // The first row sets both flags and must show the first-start ad. The second sets only the
    // feature flag and uses the interstitial left over in the cache.
    const std::vector<Case> cases = {
        {"first start before feature", true, true, ADType::FristStart},
        {"feature", false, true, ADType::Feature},
    };
    open();
    waitForNetwork();
    settle();
    // Both cached: the first-start one goes first, the feature one stays for the next close.
    ASSERT_TRUE(AdManager::shared().requestIntersAdIfAllowed(ADType::FristStart, ADEnterType::FristStart));
    ASSERT_TRUE(AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature));
    settle();
    for (const auto& c : cases) {
        home->activityCloseShowFirst = c.first;
        home->activityCloseShowFeature = c.feature;
        // Posts the card's close notification directly, so no card has to be on screen.
        foundation::NotificationCenter::defaultCenter().post(HomeVideoActivityView::kCloseNotification);
        settle();
        EXPECT_TRUE(sdk::presentedFullScreenAd()) << c.name;
        // The presented ad does not tell which slot it came from; the mask view on this slot's
        // helper does.
        const auto& proxy = IntersAdHelper::shared().intersAdRequest(c.shown).intersAdHelper;
        ASSERT_TRUE(proxy->maskView) << c.name;
        EXPECT_EQ(proxy->maskView->superview(), home->view().get()) << c.name << ": this slot's ad";
        closeAd();
        // The cool-down after an interstitial.
        settle(ConfigAdHelper::shared().cooltimer + 1);
    }
    // One event for each close, so two here.
    EXPECT_EQ(events("f000_ad_unlock_ball").size(), cases.size());
}

}  // namespace

// ---- the home's rating moments

namespace {

class HomeRatingTest : public HomeViewControllerTest {
protected:
    // Opens the home screen, reads the rating tab after the launch prompt's half second and after
    // the timer's ten seconds, and closes it again.
    std::pair<std::string, std::string> tabsOfAVisit(bool homeSwitch) {
        // Shared by all visits; emptied so that an empty reading means nothing asked during this
        // one.
        GradeUtil::shared().tab.clear();
        GradeConfigHelper::shared().gradeHomeSwitch = homeSwitch;
        open();
        host->advance(0.5);
        const std::string first = GradeUtil::shared().tab;
        // The timer exists exactly when the switch was on at opening.
        EXPECT_EQ(home->timer != nullptr, homeSwitch);
        // Together with the half second above this makes 10.5 s, past the timer's ten.
        host->advance(10);
        const std::string later = GradeUtil::shared().tab;
        EXPECT_FALSE(home->timer) << "one shot";
        // The screen is taken down here and not only in teardown, because a test may make a second
        // visit.
        host->window().setRootViewController(nullptr);
        nav.reset();
        home.reset();
        host->advance(1);
        return {first, later};
    }
};

TEST_F(HomeRatingTest, OnAFirstLaunchOnlyTheSwitchedOnTimerAsks) {
    EXPECT_EQ(tabsOfAVisit(false), (std::pair<std::string, std::string>{"", ""}));
    // "6" is the value left by the timer and "5" the one left by the prompt after loading.
    EXPECT_EQ(tabsOfAVisit(true), (std::pair<std::string, std::string>{"", "6"}));
}

TEST_F(HomeRatingTest, FromTheSecondLaunchOnTheHomeAsksHalfASecondAfterLoading) {
    // Anything but a first launch allows the prompt after loading, so the key is set before the
    // visit.
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
    // The switch is off, so no timer writes over the value and the later reading is still "5".
    EXPECT_EQ(tabsOfAVisit(false), (std::pair<std::string, std::string>{"5", "5"}));
}

}  // namespace
