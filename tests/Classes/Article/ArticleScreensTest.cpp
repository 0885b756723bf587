// The article list and detail screens in the headless host, against the services stand-in, on a
// navigation stack whose root stands for the home screen; the manual clock drives every delay.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Article/ArticleCell.h"
#include "Classes/Article/ArticleConnections.h"
#include "Classes/Article/ArticleDetailVC.h"
#include "Classes/Article/ArticleListVC.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkMonitor.h"
#include "platform/photos/Asset.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageCache.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/photos/PhotosTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using nlohmann::json;

// A plain root controller, so that going back to the list and going home end at different depths
// of the stack.
class HomeStandIn : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.2, 0.2, 0.3, 1});
        setView(root);
    }
};

class ArticleScreensTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override {
        // Sizes and region are fixed because the tests calculate with them: frames against 375 x
        // 812, pixels against a scale of 2, and a region in which the rewarded entry may be shown.
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 2;
            facts.regionCode = "US";
            facts.systemVersion = "17.0";
            facts.preferredLanguages = {"en-US"};
        });
        startStandIn();
        linkBuiltResources();
        setOnline(true);
        // The application object is reset before the system services are installed, so the
        // services belong to the new one.
        ui::Application::resetForTesting();
        sys::installSystemServices();
        // Records the consent alert as already shown before the first screen appears.
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeStandIn>();
        navigation = ui::make<ui::NavigationController>(home);
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // Handlers set by a test may refer to its local variables, which are gone by now. They are
        // cleared before the clock moves, because the next line runs delayed work such as the
        // rating request.
        articleconnections::rating() = {};
        settle(10);
        // Releases the screens while the host still exists, and the queue is then drained of what
        // they left behind.
        host->window().setRootContent(nullptr);
        host->pump();
        testsupport::runUntilIdle();
    }

    // The test bundle holds its own information and settings files; the screens (and the stand-in's
    // pictures) need the rest of the built bundle beside them: images, string tables, the page
    // template.
    static void linkBuiltResources() {
        const char* built = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(built) << "run the tests through ctest";
        // A reference into the current main bundle. The reset at the end replaces that bundle,
        // which is why it is handed a copy of the path.
        const auto& bundle = foundation::Bundle::main()->bundlePath();
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const auto name = entry.path().filename();
            // Files the test bundle already has are kept, so its own information and settings win
            // over the built ones.
            if (!std::filesystem::exists(bundle / name)) {
                // The target is made absolute, since a relative one would be resolved from the
                // directory of the link.
                std::filesystem::create_symlink(std::filesystem::canonical(entry.path()), bundle / name);
            }
        }
        // Read again, string tables included.
        foundation::Bundle::resetMainForTesting(std::filesystem::path(bundle));
    }
    // Replaces the real link state, so the result does not depend on the network of the machine.
    void setOnline(bool online) {
        net::LinkState link;
        link.reachable = online;
        link.interfaceName = online ? "wlan0" : "";
        net::LinkMonitor::shared().setOverrideForTesting(link);
    }
    void settle(double seconds = 1) {
        host->advance(seconds);
        host->pump();
    }
    // Runs the main loop until `done` holds (replies come from the stand-in's thread).
    void until(const std::function<bool()>& done) {
        waitFor([&] {
            // Pumping comes before the check, so that a reply already queued for the main loop
            // counts in this round. The manual clock stays where it is, and delayed work does not
            // run.
            host->pump();
            return done();
        });
    }
    // The same while time goes on (page-by-page captures, picture loads).
    void untilAdvancing(const std::function<bool()>& done) {
        waitFor([&] {
            // Each round moves the clock by a tenth of a second, which lets timers and replies
            // from other threads take turns.
            host->advance(0.1);
            return done();
        });
    }
    std::shared_ptr<ArticleListVC> openList() {
        auto list = ArticleListVC::make();
        navigation->pushViewController(list, true);
        // Stops short of the tenth of a second after which the failure strip appears, so a test
        // can look at the state before it.
        settle(0.05);
        return list;
    }
    std::shared_ptr<ArticleListVC> openLoadedList() {
        auto list = openList();
        until([&] { return list->listDataSource.size() == 3; });
        settle(1);
        return list;
    }
    // Null while the screen on top is not a detail screen.
    std::shared_ptr<ArticleDetailVC> topDetail() const {
        return std::dynamic_pointer_cast<ArticleDetailVC>(navigation->topViewController());
    }
    // Pushes a detail screen for an article made from `dict`, with its page loaded.
    std::shared_ptr<ArticleDetailVC> openDetail(std::optional<json> dict) {
        // Without a dictionary the screen opens with no article model at all. Model and `enter`
        // are set before the push, because loading and appearing read them.
        auto detail = ArticleDetailVC::make();
        if (dict) {
            detail->articleModel = ArticleModel::initWithDict("Sleep_010", *dict);
        }
        detail->enter = "3";
        navigation->pushViewController(detail, true);
        settle(1);
        return detail;
    }
    // The stand-in's article, fetched through its loader.
    json standInArticle(long long id) {
        // Shared with the callbacks, which may still hold it after this function's frame has moved
        // on. The value is written on the main queue, the one that until() pumps, so writing and
        // checking happen on one thread. A missing reply stores a null value, which still ends the
        // wait.
        auto found = std::make_shared<std::optional<json>>();
        QuestionNetworkHelper sender;
        sender.body = json{{"device", sender.devicesDict}, {"article_id", id}};
        sender.postForArticles(ArticleDataHelper::kFetchPath, id,
                               [found](std::optional<json> reply, long long) {
                                   foundation::DispatchQueue::main().async(
                                       [found, reply] { *found = reply ? reply->at("article") : json(); });
                               });
        until([&] { return found->has_value(); });
        return **found;
    }
    void waitForPictures(web::WebView& webView) {
        // The document may not exist yet on the first rounds, and a page without one must not pass
        // for a page whose pictures are all loaded.
        untilAdvancing([&] { return webView.document() && webView.document()->pendingImageCount() == 0; });
        settle(0.1);
    }
    // Runs the loop until every visible article cell shows the picture loaded from its own icon
    // address, not the placeholder it shows meanwhile. The pictures come from the stand-in's and the
    // URL session's threads, which the manual clock does not drive, so the clock stands still; the
    // run loop's real-time watchdog bounds the wait, and a failure names the cells still waiting.
    void waitForCellPictures(ArticleListVC& list) {
        std::vector<std::string> waiting;
        const auto allShown = [&] {
            host->pump();
            // Rebuilt in every round, so that after a timeout it names exactly the cells that
            // failed the last check.
            waiting.clear();
            for (const auto& cell : list.tableView()->visibleCells()) {
                const auto article = std::dynamic_pointer_cast<ArticleCell>(cell);
                if (!article || !article->articliModel()) {
                    continue;
                }
                const auto& url = article->articliModel()->icon;
                const auto shown = article->contentImageView()->image();
                const auto loaded = ui::RemoteImageCache::shared().imageFromMemory(url);
                // Comparing bitmaps, not merely asking whether there is an image, tells the loaded
                // picture from the placeholder. The cache must hold the picture for this address,
                // and the cell must show that very one.
                if (!shown || !loaded || !shown->sharesBitmapWith(*loaded)) {
                    waiting.push_back(article->articliModel()->title + " (" + url + ")");
                }
            }
            return waiting.empty();
        };
        // With no visible cells the condition would hold at once and prove nothing.
        ASSERT_FALSE(list.tableView()->visibleCells().empty());
        if (!foundation::RunLoop::main().runUntil(allShown, kPictureWatchdogSeconds)) {
            std::string names;
            for (const auto& name : waiting) {
                names += "\n  " + name;
            }
            ADD_FAILURE() << "after " << kPictureWatchdogSeconds
                          << " s these cells still show the placeholder:" << names;
        }
    }
    // Real seconds, not seconds of the manual clock.
    static constexpr double kPictureWatchdogSeconds = 20;
    static bool toastShows(ui::View& view, const std::string& text) {
        // Looks at direct subviews only, so the view passed in has to be the one the toast was
        // added to.
        for (const auto& sub : view.subviews()) {
            if (auto toast = std::dynamic_pointer_cast<ui::ToastView>(sub);
                toast && toast->message() == text) {
                return true;
            }
        }
        return false;
    }
    // Scrolls the reading page so that its end is `beyond` points past the bottom edge (negative:
    // above it).
    static void scrollToEnd(ArticleDetailVC& detail, double beyond = 0) {
        auto& scroll = *detail.webView->scrollView();
        // The offset at which the end of the content, its bottom inset included, meets the lower
        // edge of the view. With a content height of 2000, an inset of 100 and a view of 800 it is
        // 1300.
        const double end =
            scroll.contentSize().height + scroll.contentInset().bottom - scroll.frame().size.height;
        scroll.setContentOffset({0, end + beyond});
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeStandIn> home;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST(ArticleListOrder, GroupsSortByTheLastThreeDigitsLargestFirst) {
    struct Case {
        const char* type;
        long long key;
    };
    // The key is the number formed by the last three characters. Shorter text is used whole, so
    // "12" gives 12, and anything that is not all digits gives 0: "x-1a" ends in "-1a".
    const Case keys[] = {{"Face_001", 1}, {"Sleep_010", 10}, {"Palm_002", 2}, {"ab", 0},
                         {"12", 12},      {"x-1a", 0},       {"A999", 999},   {"", 0}};
    for (const auto& c : keys) {
        EXPECT_EQ(ArticleListVC::groupKey(c.type), c.key) << c.type;
    }
    std::vector<std::shared_ptr<ArticleGroupModel>> groups;
    // Face_001 and Old_001 share the key 1, and "ab" and "zz" share 0. Each pair must keep its
    // order from this list, so the sort has to be stable.
    for (const char* type : {"Face_001", "ab", "Sleep_010", "zz", "Palm_002", "Old_001"}) {
        groups.push_back(ArticleGroupModel::initWithDict({{"type", type}}));
    }
    std::vector<std::string> order;
    for (const auto& group : ArticleListVC::sortedGroups(groups)) {
        order.push_back(group->type);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Sleep_010", "Palm_002", "Face_001", "Old_001", "ab", "zz"}));
}

TEST_F(ArticleScreensTest, ListsTheGroupsInKeyOrderWithTheLockBadge) {
    auto list = openLoadedList();
    EXPECT_TRUE(list->isLoadSuccess);
    EXPECT_FALSE(list->isFromCache);
    auto table = list->tableView();
    ASSERT_FALSE(table->isHidden());
    EXPECT_TRUE(list->loadingView()->isHidden());
    ASSERT_EQ(table->numberOfSections(), 3);
    const char* headers[] = {"-Sleep_010-", "-Palm_002-", "-Face_001-"};
    for (int section = 0; section < 3; ++section) {
        // The list is asked directly as the table's data source, so sections and rows outside the
        // visible part can be checked too.
        auto header =
            std::dynamic_pointer_cast<ArticleSectionHeader>(list->viewForHeaderInSection(*table, section));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->titleLabel()->text(), headers[section]);
    }
    struct Row {
        ui::IndexPath path;
        long long id;
        bool badge;
    };
    for (const auto& row :
         {Row{{0, 0}, 502, false}, Row{{0, 1}, 504, true}, Row{{1, 0}, 503, true}, Row{{2, 0}, 501, false}}) {
        auto cell = std::dynamic_pointer_cast<ArticleCell>(list->cellForRowAt(*table, row.path));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->articliModel()->id, row.id);
        EXPECT_EQ(!cell->lockIcon()->isHidden(), row.badge) << row.id;
    }
    // Row height follows the screen width: 162 at a width of 414, which makes about 146.7 at 375.
    EXPECT_DOUBLE_EQ(*list->heightForRowAt(*table, {0, 0}), 375.0 / 414 * 162);
}

