// The home screen's way into the brain teasers against the stand-in's twelve-riddle quiz: header
// item 2 and the brain-teaser quiz rows, the quiz and its interpretations loaded once behind the
// loading indicator, the detail cache, a failing service, and the whole road through a level and
// back home.

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Home/HomeBrainTwistsEntry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsContentCell.h"
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"
#include "Classes/BrainTwists/BrainTwistsLinkCell.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"
#include "Classes/BrainTwists/BrainTwistsVC.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using nlohmann::json;

// Runs the home screen in a headless window against a local service that can be scripted to fail
// and that counts its requests. SetUp builds the home inside a navigation controller and then
// forgets the home's own start-up requests. A case taps or selects, lets settle() run until the
// loading indicator is gone, and judges by the top controller, the request counts, the toast and
// the analytics records. The loaded quiz also lives in shared stores that outlast a case, so SetUp
// and TearDown empty them. This first helper ages the cache file for the case about its lifetime.
void setModificationTime(const std::string& path, double secondsSince1970) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(secondsSince1970);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr const char* kDetailPath = "/api/v1/quiz/fetch";
constexpr const char* kAnswerPath = "/api/v1/quiz/answer";

class HomeBrainTwistsEntryTest : public testsupport::SignedServicesTest {
protected:
    // The order matters: the resources are linked into the test bundle and that bundle made the
    // main one before any view is built, because the cases later compare tiles with named images.
    // Screen size and ad switches are likewise set before the home exists.
    void SetUp() override {
        startStandIn();
        const char* resources = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(resources);
        for (const char* entry : {"images", "animations", "en.lproj"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(resources) / entry,
                                                      bundle->path() / entry);
        }
        foundation::Bundle::resetMainForTesting(bundle->path());
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 2;
        });
        RewardADManager::shared().isCanShowHomeAdEnter = false;
        // The home's ads would hold a tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        // The shared helper outlives a fixture. A model left by an earlier case would make the
        // first tap look already loaded and spoil the request counts.
        BrainTwistsDataHelper::shared().model.reset();
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        // Having a value is enough to end the wait, whichever way the home's own request went.
        waitFor([&] { return home->isHadRequestByNet.has_value(); });
        host->pump();
        // The entry's rating-timer hooks are replaced by counters, so a case can tell that a tap
        // stopped the timer and that a failed load started it again.
        home->brainTwistsEntry()->stopRatingTimer = [this] { ++ratingStops; };
        home->brainTwistsEntry()->restartRatingTimer = [this] { ++ratingRestarts; };
        // From here on the counts belong to the entry alone; the requests the home made while
        // starting are gone.
        standIn->clearExchanges();
    }
    // Time is advanced first so that running transitions and toasts can end. The controllers are
    // then released while the host still exists, because the pump after them needs it; only then
    // does the host go.
    void TearDown() override {
        host->advance(4);
        host->window().setRootViewController(nullptr);
        nav.reset();
        home.reset();
        host->pump();
        testsupport::runUntilIdle();
        host.reset();
        // These stores are shared by the whole process and are not freed with the home, so the
        // next case would otherwise begin with this one's levels.
        auto& store = BrainModelHelp::shared();
        store.dataSource.clear();
        store.brainTwistsModel.reset();
        BrainTwistsDataHelper::shared().model.reset();
    }

    // Until the grid is on top, or the loading indicator has gone.
    void settle() {
        // The condition also holds when the indicator was never shown, so call this only after the
        // tap that starts a load. The host is pumped on each check, as the views move on only when
        // it runs.
        waitFor([&] {
            host->pump();
            return !LoadingIndicator::shared()->superview();
        });
        // Gives the push that follows a load time to finish before the top controller is read.
        host->advance(1);
    }
    // Null when another kind of screen is on top, which is how the cases express that the grid did
    // not open.
    [[nodiscard]] std::shared_ptr<BrainTwistsVC> grid() const {
        return std::dynamic_pointer_cast<BrainTwistsVC>(nav->topViewController());
    }
    void backHome() {
        nav->popToRootViewController(false);
        host->advance(1);
    }
    // Looks at the direct subviews of the home's view and returns the first toast found, or
    // nothing. A toast still up from an earlier step would be returned too, so callers let it
    // expire first.
    [[nodiscard]] std::optional<std::string> toast() const {
        for (const auto& child : home->view()->subviews()) {
            if (auto shown = std::dynamic_pointer_cast<ui::ToastView>(child)) {
                return shown->message();
            }
        }
        return std::nullopt;
    }
    // Work still queued is run first, so that records from the latest taps are in the table when
    // it is read. Records with another operate code are skipped; the rest give their enter values.
    static std::vector<std::string> homeTabEnters() {
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType("AT104Model");
        std::vector<std::string> out;
        for (const auto& r : records) {
            const auto fields = analyticstest::fieldsOf(json::parse(r->getJsonString()));
            if (fields.operateCode == "c000_home_tab") {
                out.push_back(fields.enter);
            }
        }
        return out;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;
    int ratingStops = 0;
    int ratingRestarts = 0;
};

