// The brain-teaser path: the level geometry, the grid's layout and cells, the energy pop-up, and the
// level grid screen against the stand-in's twelve-riddle quiz, on the manual clock.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsContentCell.h"
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"
#include "Classes/BrainTwists/BrainTwistsFlowLayout.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsLinkCell.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"
#include "Classes/BrainTwists/BrainTwistsVC.h"
#include "Classes/BrainTwists/HitPointTool.h"
#include "Classes/BrainTwists/PowerIntruduceView.h"
#include "Classes/BrainTwists/QuestionLogic.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using nlohmann::json;
using Type = BrainTwistsQuestionVCType;

// Two options per riddle, "A" scoring 0 and "B" scoring 1, so each has exactly one scoring answer.
// Ids run on from 900000: riddles(30) gives 900000 to 900029 with titles "Riddle 1" to "Riddle
// 30". A count of zero gives an empty list.
std::vector<std::shared_ptr<QuestionModel>> riddles(int count) {
    std::vector<std::shared_ptr<QuestionModel>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(
            QuestionModel::initWithDictionary({{"question_id", 900000 + i},
                                               {"title", "Riddle " + std::to_string(i + 1)},
                                               {"options",
                                                {{{"name", "A"}, {"description", "No"}, {"score", 0}},
                                                 {{"name", "B"}, {"description", "Yes"}, {"score", 1}}}}}));
    }
    return out;
}

// `count` levels in the shared store, with a current level (none: the progress has none).
void useLevels(int count, std::optional<std::int64_t> nowLevel) {
    auto& store = BrainModelHelp::shared();
    store.dataSource = riddles(count);
    // The progress is built from the list just stored, so the data source has to be set first. The
    // current level that createProgress chose is then overwritten, and passing none leaves the
    // progress in place but without a level, which differs from having no progress at all.
    store.brainTwistsModel = BrainTwistsHelp::createProgress(store.dataSource);
    store.brainTwistsModel->nowLevel = nowLevel;
}

// The store is shared by the whole process, so levels left in it would reach the next test.
// Afterwards there is no progress object, not merely an empty one.
void forgetLevels() {
    auto& store = BrainModelHelp::shared();
    store.dataSource.clear();
    store.brainTwistsModel.reset();
}

// Changes the shared device facts in place. Code that has already read the old size is not told
// here, so the tests call this before they ask for frames or build views.
void setScreen(double width, double height, double scale) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
        facts.screenWidth = width;
        facts.screenHeight = height;
        facts.screenScale = scale;
    });
}

// Compares the decoded pixels, because two separately loaded images are different objects. A
// missing image on either side counts as a mismatch, so a misspelt asset name fails instead of
// matching an empty image view.
bool sameImage(const std::optional<gfx::Image>& shown, const char* name) {
    const auto expected = ui::imageNamed(name);
    return shown && expected && shown->toRGBA() == expected->toRGBA();
}

// Accepts a null view, which counts as not shown. It looks at the view's own hidden flag and its
// direct parent; a hidden ancestor further up is not noticed.
bool onScreen(const std::shared_ptr<ui::View>& view) {
    return view && view->superview() && !view->isHidden();
}

// Usage events of one code as (enter, tab), oldest first.
std::vector<std::pair<std::string, std::string>> storedEvents(const std::string& operateCode) {
    // Lets pending work run out before the table is read, so that events sent just before the call
    // are counted.
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType("AT104Model");
    // The ids serve as the order of insertion. Callers take back() as the newest event, so this
    // sort must stay.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& record : records) {
        const auto fields = analyticstest::fieldsOf(json::parse(record->getJsonString()));
        if (fields.operateCode == operateCode) {
            // The helper marks a field that is not in the record as "<absent>". Turning that into
            // an empty string lets callers compare plain values.
            const auto orEmpty = [](const std::string& v) { return v == "<absent>" ? std::string() : v; };
            out.emplace_back(orEmpty(fields.enter), orEmpty(fields.tab));
        }
    }
    return out;
}

// ---- the path geometry, the layout and the cells

class BrainTwistsPathTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // At 414 points wide the expected frames below are whole numbers; narrower screens are
        // measured against this width, as in 375.0 / 414.
        setScreen(414, 896, 3);
    }
    void TearDown() override {
        forgetLevels();
        ScreenTest::TearDown();
    }
};

// Rows repeat in fours: tile on the left, connector, tile on the right, connector. At 414 the
// second tile starts at y 105, one tile height down, and row 4 is back at x 29 with y 210. At 375
// a tile's side is 105 * 375 / 414 = 95.1, taken as 95, while the connectors' x and width keep
// their fractions. The right tile keeps 36 points to the edge: 414 - 105 - 36 = 273 and 375 - 95 -
// 36 = 244.
TEST_F(BrainTwistsPathTest, FramesFollowTheScreenWidth) {
    struct Case {
        double width;
        int row;
        gfx::Rect frame;
    };
    const Case cases[] = {
        {414, 0, {29, 0, 105, 105}},
        {414, 1, {126, 46, 159, 105}},
        {414, 2, {273, 105, 105, 105}},
        {414, 3, {109, 151, 169, 105}},
        {414, 4, {29, 210, 105, 105}},
        {375, 2, {244, 95, 95, 95}},
        {375, 1, {29 + 97 * 375.0 / 414, 46, 144.0217, 95}},
        {375, 3, {29 + 80 * 375.0 / 414, 141, 153.0797, 95}},
    };
    for (const auto& c : cases) {
        setScreen(c.width, 812, 3);
        const auto frames = BrainTwistsHelp::levelRects(6);
        // Looking the frame up with at() makes a missing row fail the test by an exception instead
        // of comparing against an empty rectangle.
        const auto& frame = frames.at(ui::IndexPath::forItem(c.row, 0));
        const std::string label = std::to_string(c.width) + " row " + std::to_string(c.row);
        EXPECT_NEAR(frame.minX(), c.frame.minX(), 1e-3) << label;
        EXPECT_NEAR(frame.minY(), c.frame.minY(), 1e-3) << label;
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-3) << label;
        EXPECT_NEAR(frame.height(), c.frame.height(), 1e-3) << label;
    }
    // Only whole pairs get frames.
    for (const auto& [n, framed] : {std::pair{0, 0u}, {1, 0u}, {3, 2u}}) {
        EXPECT_EQ(BrainTwistsHelp::levelRects(n).size(), framed) << n;
    }
}

// With enough levels the count shown is the current level rounded up to ten: 10 gives 10 and 11
// gives 20. Each level takes two items, a tile and a connector. Once the end of the list is
// reached one more pair closes the path, so 300 levels give 602 items. A current level of 301,
// past the last, still shows 300. With an empty list the two counts part: 22 items but 2 frames.
TEST_F(BrainTwistsPathTest, LevelsAreRevealedTenAtATime) {
    struct Case {
        int levels;
        std::optional<std::int64_t> nowLevel;
        std::int64_t shown;
        std::int64_t items;
        std::int64_t frames;
    };
    const Case cases[] = {
        {300, 1, 10, 20, 20},
        {300, 10, 10, 20, 20},
        {300, 11, 20, 40, 40},
        {300, 295, 300, 602, 602},
        {300, 301, 300, 602, 602},
        {0, std::nullopt, 0, 22, 2},
        // Without a current level ten show even when fewer exist; the rest end the path.
        {5, std::nullopt, 10, 22, 22},
        {30, std::nullopt, 10, 20, 20},
    };
    for (const auto& c : cases) {
        useLevels(c.levels, c.nowLevel);
        const std::string label = std::to_string(c.levels) + "/" + std::to_string(c.nowLevel.value_or(-1));
        EXPECT_EQ(BrainTwistsHelp::visibleLevelCount(), c.shown) << label;
        EXPECT_EQ(BrainTwistsHelp::itemCount(), c.items) << label;
        EXPECT_EQ(BrainTwistsHelp::frameCount(), c.frames) << label;
    }
}