TEST_F(ArticleScreensTest, LoadingLoadedAndFailedStates) {
    const json cached = {{"status_result", {{"status_code", "SUCCESS"}}},
                         {"data", {{{"type", "Old_001"}, {"article_list", {{{"id", 1}}}}}}}};
    services::ScriptedReply serverError;
    serverError.status = 500;
    serverError.rawBody = "oops";
    struct Case {
        const char* name;
        bool online;
        bool withCache;
        bool refused;
        bool tableShown;
        bool failedUncovered;
    };
    // The table appears whenever there is something to list, cached or fresh. The failure strip is
    // shown on top of a cached list when offline, but not when the service refuses and a cache
    // exists.
    const Case cases[] = {
        {"online", true, false, false, true, false},
        {"offline without a cache", false, false, false, false, true},
        {"offline with a cache", false, true, false, true, true},
        {"refused without a cache", true, false, true, false, true},
        {"refused with a cache", true, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case stored, so that "without a cache" holds.
        std::filesystem::remove(articlecache::listPath());
        if (c.withCache) {
            ASSERT_TRUE(foundation::FileManager::writeAtomically(articlecache::listPath(), cached.dump()));
        }
        standIn->clearScripts();
        if (c.refused) {
            standIn->script(ArticleListDataHelper::kListPath, serverError);
        }
        setOnline(c.online);
        standIn->clearExchanges();
        auto list = openList();
        if (c.online) {
            until([&] { return standIn->exchangeCount() == 1; });
            until([&] {
                return list->isLoadSuccess || list->tableViewTop().constant() > 0 ||
                       !list->listDataSource.empty();
            });
        }
        if (!c.online) {
            // The strip waits a tenth of a second.
            EXPECT_EQ(list->tableViewTop().constant(), 0);
        }
        settle(1);
        EXPECT_EQ(!list->tableView()->isHidden(), c.tableShown);
        EXPECT_EQ(list->loadingView()->isHidden(), c.tableShown);
        // An uncovered strip shows as the table's top edge pushed down by the strip's height.
        EXPECT_EQ(list->tableViewTop().constant(), c.failedUncovered ? ArticleListVC::kFailedViewHeight : 0);
        // A cached list shown while the network is there counts as loaded.
        EXPECT_EQ(list->isLoadSuccess, c.online && (!c.refused || c.withCache));
        // Returns to the root so that the next case opens a new list with no groups of its own.
        navigation->popToRootViewController(false);
        settle(1);
    }
}

TEST_F(ArticleScreensTest, ARowOpensItsArticleOnceAndReopensWithoutARequest) {
    auto list = openLoadedList();
    // Forgets the request that loaded the list, so only article requests are counted from here.
    standIn->clearExchanges();
    ASSERT_TRUE(list->tableView()->cellForRow({0, 1}));
    list->didSelectRowAt(*list->tableView(), {0, 1});
    // The reply fills the list's own cache. This wait does not move the clock, so the delayed push
    // cannot have happened by the next line.
    until([&] { return !list->cacheDict.empty(); });
    EXPECT_FALSE(topDetail());  // pushed a tenth of a second later
    settle(1);
    auto detail = topDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->articleModel->id, 504);
    EXPECT_EQ(detail->articleModel->type, "Sleep_010");
    EXPECT_EQ(detail->enter, "3");
    EXPECT_EQ(standIn->exchangeCount(ArticleDataHelper::kFetchPath), 1u);

    navigation->popViewController(false);
    settle(1);
    // The second opening is served from cacheDict: a different screen object comes up, while the
    // request count stays at 1.
    list->didSelectRowAt(*list->tableView(), {0, 1});
    settle(1);
    ASSERT_TRUE(topDetail());
    EXPECT_NE(topDetail(), detail);
    EXPECT_EQ(standIn->exchangeCount(ArticleDataHelper::kFetchPath), 1u);

    // A new list finds the stored copy: the copy pushes, the reply only refreshes the cache.
    navigation->popToRootViewController(false);
    settle(1);
    // The new list has an empty cacheDict but finds the article's file on disk. It therefore shows
    // the copy and still sends a request, the second in all.
    auto again = openLoadedList();
    again->didSelectRowAt(*again->tableView(), {0, 1});
    until([&] { return standIn->exchangeCount(ArticleDataHelper::kFetchPath) == 2; });
    settle(2);
    // Home, list and one detail. If the reply had pushed a screen as well, there would be four.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    ASSERT_TRUE(topDetail());
}