TEST_F(HomeBrainTwistsEntryTest, HeaderItemTwoAndTheBrainTeaserRowsOpenTheGrid) {
    // The shortcut, then a quiz row of a brain-teaser id, then one of another quiz.
    home->shortCutItemDidClick(2);
    EXPECT_EQ(LoadingIndicator::shared()->superview(), home->view().get()) << "shown at once";
    EXPECT_EQ(ratingStops, 1);
    // A second tap while the quiz loads changes nothing.
    home->shortCutItemDidClick(2);
    settle();
    // The home and one grid. Had the second tap pushed as well, there would be 3 controllers.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    auto first = grid();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->answerDic.has_value());
    EXPECT_EQ(first->answerDic->size(), 12u);
    EXPECT_EQ(first->dataSource.size(), 12u);
    // One request for the quiz and one for each of its 12 riddles. A second load started by the
    // second tap would give 2 and 24.
    EXPECT_EQ(standIn->exchangeCount(kDetailPath), 1u);
    EXPECT_EQ(standIn->exchangeCount(kAnswerPath), 12u);
    backHome();

    // The home keeps what it loaded: the row opens the grid without a request.
    standIn->clearExchanges();
    HomeItemModel riddleRow;
    riddleRow.type = HomeItemType::Question;
    riddleRow.id = 7373;
    // A copy that differs in its id alone, so the id and not the row type decides which screen
    // opens.
    HomeItemModel quizRow = riddleRow;
    quizRow.id = 7374;
    home->dataSource = {riddleRow, quizRow};
    // The delegate method is called directly, so the table need not be reloaded after its data
    // source was swapped.
    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(0, 0));
    host->advance(1);
    EXPECT_NE(grid(), nullptr);
    EXPECT_EQ(standIn->exchangeCount(), 0u);
    backHome();
    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(1, 0));
    host->advance(1);
    EXPECT_EQ(grid(), nullptr);
    // Enter "4" for every brain-teaser tap (the one while loading included), none for the other quiz.
    const auto enters = homeTabEnters();
    EXPECT_EQ(std::count(enters.begin(), enters.end(), "4"), 3);
}

TEST_F(HomeBrainTwistsEntryTest, AFreshCachedDetailNeedsNoRequest) {
    // The first visit exists to write the cache file that the loop below ages.
    home->shortCutItemDidClick(2);
    settle();
    backHome();
    auto& data = BrainTwistsDataHelper::shared();
    const auto cache = QuestionDetailDataHelper::cachePath(data.quizId);
    ASSERT_TRUE(std::filesystem::exists(cache));
    // Both sides of the limit: a copy 1799 seconds old is still used, one of 1800 seconds is
    // fetched again. The lifetime is thus 30 minutes with the end excluded.
    for (const auto& [age, requests] : {std::pair<double, std::size_t>{1799, 0}, {1800, 1}}) {
        // A later process: the quiz is known from the cache file only, written `age` seconds ago.
        data.model.reset();
        // The entry holds the quiz and its answers in memory as well. They are dropped together
        // with the shared model, so that the age of the file is what decides.
        home->brainTwistsEntry()->quizDetailModel.reset();
        home->brainTwistsEntry()->answerDic.reset();
        setModificationTime(cache, foundation::nowSeconds() - age);
        standIn->clearExchanges();
        home->shortCutItemDidClick(2);
        settle();
        EXPECT_NE(grid(), nullptr) << age;
        // Only requests for the quiz detail are compared; the interpretations were dropped above,
        // and their requests are not judged here.
        EXPECT_EQ(standIn->exchangeCount(kDetailPath), requests) << age;
        backHome();
    }
}

TEST_F(HomeBrainTwistsEntryTest, AFailingServiceEndsInTheToast) {
    struct Case {
        const char* name;
        const char* path;
    };
    for (const auto& c : {Case{"the detail", kDetailPath}, Case{"an interpretation", kAnswerPath}}) {
        // Without this the failing detail from the first round would also end the second, and the
        // interpretation step would never be reached.
        standIn->clearScripts();
        standIn->script(c.path, {.status = 500, .json = json::object()});
        home->brainTwistsEntry()->quizDetailModel.reset();
        home->brainTwistsEntry()->answerDic.reset();
        BrainTwistsDataHelper::shared().model.reset();
        // The counter runs on through both rounds, so each one compares with its own starting
        // value: from 0 the first expects 1, the second then 2.
        const int restarts = ratingRestarts;
        home->shortCutItemDidClick(2);
        settle();
        EXPECT_EQ(grid(), nullptr) << c.name;
        EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr) << c.name;
        EXPECT_EQ(toast(), std::optional<std::string>("Loading failed, please try again")) << c.name;
        EXPECT_EQ(ratingRestarts, restarts + 1) << c.name;
        // Lets this round's toast leave; otherwise toast() could find it in the next round and
        // hide a missing one.
        host->advance(4);
    }
}