// Goes through the three states of the table: none gives a zero size, an empty one gives the
// screen width and a height of 10, and a filled one adds that same 10 below its lowest edge, 256 +
// 10 = 266.
TEST_F(BrainTwistsPathTest, TheLayoutReplaysItsTable) {
    BrainTwistsFlowLayout layout;
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{0, 0}));
    EXPECT_TRUE(layout.layoutAttributesForElementsInRect({0, 0, 414, 896}).empty());
    layout.rectDic.emplace();
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{414, 10}));
    layout.rectDic = BrainTwistsHelp::levelRects(4);
    // The lowest edge is connector 1's: 151 + 105.
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{414, 266}));
    // Whatever is asked for, every framed item comes back at its frame.
    const auto items = layout.layoutAttributesForElementsInRect({0, 0, 1, 1});
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        EXPECT_EQ(item.frame, layout.rectDic->at(item.indexPath));
    }
    // Four items occupy indexes 0 to 3, so item 4 is the first one without a frame and yields
    // nothing.
    EXPECT_FALSE(layout.layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(4, 0)).has_value());
    EXPECT_TRUE(layout.shouldInvalidateLayoutForBoundsChange({0, 50, 414, 896}));
}

class BrainTwistsCellsTest : public BrainTwistsPathTest {
protected:
    // The three inputs are plain fields here, so nothing is redrawn until updateContent runs. It
    // has to come last, or the tile would show the previous case.
    static void showTile(BrainTwistsContentCell& tile, int row, bool isMax = false) {
        tile.brainTwistsModel = BrainModelHelp::shared().brainTwistsModel;
        tile.isMax = isMax;
        tile.indexPath = ui::IndexPath::forItem(row, 0);
        tile.updateContent();
    }
    // A connector gets no separate update call: setting the index path is what makes it draw. The
    // model and isMax must therefore be in place before it.
    static void showLink(BrainTwistsLinkCell& link, int row, bool isMax = false) {
        link.brainTwistsModel = BrainModelHelp::shared().brainTwistsModel;
        link.isMax = isMax;
        link.setIndexPath(ui::IndexPath::forItem(row, 0));
    }
    // Counts the stars that are not hidden, so the result says how many are lit and not which
    // ones.
    static int starsShown(const BrainTwistsLinkCell& link) {
        int shown = 0;
        for (const auto& star : link.starList) {
            shown += star->isHidden() ? 0 : 1;
        }
        return shown;
    }
};

// A tile's level is row / 2 + 1, and it is open when that is not above the current level. The
// picture cycles through five: row 16 is level 9, (9 - 1) % 5 + 1 = 4, hence "star-4". With no
// current level, level 1 is open and level 2 closed. The closing tile, row 60 after 30 levels, has
// no title and the closed first picture.
TEST_F(BrainTwistsCellsTest, TilesOpenBelowTheCurrentLevel) {
    struct Case {
        std::optional<std::int64_t> nowLevel;
        int row;
        bool isMax;
        const char* title;
        const char* image;
    };
    const Case cases[] = {
        {25, 16, false, "09", "star-4"},
        {25, 18, false, "10", "star-5"},
        {3, 4, false, "03", "star-3"},
        {3, 6, false, "04", "star-04-black"},
        // Level 6 starts the colours again.
        {3, 10, false, "06", "star-01-black"},
        {25, 10, false, "06", "star-1"},
        {std::nullopt, 0, false, "01", "star-1"},
        {std::nullopt, 2, false, "02", "star-02-black"},
        {25, 60, true, "", "star-01-black"},
    };
    // One tile serves every case, as a recycled cell would, so whatever an earlier case set must
    // be overwritten by the next. The isMax case runs last and has to clear the title "02" left
    // before it.
    auto tile = ui::make<BrainTwistsContentCell>();
    for (const auto& c : cases) {
        useLevels(30, c.nowLevel);
        showTile(*tile, c.row, c.isMax);
        const std::string label =
            "row " + std::to_string(c.row) + " now " + std::to_string(c.nowLevel.value_or(0));
        EXPECT_EQ(tile->titleLab()->text(), c.title) << label;
        EXPECT_TRUE(sameImage(tile->iconImageView()->image(), c.image)) << label;
    }
}