TEST_F(ArticleScreensTest, AFailedFetchToastsAndPushesNothing) {
    auto list = openLoadedList();
    services::ScriptedReply serverError;
    serverError.status = 500;
    serverError.rawBody = "oops";
    // Scripted after the list has loaded and for the fetch path only, so that just the article
    // request fails.
    standIn->script(ArticleDataHelper::kFetchPath, serverError);
    list->didSelectRowAt(*list->tableView(), {2, 0});
    until([&] { return toastShows(*list->view(), localizedString("LoadingFailed_Tips")); });
    settle(1);
    EXPECT_EQ(navigation->topViewController(), list);
    // A failed fetch has to take the loading indicator down again, not only show the toast.
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
}

TEST_F(ArticleScreensTest, ReadingToTheEndFollowsTheScrollPosition) {
    auto detail = openDetail(standInArticle(503));
    // The page must be well over a screen long, or the position 200 points above the end would not
    // be a real one.
    ASSERT_GT(detail->webView->scrollView()->contentSize().height, 2 * detail->webView->frame().size.height);
    struct Step {
        double beyond;
        bool read;
    };
    // One point short of the end does not count as read, and the exact end does. Going back up
    // clears the flag, so it reflects the present position and not the furthest one reached.
    for (const auto& step : {Step{-1, false}, Step{0, true}, Step{1, true}, Step{-200, false}}) {
        scrollToEnd(*detail, step.beyond);
        EXPECT_EQ(detail->isHaveRead, step.read) << step.beyond;
        // The second web view, from which the screenshot is taken, has to follow the visible one
        // at every step.
        EXPECT_EQ(detail->shotWebView->scrollView()->contentOffset(),
                  detail->webView->scrollView()->contentOffset());
    }
}

