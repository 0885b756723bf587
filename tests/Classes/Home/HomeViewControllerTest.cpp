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

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeTopBannerCell.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "Classes/Question/QuestionListVC.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageCache.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using nlohmann::json;

class HomeViewControllerTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override {
        startStandIn();
        linkResources();
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        ConfigRewardedAdHelper::shared().isOpen = true;
        // The home's activity offer waits for the card tests; the rest see the plain home.
        RewardADManager::shared().isCanShowHomeAdEnter = false;
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        if (host) {
            host->window().setRootViewController(nullptr);
        }
        nav.reset();
        home.reset();
        host.reset();
        // The comment strips' delayed starts outlive their cells by a tenth of a second.
        time.advance(0.2);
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
            std::filesystem::create_directory_symlink(std::filesystem::path(resources) / entry,
                                                      bundle->path() / entry);
        }
        // The bundle lists its language folders when it is opened.
        foundation::Bundle::resetMainForTesting(bundle->path());
    }

    void open() {
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void waitForNetwork() {
        waitFor([&] { return home->isHadRequestByNet.has_value(); });
        host->pump();
    }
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
        const auto placeholder = ui::imageNamed("bannerHolder");
        const auto real = [&](const std::optional<gfx::Image>& image) {
            return image && placeholder && image->pixelWidth() != placeholder->pixelWidth();
        };
        waitFor([&] {
            host->pump();
            const auto shown = rows();
            if (shown.empty()) {
                return false;
            }
            for (const auto& row : shown) {
                if (!real(row->contentImgView()->image())) {
                    return false;
                }
            }
            for (const auto& cell : home->topHeader->banner()->collectionView()->visibleCells()) {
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

    waitForPictures();
    const auto shows = events("f000_home_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].value("et", ""), "1");
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "home"));
}

TEST_F(HomeViewControllerTest, TheSettingsButtonPushesSettingsOnlyOnceTheScreenIsUp) {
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
    EXPECT_EQ(taps.front().value("et", ""), "2");
    nav->popViewController(false);
    host->advance(1);
}

TEST_F(HomeViewControllerTest, ALaterLaunchSendsEnterTwoAndStoresTheLaunchDateFromTheCache) {
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
    open();
    waitForNetwork();
    home.reset();
    host->window().setRootViewController(nullptr);
    nav.reset();

    // The second screen starts from the cached copy: the date is stored two seconds later.
    open();
    EXPECT_TRUE(home->isLoadSuccess);
    EXPECT_FALSE(foundation::UserDefaults::standard().dateForKey(HomeViewController::kLastLaunchDateKey));
    host->advance(2);
    EXPECT_TRUE(foundation::UserDefaults::standard().dateForKey(HomeViewController::kLastLaunchDateKey));
    waitForNetwork();
    const auto shows = events("f000_home_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].value("et", ""), "2");
}

TEST_F(HomeViewControllerTest, ChinaDropsPalmReadingFromBothLists) {
    testsupport::setCountry("CN");
    open();
    waitForNetwork();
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
    empty.json = json{{"errorResult", {{"errorCode", "SUCCESS"}, {"errorMsg", ""}}},
                      {"data",
                       {{"112525", {{"childmodules", json::array()}}},
                        {"112585", {{"childmodules", {json{{"moduleName", "page"}, {"layout", 1}}}}}},
                        {"112589", {{"childmodules", json::array()}}}}}};
    empty.times = 1;
    standIn->script("/quillomart/rest/store/module/112525", empty);
    home->isHadRequestByNet.reset();
    home->refreshData();
    waitForNetwork();
    EXPECT_TRUE(home->failedView->isHidden());
    host->advance(HomeViewController::kShowFailedDelay);
    EXPECT_FALSE(home->failedView->isHidden());
    EXPECT_EQ(home->dataSource.size(), 8u);
    EXPECT_FALSE(home->tableView()->isHidden());
    host->advance(HomeViewController::kFailedAnimationDuration);
    EXPECT_EQ(home->tableViewTop().constant(), 66);
    EXPECT_DOUBLE_EQ(home->tableView()->frame().minY(), 66);

    // The retry loads again (the kept empty copy first, then the fixture's answer), which takes the
    // strip away and the table back up.
    home->refreshData();
    waitFor([&] { return home->isLoadSuccess; });
    host->pump();
    EXPECT_TRUE(home->failedView->isHidden());
    host->advance(HomeViewController::kFailedAnimationDuration);
    EXPECT_EQ(home->tableViewTop().constant(), 0);
    EXPECT_DOUBLE_EQ(home->tableView()->frame().minY(), 0);
}

TEST_F(HomeViewControllerTest, WithoutCacheOrNetworkThePlaceholderThenTheRetryStrip) {
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["hosts"]["overseas"]["storeModule"] =
            "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
    });
    linkResources();
    open();
    EXPECT_FALSE(home->loadingEmptyView()->isHidden());
    EXPECT_TRUE(home->tableView()->isHidden());
    waitForNetwork();
    EXPECT_FALSE(home->isLoadSuccess);
    host->advance(HomeViewController::kShowFailedDelay);
    EXPECT_FALSE(home->failedView->isHidden());
    EXPECT_FALSE(home->loadingEmptyView()->isHidden());
    EXPECT_TRUE(home->tableView()->isHidden());
    host->advance(HomeViewController::kFailedAnimationDuration);
}

TEST_F(HomeViewControllerTest, TheLaunchDateIsStoredOnceAtTheBottom) {
    open();
    waitForNetwork();
    const auto& table = home->tableView();
    const auto& defaults = foundation::UserDefaults::standard();
    table->setContentOffset({0, 200});
    EXPECT_FALSE(defaults.dateForKey(HomeViewController::kLastLaunchDateKey));
    EXPECT_DOUBLE_EQ(home->BGScrollView()->contentOffset().y, 200);
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_TRUE(home->isScrollToBottom);
    const auto stored = defaults.dateForKey(HomeViewController::kLastLaunchDateKey);
    ASSERT_TRUE(stored);
    time.clock().advanceBy(60);
    table->setContentOffset({0, 0});
    table->setContentOffset(table->maximumContentOffset());
    EXPECT_EQ(defaults.dateForKey(HomeViewController::kLastLaunchDateKey), stored);
}

TEST_F(HomeViewControllerTest, TheFirstEligibleVisitOpensTheVideoActivityCard) {
    RewardADManager::shared().isCanShowHomeAdEnter = true;
    open();
    waitForNetwork();
    const auto ball = home->activityTimeView();
    ASSERT_TRUE(ball);
    const auto card = std::dynamic_pointer_cast<HomeVideoActivityView>(ball->delegate.lock());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->superview(), home->view().get());
    waitForPictures();
    host->advance(1);  // the card slides up and the countdown ticks once
    EXPECT_EQ(card->timeViewBG->timeLab->text(), "29:59");
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "home_activity_card"));
    card->closeClick();
    host->advance(0.5);
    EXPECT_EQ(ball->alpha(), 1);
}

}  // namespace
