// The home's ways into the AI centre and its quizzes, against the stand-in: the first shortcut item,
// a quiz row and a quiz banner page through the introduction (the cached detail under the 30-minute
// rule), the face-ageing entry kept from the AI list, and the rows' popularity figures.

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>

#include "Classes/AICenter/AICenterViewController.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/OldFacial/OldFacialHelper.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Question/HeatRateTool.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionIntroduceView.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageCache.h"
#include "platform/ui/Window.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using nlohmann::json;

// Gives the file a modification time `seconds` before the app's clock.
void setAge(const std::string& path, double seconds) {
    // The age is counted from the app's clock, not the system's, because tests move that clock.
    const double when = foundation::nowSeconds() - seconds;
    timespec times[2];
    // Whole seconds go to tv_sec and the rest to tv_nsec, so the age is not rounded to a full
    // second. Access and modification time get the same value.
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
    times[0].tv_nsec = times[1].tv_nsec =
        static_cast<long>((when - static_cast<double>(times[0].tv_sec)) * 1e9);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class HomeAICenterEntryTest : public analyticstest::AnalyticsTest {
protected:
    // The number of requests to this path tells whether a quiz detail came from the network or
    // from the cached file.
    static constexpr const char* kQuizFetch = "/api/v1/quiz/fetch";

    void SetUp() override {
        startStandIn();
        const char* resources = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(resources);
        // The test's own bundle gets links to the real resource folders. The links are made before
        // the bundle is installed as the main one, so views built later find their images and
        // texts.
        for (const char* entry : {"images", "animations", "en.lproj"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(resources) / entry,
                                                      bundle->path() / entry);
        }
        foundation::Bundle::resetMainForTesting(bundle->path());
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        testsupport::setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        RewardADManager::shared().isCanShowHomeAdEnter = false;
        // The home's ads would hold a tap for their interstitial; these cases are the entries'.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        host->pump();
        // Two separate loads have to end first: the home's own request and the AI list that
        // supplies the ageing entry. The tests read the results of both right away.
        waitFor(
            [&] { return home->isHadRequestByNet.has_value() && OldFacialParamHelper::shared().oldModel(); });
        settle(1);
    }
    void TearDown() override {
        // Walks a copy of the list, since removing a view changes the window's subviews. The
        // navigation view stays for now; anything else, such as an open introduction, lies
        // directly on the window and would not go away with a pop.
        for (auto view : std::vector(host->window().subviews())) {
            if (view.get() != nav->view().get()) {
                view->removeFromSuperview();
            }
        }
        nav->popToRootViewController(false);
        settle(1);
        // The window lets go of the root before the controllers are released, and the host that
        // owns the window goes last.
        host->window().setRootViewController(nullptr);
        nav.reset();
        home.reset();
        host.reset();
        time.advance(0.2);
        bool flushed = false;
        // The image cache writes to disk in the background and reports by callback. Waiting for it
        // keeps that work from counting as pending at the end.
        ui::RemoteImageCache::shared().flushDisk([&] { flushed = true; });
        waitFor([&] { return flushed; });
        QuestionDataManager::shared()->reset();
        testsupport::expectNothingPending();
    }

    // Moves the host's time, runs the work this released, then pumps once more so that changes
    // made by that work reach the views.
    void settle(double seconds = 0.5) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // The introduction is added to the window itself, not pushed on the navigation stack, so it is
    // looked for among the window's subviews. Null means none is showing.
    [[nodiscard]] std::shared_ptr<QuestionIntroduceView> introduction() const {
        for (const auto& view : host->window().subviews()) {
            if (auto shown = std::dynamic_pointer_cast<QuestionIntroduceView>(view)) {
                return shown;
            }
        }
        return nullptr;
    }
    // Events are stored by queued work, so the queues are emptied before the store is read. The
    // result holds all events of this code since the test began, not just the latest.
    [[nodiscard]] std::vector<analyticstest::EventFields> events(const std::string& operateCode) const {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> fields;
        for (const auto& record : storedEvents(operateCode)) {
            fields.push_back(analyticstest::fieldsOf(record));
        }
        return fields;
    }
    // Gives items.size() when no item has the type, so compare the result with the size before
    // using it as an index.
    [[nodiscard]] std::size_t indexOf(const std::vector<HomeItemModel>& items, HomeItemType type) const {
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.type == type; });
        return static_cast<std::size_t>(found - items.begin());
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(HomeAICenterEntryTest, TheFirstShortcutOpensTheAICentreWithTheHomesLists) {
    ASSERT_FALSE(home->babySimilarModules->babySimilarDataSource.empty());
    home->shortCutItemDidClick(0);
    settle(1);
    auto centre = std::dynamic_pointer_cast<AICenterViewController>(nav->topViewController());
    ASSERT_TRUE(centre);
    // The list handed over by the home is there at once, while the centre's own list is still
    // loading.
    EXPECT_EQ(centre->aiBabySimilarDatas, home->babySimilarModules->babySimilarDataSource);
    const auto tabs = events("c000_home_tab");
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].enter, "1");
    // The screen's own list arrives from the stand-in.
    waitFor([&] {
        host->advance(0.05);
        return !centre->dataSource.empty();
    });
}