TEST_F(ArticleScreensTest, LeavingPopsAtOnceAndAsksForTheRatingAfterReadingToTheEnd) {
    std::vector<std::string> asked;
    // The handler collects the requests in a local vector, and the fixture's TearDown() drops it
    // before time moves on.
    articleconnections::rating().showGradeGuide = [&](const std::string& tab) { asked.push_back(tab); };
    struct Case {
        bool home;
        bool read;
        std::size_t stackAfter;
    };
    // Back leaves home and list, a depth of 2, and the home button leaves only the root. Without
    // reading to the end nothing is asked.
    for (const auto& c : {Case{false, true, 2}, Case{true, true, 1}, Case{false, false, 2}}) {
        asked.clear();
        navigation->popToRootViewController(false);
        auto list = openList();
        auto detail = openDetail(standInArticle(503));
        if (c.read) {
            scrollToEnd(*detail);
        }
        c.home ? detail->homeBtnClick() : detail->backBtnClick();
        // Pumps without moving the clock: the pop must not wait for the rating's delay.
        host->pump();
        EXPECT_EQ(navigation->viewControllers().size(), c.stackAfter);
        // The request comes between 0.4 s and 0.6 s after leaving, so it must be absent after the
        // first step and present after the second.
        settle(0.4);
        EXPECT_TRUE(asked.empty());
        settle(0.2);
        EXPECT_EQ(asked, c.read ? std::vector<std::string>{"4"} : std::vector<std::string>{});
        settle(1);
    }
}