// A connector in an odd row belongs to level (row + 1) / 2. It draws its line when that level is
// below the current one: at level 5, row 7 (level 4) has it and row 9 (level 5) has not. The lock
// appears at the end of a block of ten still to be passed, as in row 19 at level 5, and gives way
// to the line at level 25. Row 59, the last of thirty levels, carries neither.
TEST_F(BrainTwistsCellsTest, ConnectorsCarryTheLineTheStarsTheLockAndTheEnd) {
    struct Case {
        std::int64_t nowLevel;
        int row;
        bool isMax;
        bool line;
        bool lock;
        bool coming;
        int stars;
    };
    // Levels 1 to 3 hold 2 stars, none recorded, and 5 stars.
    const Case cases[] = {
        {5, 1, false, true, false, false, 2},    {5, 3, false, true, false, false, 0},
        {5, 5, false, true, false, false, 3},    {5, 7, false, true, false, false, 0},
        {5, 9, false, false, false, false, 0},   {5, 17, false, false, false, false, 0},
        {5, 19, false, false, true, false, 0},   {2, 1, false, true, false, false, 2},
        {2, 3, false, false, false, false, 0},   {25, 19, false, true, false, false, 0},
        {25, 59, false, false, false, false, 0}, {25, 61, true, false, false, true, 0},
    };
    auto left = ui::make<BrainTwistsLeftCell>();
    auto right = ui::make<BrainTwistsRightCell>();
    for (const auto& c : cases) {
        useLevels(30, c.nowLevel);
        auto& levels = BrainModelHelp::shared().brainTwistsModel->questionList;
        // Every case builds a fresh progress, so the stars are written again each time, before the
        // connector draws. The 5 checks the upper limit: a connector has three stars to light. The
        // unset value checks that no record means no stars.
        levels[0]->starNumber = 2;
        levels[1]->starNumber.reset();
        levels[2]->starNumber = 5;
        BrainTwistsLinkCell& link =
            (c.row - 1) / 2 % 2 == 0 ? static_cast<BrainTwistsLinkCell&>(*left) : *right;
        showLink(link, c.row, c.isMax);
        const std::string label = "row " + std::to_string(c.row) + " now " + std::to_string(c.nowLevel);
        EXPECT_EQ(!link.lineImageView()->isHidden(), c.line) << label;
        EXPECT_EQ(onScreen(link.lockImageView), c.lock) << label;
        EXPECT_EQ(onScreen(link.comingLab()), c.coming) << label;
        EXPECT_EQ(starsShown(link), c.stars) << label;
    }
    EXPECT_EQ(left->comingLab()->text(), "More levels coming soon");
    // The mirrored kinds carry each other's line image.
    EXPECT_TRUE(sameImage(left->lineImageView()->image(), "line_right"));
    EXPECT_TRUE(sameImage(right->lineImageView()->image(), "line_left"));
}

// ---- the energy points

class PowerTest : public testsupport::ScreenTest {};

// Reading has a side effect: a missing value is replaced by its default, 2 points or 10800
// seconds, and written back. Power is read first, so the store is known not to be full when the
// countdown is asked for.
TEST_F(PowerTest, TheFirstReadsStoreTheDefaults) {
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_EQ(HitPointTool::powerValue(), 2);
    EXPECT_EQ(defaults.optionalInteger(HitPointTool::kPowerValueKey), 2);
    EXPECT_EQ(HitPointTool::remainTime(), 10800);
    EXPECT_EQ(defaults.optionalInteger(HitPointTool::kRemainTimeKey), 10800);
    // A full store reads no countdown and leaves its key alone.
    defaults.set(HitPointTool::kPowerValueKey, 5);
    defaults.removeObjectForKey(HitPointTool::kRemainTimeKey);
    EXPECT_EQ(HitPointTool::remainTime(), 0);
    EXPECT_FALSE(defaults.objectForKey(HitPointTool::kRemainTimeKey).has_value());
    // Anything but an integer is replaced.
    defaults.set(HitPointTool::kPowerValueKey, "three");
    EXPECT_EQ(HitPointTool::powerValue(), 2);
}

// The hours wrap at 24: 86400 + 3661 seconds is 25 hours, 1 minute and 1 second, shown as
// "01:01:01", the same as 3661 alone.
TEST_F(PowerTest, TheCountdownKeepsHoursWithinADay) {
    for (const auto& [seconds, text] : {std::pair<std::int64_t, const char*>{10800, "03:00:00"},
                                        {3661, "01:01:01"},
                                        {0, "00:00:00"},
                                        {86400 + 3661, "01:01:01"}}) {
        EXPECT_EQ(PowerIntruduceView::formatCountdown(seconds), text) << seconds;
    }
}