TEST_F(HomeAICenterEntryTest, TheAIListsLastFaceAgeingEntryIsKeptForTheAgeingRequest) {
    // From the stand-in's list.
    const auto loaded = OldFacialParamHelper::shared().oldModel();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->moduleId, "115704");
    EXPECT_EQ(loaded->extraParam, (json{{"async", 0}, {"style", "natural"}}));

    AIItemModel first;
    first.type = AIType::OldFacial;
    first.moduleId = "1";
    AIItemModel last = first;
    last.moduleId = "2";
    // An entry of another type at the end of the list must not be taken: the last ageing entry is
    // the one with id 2.
    AIItemModel palm;
    palm.type = AIType::Palm;
    home->onAIDataLoaded({first, last, palm}, false);
    EXPECT_EQ(OldFacialParamHelper::shared().oldModel()->moduleId, "2");
    // A list without one keeps the entry known, and a failed list leaves the home's own rows alone.
    home->onAIDataLoaded({palm}, false);
    EXPECT_EQ(OldFacialParamHelper::shared().oldModel()->moduleId, "2");
    home->onAIDataFailed("没有缓存数据", 0, true);
    home->onAIDataFailed("", -99, false);
    settle(1);
    // Neither failure call may put the failure view over rows that are already showing.
    EXPECT_FALSE(home->tableView()->isHidden());
    EXPECT_TRUE(home->failedView->isHidden());
}

TEST_F(HomeAICenterEntryTest, AQuizRowAndABannerPageOpenTheQuizThroughItsIntroduction) {
    // The same quiz type is looked up in two lists, since a row and a banner page are opened by
    // different calls with different indexes.
    const std::size_t row = indexOf(home->dataSource, HomeItemType::Question);
    const std::size_t page = indexOf(home->bannerDataSource, HomeItemType::Question);
    ASSERT_LT(row, home->dataSource.size());
    ASSERT_LT(page, home->bannerDataSource.size());
    const HomeItemModel item = home->dataSource[row];
    ASSERT_EQ(item.id, 101);
    const std::string cache = QuestionDetailDataHelper::cachePath("101");

    struct Case {
        const char* name;
        bool banner;
        std::optional<double> cacheAge;  // none: no cached detail
        bool fetches;
        double delay;
        const char* enter;
        const char* tab;
    };
    // The limit is 30 * 60 = 1800 s: a detail 1799 s old is used, one of exactly 1800 s is fetched
    // again. The order matters. The first case leaves the cached file that the later ones give an
    // age, and the banner stands last because its home tab event would still be the latest one in
    // a row case after it.
    const Case cases[] = {
        {"row, nothing cached", false, std::nullopt, true, 0.2, "2", "101"},
        {"row, cached 1799 s ago", false, 1799, false, 0.2, "2", "101"},
        {"row, cached 1800 s ago", false, 1800, true, 0.2, "2", "101"},
        {"banner page", true, 10, false, 0, "1", "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.cacheAge) {
            std::filesystem::remove(cache);
        } else {
            ASSERT_TRUE(std::filesystem::exists(cache));
            setAge(cache, *c.cacheAge);
        }
        // Drops the requests of loading and of earlier cases, so the count below belongs to this
        // tap alone.
        standIn->clearExchanges();
        // Stored events add up over the cases, so the number before the tap is needed to see that
        // exactly one was added.
        const auto taps = events("c000_test_cli").size();
        if (c.banner) {
            home->openBannerItem(static_cast<int>(page));
        } else {
            home->didSelectRowAt(*home->tableView(), {0, static_cast<int>(row)});
        }
        // The indicator has to be up as soon as the tap returns, even when the detail comes from
        // the cache.
        EXPECT_TRUE(LoadingIndicator::shared()->superview());
        // The detail arrives on the main queue; a row's introduction follows 0.2 s later.
        waitFor([&] {
            testsupport::runUntilIdle();
            return !LoadingIndicator::shared()->superview();
        });
        EXPECT_EQ(standIn->exchangeCount(kQuizFetch) > 0, c.fetches);
        if (c.delay > 0) {
            EXPECT_FALSE(introduction());
            // A hundredth of a second past the delay, so that the timer is due for certain.
            settle(c.delay + 0.01);
        }
        auto shown = introduction();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->quizModel);
        // The overview picture is the banner of the home's item, so the home's data has to reach
        // the quiz model too.
        EXPECT_EQ(shown->quizModel->overviewImg, item.questionBanner);
        EXPECT_EQ(shown->titleLabel()->text(), "How social is your energy?");
        ASSERT_EQ(events("c000_test_cli").size(), taps + 1);
        EXPECT_EQ(events("c000_test_cli").back().enter, c.enter);
        EXPECT_EQ(events("c000_test_cli").back().tab, c.tab);
        EXPECT_EQ(events("f000_test_intro").back().tab, c.tab);
        // A banner page is also a home tab, named after its quiz.
        const auto homeTabs = events("c000_home_tab");
        // Compares two yes or no values, so a row case also fails if a banner event shows up. The
        // check for an empty list comes first because back() needs an element.
        EXPECT_EQ(!homeTabs.empty() && homeTabs.back().tab == "test_ID_101", c.banner);
        if (c.banner) {
            EXPECT_EQ(homeTabs.back().enter, "5");
        }

        // Starting has to close the introduction and push the quiz. The start event carries the
        // same enter and tab values as the tap, so the way in is still known there.
        shown->testBtnClick(*shown->startBtn());
        settle(1);
        EXPECT_FALSE(introduction());
        EXPECT_TRUE(std::dynamic_pointer_cast<QuestionDetailVC>(nav->topViewController()));
        const auto start = events("c000_test_start");
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start.back().enter, c.enter);
        EXPECT_EQ(start.back().tab, c.tab);
        // Back to the home before the next case, with time for the transition to end, so the next
        // tap meets the same screen.
        nav->popToRootViewController(false);
        settle(2);
    }
}