TEST_F(ArticleScreensTest, ALikeIsOneWayAndStored) {
    auto detail = openDetail(json{{"id", 501}});
    auto like = detail->likeBtn();
    ASSERT_TRUE(like);
    EXPECT_FALSE(like->isSelected());
    ASSERT_TRUE(host->tap(*like));
    settle(1);
    EXPECT_TRUE(like->isSelected());
    EXPECT_FALSE(like->isUserInteractionEnabled());
    EXPECT_EQ(UserHelper::likedArticleIds(), std::vector<long long>{501});
    // Holds when the tap does not get through, and also when it does but leaves the button
    // selected. The store would keep a second copy of the id if the like were repeated, which the
    // next line rules out.
    EXPECT_FALSE(host->tap(*like) && !like->isSelected());
    EXPECT_EQ(UserHelper::likedArticleIds(), std::vector<long long>{501});

    navigation->popViewController(false);
    // A new screen for the same id takes the state of its button from the stored likes.
    auto again = openDetail(json{{"id", 501}});
    EXPECT_TRUE(again->likeBtn()->isSelected());
    EXPECT_FALSE(again->likeBtn()->isUserInteractionEnabled());
}

TEST_F(ArticleScreensTest, AShortArticleIsCapturedOnceInTwoSteps) {
    // Granted beforehand, so that saving does not stop at a permission prompt.
    photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
    auto detail = openDetail(standInArticle(501));
    const auto& scroll = *detail->shotWebView->scrollView();
    // The test relies on the whole article, inset included, fitting into one view height.
    ASSERT_LT(scroll.contentSize().height + scroll.contentInset().bottom, scroll.bounds().size.height);
    ASSERT_TRUE(host->tap(*detail->toolButton(ArticleDetailVC::save)));
    host->pump();
    EXPECT_TRUE(LoadingIndicator::shared()->superview());
    // The footer is put into the scroll view that is being captured, so it becomes part of the
    // picture.
    EXPECT_EQ(detail->tail->superview(), &scroll);
    // The capture takes its pages half a second apart: after 0.6 s one step is done and there is
    // no image yet, and after 1.1 s both are.
    settle(0.6);  // page 0 drawn; page 1 still waits
    EXPECT_FALSE(detail->screenShot);
    settle(0.5);
    EXPECT_TRUE(detail->screenShot);
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
    // Measured after the capture, from the same scroll view, in points. Multiplying by the screen
    // scale gives pixels, and a fraction is rounded up: 375 points at a scale of 2 are 750 pixels.
    const double total = scroll.contentSize().height + scroll.contentInset().bottom;
    EXPECT_EQ(detail->screenShot->pixelWidth(), static_cast<int>(std::ceil(375 * ui::Screen::scale())));
    EXPECT_EQ(detail->screenShot->pixelHeight(), static_cast<int>(std::ceil(total * ui::Screen::scale())));
    // Writing to the library finishes later than the capture, so the toast is looked for only once
    // the asset exists.
    until([&] { return photos::Asset::fetchAssetsWithOptions().count() == 1; });
    settle(1);
    EXPECT_TRUE(toastShows(*detail->view(), localizedString("Save_Successfully_Slogan")));

    // The second save reuses the image at once.
    const auto first = detail->screenShot->pixelHeight();
    ASSERT_TRUE(host->tap(*detail->toolButton(ArticleDetailVC::save)));
    host->pump();
    // No indicator comes up, because the finished image is kept on the screen object and nothing
    // has to be captured again.
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
    until([&] { return photos::Asset::fetchAssetsWithOptions().count() == 2; });
    EXPECT_EQ(detail->screenShot->pixelHeight(), first);
}