TEST_F(HomeBrainTwistsEntryTest, TheWholeRoadFromHomeThroughALevelAndBack) {
    home->shortCutItemDidClick(2);
    settle();
    auto path = grid();
    ASSERT_NE(path, nullptr);
    // The grid is held by path for the whole case, so this reference stays good while level
    // screens are on top of it.
    auto& tiles = *path->collectionView();
    // The cell is looked up anew for each tap, since the grid may have changed its cells in
    // between. A failed ASSERT leaves only this lambda, not the test.
    const auto tapItem = [&](int row) {
        auto cell = tiles.cellForItem(ui::IndexPath::forItem(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        ASSERT_TRUE(host->tap(*cell)) << row;
        host->advance(1);
    };
    const auto level = [&] {
        return std::dynamic_pointer_cast<BrainTwistsQuestionVC>(nav->topViewController());
    };
    // Valid for level tiles only, such as items 0 and 2. Item 1 is a link cell, for which the cast
    // gives null and the chain would dereference it.
    const auto tileImage = [&](int row) {
        return std::dynamic_pointer_cast<BrainTwistsContentCell>(
                   tiles.cellForItem(ui::IndexPath::forItem(row, 0)))
            ->iconImageView()
            ->image();
    };
    // Compares pixels, because an image does not tell its name here. A missing image on either
    // side counts as different.
    const auto sameImage = [](const std::optional<gfx::Image>& shown, const char* name) {
        const auto expected = ui::imageNamed(name);
        return shown && expected && shown->toRGBA() == expected->toRGBA();
    };
    // The starting state: level 1 is open and level 2 still shows the dark star of a locked level.
    EXPECT_TRUE(sameImage(tileImage(0), "star-1"));
    EXPECT_TRUE(sameImage(tileImage(2), "star-02-black"));

    // Level 1 played and answered right; "next" goes on to level 2, which is left unplayed.
    tapItem(0);
    auto playing = level();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->type, BrainTwistsQuestionVCType::QuestionType);
    const auto& options = playing->questionView()->buttonList;
    // Buttons and options share their index, and a score of 1 or more marks the right option. The
    // loop ends after that tap, so the question is answered once.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (playing->model->options[i]->score >= 1) {
            ASSERT_TRUE(host->tap(*options[i]));
            break;
        }
    }
    ASSERT_NE(playing->logic->alertView, nullptr);
    ASSERT_TRUE(host->tap(*playing->logic->alertView->NextButton()));
    host->pump();
    // "Next" stayed in the same controller, so the screen that showed level 1 is also the one to
    // leave from level 2.
    playing->backAction();
    host->pump();
    // Leaving an unplayed level asks for confirmation in an alert placed on the window; its right
    // button agrees. If no alert is there the loop does nothing, and the check of the top
    // controller below decides.
    for (const auto& view : host->window().subviews()) {
        if (auto confirm = std::dynamic_pointer_cast<BrainAlert>(view)) {
            ASSERT_TRUE(host->tap(*confirm->rightButton()));
        }
    }
    host->advance(1);
    ASSERT_EQ(nav->topViewController(), path);
    EXPECT_TRUE(sameImage(tileImage(2), "star-2")) << "level 2 opened";
    auto link =
        std::dynamic_pointer_cast<BrainTwistsLinkCell>(tiles.cellForItem(ui::IndexPath::forItem(1, 0)));
    // Item 1 joins the tiles of levels 1 and 2, so passing level 1 must reveal its line and first
    // star.
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->lineImageView()->isHidden());
    EXPECT_FALSE(link->starList[0]->isHidden());

    // The passed level reopens for review with its interpretation; a locked one shows the toast.
    tapItem(0);
    auto review = level();
    ASSERT_NE(review, nullptr);
    // The same tap on item 0 gave QuestionType before the level was passed.
    EXPECT_EQ(review->type, BrainTwistsQuestionVCType::AnswerType);
    EXPECT_NE(review->quectionAnswerModel, nullptr);
    ASSERT_TRUE(host->tap(*review->nav()->backButton()));
    host->advance(1);
    tapItem(6);
    EXPECT_EQ(nav->topViewController(), path);
    host->advance(3);

    // Back home, which is told to show its interstitial (the home takes the flag when it appears).
    AdManager::shared().showIntersAdWhenBackHome = false;
    ASSERT_TRUE(host->tap(*path->nav()->backButton()));
    // Read before time advances, while the home has not yet appeared and taken the flag.
    EXPECT_TRUE(AdManager::shared().showIntersAdWhenBackHome);
    host->advance(1);
    EXPECT_EQ(nav->topViewController(), home);
}

}  // namespace