// The container sizes are given for a width of 414 and scaled to 375. With the countdown shown,
// the scroll view moves down by 18 and loses 18 before scaling: 252 - 18 = 234. The offset itself
// is not scaled. A full store shows "00:00:00" even though 3661 seconds are stored.
TEST_F(PowerTest, APopUpShowsTheStoreAndFollowsItsChanges) {
    const double scale = 375.0 / 414;
    struct Case {
        std::int64_t power;
        bool countdown;
        double top;
        double height;
    };
    const Case cases[] = {{5, false, 0, 252 * scale}, {4, true, 18, 234 * scale}, {2, true, 18, 234 * scale}};
    for (const auto& c : cases) {
        // Both values must be stored before load(), since the pop-up is checked straight after it
        // without any notification.
        foundation::UserDefaults::standard().set(HitPointTool::kPowerValueKey, c.power);
        foundation::UserDefaults::standard().set(HitPointTool::kRemainTimeKey, 3661);
        auto popup = PowerIntruduceView::load();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->powerValueLabel()->text(), std::to_string(c.power));
        EXPECT_EQ(!popup->coutingLabel()->isHidden(), c.countdown) << c.power;
        EXPECT_EQ(popup->coutingLabel()->text(), c.countdown ? "01:01:01" : "00:00:00");
        EXPECT_DOUBLE_EQ(popup->scrollViewTop().constant(), c.top) << c.power;
        EXPECT_NEAR(popup->scrollViewHeight().constant(), c.height, 1e-9) << c.power;
        EXPECT_NEAR(popup->containerWidth().constant(), 366 * scale, 1e-9);
    }
    // The loop's last case left 2 points in the defaults, so this pop-up starts from "2".
    auto popup = PowerIntruduceView::load();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The payload is an array and not an object with named values. It must be ignored, leaving the
    // label at "2", although its first element is the same 5 that the next, well-formed post
    // carries.
    center.post(HitPointTool::kChangedNotification, nullptr, json::array({5, 0}));
    EXPECT_EQ(popup->powerValueLabel()->text(), "2");
    center.post(HitPointTool::kChangedNotification, nullptr, json{{"powerValue", 5}, {"remainTime", 0}});
    EXPECT_EQ(popup->powerValueLabel()->text(), "5");
    EXPECT_TRUE(popup->coutingLabel()->isHidden());
}

// ---- the level grid screen

class HomeStandIn : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.2, 0.2, 0.3, 1});
        setView(root);
    }
};

class BrainTwistsVCTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override {
        startStandIn();
        linkBundleResources();
        setScreen(375, 812, 2);
        forgetLevels();
        BrainTwistsDataHelper::shared().model.reset();
        // Cleared so that the back button test can tell that its own tap raised the flag.
        AdManager::shared().showIntersAdWhenBackHome = false;
        ui::Application::resetForTesting();
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<HomeStandIn>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        loadQuiz();
    }
    void TearDown() override {
        // Four seconds outlast the toast's three, so timers and transitions started by a test end
        // while the window still exists. The content is then taken out and the pending work run
        // before the host is destroyed.
        host->advance(4);
        host->window().setRootContent(nullptr);
        host->pump();
        testsupport::runUntilIdle();
        host.reset();
        forgetLevels();
    }
    // Fills the test bundle with links to the built resources instead of copies.
    // ZENTROVA_RESOURCES must name their directory.
    void linkBundleResources() {
        const char* built = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_NE(built, nullptr) << "run the tests through ctest";
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const auto name = entry.path().filename();
            // These two names are left out of the linking, so the bundle's directory gets neither
            // of them from the built resources.
            if (name != "Info.json" && name != "Settings.json") {
                std::filesystem::create_symlink(std::filesystem::canonical(entry.path()),
                                                bundle->path() / name);
            }
        }
        // Points the main bundle at the linked directory, so this has to follow the linking and
        // come before the first image or text is looked up.
        foundation::Bundle::resetMainForTesting(bundle->path());
    }
    // As the home screen loads it: the language's quiz, then every riddle's interpretation.
    void loadQuiz() {
        auto& data = BrainTwistsDataHelper::shared();
        data.quizIdForCurrentLanguage();
        bool loaded = false;
        data.netWorkHelper->loadQuizDetail(data.quizId, [&](std::shared_ptr<QuizDetailModel> detail) {
            data.setModelAndNotify(std::move(detail), [&](auto) { loaded = true; });
        });
        // The callbacks hold `loaded` by reference, so the function must not go on to return
        // before they have run. The same holds for `answered` below.
        waitFor([&] { return loaded; });
        quiz = data.model;
        ASSERT_NE(quiz, nullptr);
        ASSERT_EQ(quiz->questions.size(), 12u);
        bool answered = false;
        // The answers come back as a dictionary keyed by question id. The tests hand it to the
        // grid and later look up each level's interpretation in it.
        QuestionLogic::submitQuizAnswers(*quiz, [&](auto result) {
            answers = std::move(result);
            answered = true;
        });
        waitFor([&] { return answered; });
        testsupport::runUntilIdle();
        ASSERT_TRUE(answers.has_value());
    }
    // Pushed as the home screen pushes it, with the quiz arriving a turn later.
    std::shared_ptr<BrainTwistsVC> openGrid(std::shared_ptr<QuizDetailModel> detail) {
        auto grid = ui::make<BrainTwistsVC>();
        grid->answerDic = answers;
        grid->setQuizDetailModel(std::move(detail));
        navigation->pushViewController(grid, true);
        host->advance(0.5);
        return grid;
    }
    // Leaves a level as the user does, confirming when it is being played.
    void leave(BrainTwistsQuestionVC& level) {
        level.backAction();
        host->pump();
        for (const auto& view : host->window().subviews()) {
            if (auto confirm = std::dynamic_pointer_cast<BrainAlert>(view)) {
                ASSERT_TRUE(host->tap(*confirm->rightButton()));
            }
        }
        host->advance(1);
    }
    // Does nothing but wait when the grid is already on top, as after a refused tap. Otherwise one
    // screen is popped, so the caller must be at most one level above the grid.
    void backToGrid(const std::shared_ptr<BrainTwistsVC>& grid) {
        if (navigation->topViewController() != grid) {
            navigation->popViewController(false);
        }
        host->advance(0.5);
    }
    // Looks at direct subviews and returns the first toast's message; no toast gives nothing,
    // which stays distinct from an empty message.
    [[nodiscard]] std::optional<std::string> toastOn(ui::View& view) const {
        for (const auto& child : view.subviews()) {
            if (auto toast = std::dynamic_pointer_cast<ui::ToastView>(child)) {
                return toast->message();
            }
        }
        return std::nullopt;
    }
    // The grid is scrolled so that the item's centre is that of the area inside the insets, as far as
    // it can go.
    static bool centredOn(ui::CollectionView& grid, int item) {
        const auto frame = grid.layoutAttributesForItem(ui::IndexPath::forItem(item, 0));
        if (!frame) {
            return false;
        }
        const double height = grid.bounds().height();
        const auto inset = grid.adjustedContentInset();
        // The largest offset the content allows. Content shorter than the area would make it less
        // than the smallest offset, and std::clamp needs its bounds in order, hence the max.
        const double most = std::max(-inset.top, grid.contentSize().height + inset.bottom - height);
        // The centre of the area between the insets, measured from the top of the view. With a
        // height of 700, a top inset of 100 and none below, it is 100 + 600 / 2 = 400, so an item
        // centred at y 900 wants an offset of 500.
        const double middle = inset.top + (height - inset.top - inset.bottom) / 2;
        const double wanted = std::clamp(frame->frame.midY() - middle, -inset.top, most);
        return std::abs(grid.contentOffset().y - wanted) < 0.5;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<QuizDetailModel> quiz;
    std::optional<QuestionLogic::AnswerDictionary> answers;
};