TEST_F(ArticleScreensTest, BannerInsetsAndItsPlaceUnderTheOverlay) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        RewardADManager::shared().isDid3DTouchEnter = true;
        // With "ext" at 6 the purchase flag alone decides between the locked and the open case.
        auto detail = openDetail(json{{"id", 9}, {"purchase", locked}, {"ext", "6"}});
        // The stand-in's banner, filled while the screen appeared.
        const auto banner = detail->bannerV;
        ASSERT_TRUE(banner);
        EXPECT_FALSE(banner->isHidden());
        EXPECT_EQ(detail->webView->scrollView()->contentInset().bottom, ArticleDetailVC::kInsetWithBanner);
        const auto frame = banner->frame();
        EXPECT_EQ(frame.size.height, ArticleDetailVC::kBannerHeight);
        if (locked) {
            // On a locked article the banner ends at 778, near the foot of the screen, since the
            // overlay covers the tool bar. On an open one it sits directly on the tool bar.
            EXPECT_EQ(frame.maxY(), 812 - 34);
            // The unlock button keeps 105 points free below it while the banner is there and drops
            // to 50 once it is hidden.
            EXPECT_EQ(detail->unlockBtn->unlockBtn->frame().maxY(),
                      detail->unlockBtn->bounds().height() - 105);
        } else {
            EXPECT_EQ(frame.maxY(), detail->bottomToolView()->frame().minY());
        }
        // Called directly, as the banner would report that it has gone. The page then gets its
        // smaller inset, and no further banner is requested.
        detail->bannerHiddenChanged(true);
        settle(0.1);
        EXPECT_EQ(detail->webView->scrollView()->contentInset().bottom, ArticleDetailVC::kInsetWithoutBanner);
        EXPECT_FALSE(detail->canRequestBannerAds);
        if (locked) {
            EXPECT_EQ(detail->unlockBtn->unlockBtn->frame().maxY(),
                      detail->unlockBtn->bounds().height() - 50);
        }
        navigation->popViewController(false);
        settle(1);
    }
}