TEST_F(HomeAICenterEntryTest, CancellingTheIntroductionOpensNothing) {
    const std::size_t row = indexOf(home->dataSource, HomeItemType::Question);
    home->didSelectRowAt(*home->tableView(), {0, static_cast<int>(row)});
    // Time is advanced in this loop, unlike in the test above, because the row's introduction
    // appears only after its delay.
    waitFor([&] {
        host->advance(0.05);
        return static_cast<bool>(introduction());
    });
    introduction()->cancelClick(*introduction()->cancleBtn());
    settle(1);
    EXPECT_FALSE(introduction());
    // The home is still on top and no start event was stored, so cancelling leaves no trace of a
    // started quiz.
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(events("c000_test_start").empty());
}

TEST_F(HomeAICenterEntryTest, EveryRowShowsItsPopularityFigureGrowingByTheHalfHour) {
    // Growth depends on a random number, so the source is fixed at 1 to make the step predictable.
    HeatRateTool::randomSource() = [](std::uint32_t) { return 1u; };
    auto cell = HomeCell::loadFromNib();
    cell->homeItemModel = home->dataSource.front();
    const std::int64_t base = cell->homeItemModel->heatRate;
    cell->configure();
    // The table's own cells already read this item once.
    const std::int64_t shown = std::stoll(cell->heatRateLabel()->text());
    // The table's cells may already have raised the figure above the base, so the later checks
    // count from what is shown here.
    EXPECT_GE(shown, base);
    // Short of a half hour, so configuring the cell again must not change the text.
    time.clock().setNow(time.clock().now() + 29 * 60);
    cell->configure();
    EXPECT_EQ(cell->heatRateLabel()->text(), std::to_string(shown));
    // Now 29 + 30 = 59 minutes after the first reading: one full half hour has passed but not two,
    // so the figure grows by a single step, which is 3 with the source at 1.
    time.clock().setNow(time.clock().now() + 30 * 60);
    cell->configure();
    EXPECT_EQ(cell->heatRateLabel()->text(), std::to_string(shown + 3));
    // The source is reached through a static call and is not tied to this fixture, so the fixed
    // one is taken out again for later tests.
    HeatRateTool::randomSource() = nullptr;
}

}  // namespace