// The view is loaded before the quiz is set, to catch the empty state first. Setting the quiz then
// changes nothing until a later turn, after which the path shrinks from 22 items to 20: ten of the
// twelve levels, with no closing pair yet.
TEST_F(BrainTwistsVCTest, AFirstVisitCreatesTheProgressAndShowsTenLevels) {
    ASSERT_FALSE(std::filesystem::exists(BrainTwistsHelp::progressPath()));
    auto grid = ui::make<BrainTwistsVC>();
    (void)grid->view();
    // Before the quiz: 22 empty items, laid out as 22 or 20.
    EXPECT_EQ(grid->itemCount(), 22);
    EXPECT_EQ(grid->flowLayout->rectDic->size(), 22u);
    grid->answerDic = answers;
    grid->setQuizDetailModel(quiz);
    EXPECT_TRUE(grid->dataSource.empty()) << "the questions come a turn later";
    navigation->pushViewController(grid, true);
    host->advance(0.5);
    EXPECT_EQ(grid->dataSource.size(), 12u);
    EXPECT_EQ(grid->itemCount(), 20);
    EXPECT_EQ(grid->flowLayout->rectDic->size(), 20u);
    // Read from disk and not from the store, which shows that the new progress was saved and
    // starts at level 1.
    const auto text = foundation::FileManager::readTextFile(BrainTwistsHelp::progressPath());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(json::parse(*text)["nowLevel"], 1);
    EXPECT_FALSE(grid->nav()->otherButton()->isEnabled());
    EXPECT_TRUE(grid->nav()->otherButton()->isHidden());
    // The view was loaded well before the push, yet the page event is counted once.
    EXPECT_EQ(storedEvents("f000_brain_page").size(), 1u);
}

// With level 3 current, row 0 (level 1) opens as an answer, row 4 (level 3) as a question, and row
// 6 (level 4) is refused with a toast. Connector rows push nothing and show no toast, but send the
// event like the tiles.
TEST_F(BrainTwistsVCTest, ATapOpensAPassedOrTheCurrentLevelAndRefusesTheRest) {
    auto grid = openGrid(quiz);
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 3;
    struct Case {
        int row;
        std::optional<Type> opened;  // none: nothing is pushed
        bool toast;
        std::string tab;
    };
    const Case cases[] = {
        {0, Type::AnswerType, false, "1"},
        {4, Type::QuestionType, false, "3"},
        {6, std::nullopt, true, "4"},
        {1, std::nullopt, false, "1"},
        // A tile and its connector send the same level.
        {12, std::nullopt, true, "7"},
        {13, std::nullopt, false, "7"},
    };
    for (const auto& c : cases) {
        // Events pile up over the cases, so each one is checked by the growth of the list and its
        // newest entry.
        const auto sent = storedEvents("c000_brain_num").size();
        grid->selectLevel(c.row);
        host->pump();
        const std::string label = "row " + std::to_string(c.row);
        auto level = std::dynamic_pointer_cast<BrainTwistsQuestionVC>(navigation->topViewController());
        EXPECT_EQ(level ? level->type : std::nullopt, c.opened) << label;
        if (level) {
            EXPECT_EQ(level->questionNumber, c.row / 2 + 1) << label;
            EXPECT_EQ(level->interpretationView()->answerModel, answers->at(level->model->questionId))
                << label;
        }
        EXPECT_EQ(toastOn(*grid->view()) ==
                      std::optional<std::string>("Pass the levels before this one to open it"),
                  c.toast)
            << label;
        const auto events = storedEvents("c000_brain_num");
        ASSERT_EQ(events.size(), sent + 1) << label;
        EXPECT_EQ(events.back().second, c.tab) << label;
        if (level) {
            leave(*level);
        }
        backToGrid(grid);
        // Without this wait the toast from row 6 would still be on the view when row 1 checks that
        // there is none.
        host->advance(3.5);  // the toast's 3 s
    }
}