TEST_F(ArticleScreensTest, TheLockRule) {
    struct Case {
        std::optional<json> article;
        bool overlay;
        const char* position;
        const char* tab;
    };
    // A lock needs both the purchase flag and a level of at least 6. position() is "2" for the
    // locked article and "1" for the open ones, and tab() is the article's id as text, or "0"
    // without an article.
    const Case cases[] = {
        {json{{"id", 1}, {"purchase", true}, {"ext", "6"}}, true, "2", "1"},
        {json{{"id", 2}, {"purchase", true}, {"ext", "5"}}, false, "1", "2"},
        {json{{"id", 3}, {"purchase", true}, {"ext", ""}}, false, "1", "3"},
        {json{{"id", 4}, {"purchase", false}, {"ext", "99"}}, false, "1", "4"},
        {json{{"id", 5}, {"purchase", true}, {"ext", "abc"}}, false, "1", "5"},
        // Without an article nothing is locked, nothing is decided.
        {std::nullopt, false, "2", "0"},
    };
    RewardADManager::shared().isDid3DTouchEnter = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        auto detail = openDetail(c.article);
        // The overlay counts as shown when it hangs directly in the screen's own view.
        EXPECT_EQ(detail->unlockBtn->superview() == detail->view().get(), c.overlay);
        EXPECT_EQ(detail->position(), c.position);
        EXPECT_EQ(detail->tab(), c.tab);
        navigation->popViewController(false);
        settle(1);
    }
}

TEST_F(ArticleScreensTest, APolicyRefusalHidesTheOverlay) {
    // The region changes before the screen is opened, since the policy is consulted while it is
    // being set up.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) { facts.regionCode = "BR"; });
    ASSERT_FALSE(RewardADManager::shared().isCanShowRewardEnter());
    auto detail = openDetail(json{{"id", 1}, {"purchase", true}, {"ext", "6"}});
    // The article is still locked by its own data, so the overlay is attached as usual. The policy
    // only hides it.
    EXPECT_EQ(detail->unlockBtn->superview(), detail->view().get());
    EXPECT_TRUE(detail->unlockBtn->isHidden());
}

// From the list to a locked article, the drawn rewarded video watched to its end, the end of the
// article reached and its long screenshot saved into the photo library.
TEST_F(ArticleScreensTest, ListToLockedArticleWatchedReadAndSaved) {
    photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
    RewardADManager::shared().isDid3DTouchEnter = true;
    auto list = openLoadedList();
    // The first row of the second section is article 503, which carries the lock badge.
    list->didSelectRowAt(*list->tableView(), {1, 0});
    untilAdvancing([&] { return topDetail() != nullptr; });
    settle(1);
    auto detail = topDetail();
    // A second screen of the same article under it: the unlock is global.
    navigation->pushViewController(
        [&] {
            // The second screen shares the model object of the first, and both show the overlay
            // before the video is watched.
            auto other = ArticleDetailVC::make();
            other->articleModel = detail->articleModel;
            return other;
        }(),
        false);
    settle(1);
    auto upper = topDetail();
    ASSERT_NE(upper, detail);
    ASSERT_EQ(upper->unlockBtn->superview(), upper->view().get());
    ASSERT_EQ(detail->unlockBtn->superview(), detail->view().get());
    ASSERT_FALSE(upper->unlockBtn->isHidden());
    // The stand-in's banner filled at the foot of the screen, under the overlay's entry.
    const auto banner = upper->bannerV;
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->frame().maxY(), 812 - 34);

    ASSERT_TRUE(upper->unlockBtn->unlockBtn->watchButton());
    ASSERT_TRUE(host->tap(*upper->unlockBtn->unlockBtn->watchButton()));
    settle(1);
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    // Lets the video play to its end before it is closed; the reward depends on that.
    settle(5);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle(1);
    // One reward removes the overlay from the visible screen and from the one beneath it.
    EXPECT_FALSE(upper->unlockBtn->superview());
    EXPECT_FALSE(detail->unlockBtn->superview());
    EXPECT_EQ(upper->position(), "2");
    // The banner moves a moment after the overlay has gone, from 778 up to the top edge of the
    // tool bar.
    settle(0.1);
    EXPECT_EQ(banner->frame().maxY(), upper->bottomToolView()->frame().minY());

    scrollToEnd(*upper);
    EXPECT_TRUE(upper->isHaveRead);
    ASSERT_TRUE(host->tap(*upper->toolButton(ArticleDetailVC::save)));
    host->pump();
    // The capture goes page by page on timers, so the clock has to advance until the asset
    // appears.
    untilAdvancing([&] { return photos::Asset::fetchAssetsWithOptions().count() >= 1; });
    EXPECT_EQ(photos::Asset::fetchAssetsWithOptions().count(), 1u);
    // ASSERT, as the image is dereferenced next. It must be taller than two screens, 2 * 812 * 2 =
    // 3248 pixels, so a capture of the visible part alone would fail.
    ASSERT_TRUE(upper->screenShot);
    // Several pages long, with the footer under the article.
    EXPECT_GT(upper->screenShot->pixelHeight(), 2 * 812 * ui::Screen::scale());
}

TEST_F(ArticleScreensTest, GoldenList) {
    auto list = openLoadedList();
    // Pictures arrive on other threads, so without this wait the rendering could contain
    // placeholders and differ from run to run.
    waitForCellPictures(*list);
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "article-list-375x812@2x"));
}

TEST_F(ArticleScreensTest, GoldenLockedArticle) {
    RewardADManager::shared().isDid3DTouchEnter = true;
    auto detail = openDetail(standInArticle(504));
    // The images in the page have to be loaded before rendering, since a late one would change the
    // layout as well as the pixels.
    waitForPictures(*detail->webView);
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "article-locked-375x812@2x"));
}

}  // namespace