TEST_F(BrainTwistsVCTest, ReturningFromAReviewKeepsTheScrollAndFromPlayMovesIt) {
    auto grid = openGrid(quiz);
    auto& progress = *BrainModelHelp::shared().brainTwistsModel;
    progress.nowLevel = 8;
    grid->viewWillAppear(false);
    // The level was changed behind the grid's back, so appearing again is what makes it scroll.
    // Level 8 sits at item (8 - 1) * 2 = 14.
    host->advance(0.5);
    auto& list = *grid->collectionView();
    ASSERT_TRUE(centredOn(list, 14));
    grid->selectLevel(0);
    host->advance(0.5);
    EXPECT_TRUE(grid->isPushFinishQuestion);
    // Moves the list by hand to the top. If returning from the review scrolled to the current
    // level, the offset would no longer be 0.
    list.setContentOffset({0, 0});
    leave(*std::dynamic_pointer_cast<BrainTwistsQuestionVC>(navigation->topViewController()));
    backToGrid(grid);
    EXPECT_EQ(list.contentOffset().y, 0) << "a review returns where it was";
    // Passing level 10 of thirty reveals the next ten and moves to level 11.
    grid->setDataSource(riddles(30));
    host->advance(0.5);
    // The progress is fetched from the store again, because `progress` still refers to the object
    // taken before the data source was changed.
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 10;
    grid->selectLevel(18);
    host->advance(0.5);
    EXPECT_FALSE(grid->isPushFinishQuestion);
    // Raised while level 10 is still open, which stands for passing it. On return the grid must
    // notice the change by itself: 11 rounds up to 20 levels, so 40 items, and level 11 is item
    // 20.
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 11;
    leave(*std::dynamic_pointer_cast<BrainTwistsQuestionVC>(navigation->topViewController()));
    backToGrid(grid);
    EXPECT_EQ(grid->itemCount(), 40);
    EXPECT_EQ(grid->flowLayout->rectDic->size(), 40u);
    EXPECT_TRUE(centredOn(list, 20));
}

TEST_F(BrainTwistsVCTest, BackAsksHomeForItsInterstitialAndPops) {
    auto grid = openGrid(quiz);
    bool flagWhenLeaving = false;
    // Samples the flag at the moment the navigation controller is about to show a screen. A check
    // after the pop could not tell whether the flag was raised in time for home to see it.
    struct Watch : ui::NavigationControllerDelegate {
        bool* seen;
        explicit Watch(bool* seen) : seen(seen) {}
        void willShowViewController(ui::NavigationController&, ui::ViewController&, bool) override {
            *seen = AdManager::shared().showIntersAdWhenBackHome;
        }
    };
    // Kept in a local so that the delegate, and the bool it points to, both last until the end of
    // the test.
    auto watch = std::make_shared<Watch>(&flagWhenLeaving);
    navigation->setDelegate(watch);
    ASSERT_TRUE(host->tap(*grid->nav()->backButton()));
    host->advance(1);
    EXPECT_TRUE(flagWhenLeaving);
    EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
}

// No questions means no progress object and no file, so a failed load does not leave an empty
// progress behind. The path still has its 22 placeholder items, and a tap on one is reported
// without opening anything.
TEST_F(BrainTwistsVCTest, AMissingQuizPreparesNothing) {
    auto grid = openGrid(nullptr);
    EXPECT_TRUE(grid->dataSource.empty());
    EXPECT_EQ(BrainModelHelp::shared().brainTwistsModel, nullptr);
    EXPECT_FALSE(std::filesystem::exists(BrainTwistsHelp::progressPath()));
    EXPECT_EQ(grid->itemCount(), 22);
    // Taps on the empty path send the event only.
    grid->selectLevel(0);
    host->pump();
    EXPECT_EQ(navigation->topViewController(), grid);
    EXPECT_EQ(storedEvents("c000_brain_num").size(), 1u);
}

TEST_F(BrainTwistsVCTest, GoldenGridAtLevelThree) {
    auto grid = openGrid(quiz);
    auto& progress = *BrainModelHelp::shared().brainTwistsModel;
    progress.nowLevel = 3;
    progress.questionList[0]->starNumber = 3;
    progress.questionList[1]->starNumber = 2;
    // Stars and level were set directly on the shared progress, so the grid has to appear again to
    // draw them.
    grid->viewWillAppear(false);
    host->advance(0.5);
    // Drawn anew at scale 2, matching the 375 by 812 screen from SetUp, so the picture is 750 by
    // 1624 pixels. Changing that screen size means a new golden image.
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "grid-level3-375x812@2x"));
}

}  // namespace
