// One similarity result card in the headless host: what each state and bucket shows, the save
// step's snapshot, reuse, and the bottom order on tall and short screens.

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"

#include <gtest/gtest.h>

#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

// Gives a result card plain red, blue and green squares as father, mother and baby, so that a
// pixel's colour tells which picture was drawn there. The fixture builds a host, a root view and
// one card for a chosen screen height. The tests then configure the card, pump the host and read
// its subviews, or set its handlers off by taps and direct calls. The screen's size has to be set
// before the card is made, and the card is released before its host.
std::optional<gfx::Image> solid(gfx::Color color) {
    return gfx::Image::filled(color, {60, 60});
}

class BabySimilarResultCellTest : public testsupport::ScreenTest {
protected:
    // May run more than once in a test, as the height test does, provided the old card and host
    // are released first. The card's frame stays 318 by 654 whatever the height, so a change in
    // the bottom order comes from the screen's height and not from the card's size.
    void show(double screenHeight = 812) {
        setScreen(375, screenHeight, 3);
        host = std::make_unique<shell::HeadlessHost>();
        auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, screenHeight));
        root->setBackgroundColor(gfx::colors::black);
        cell = BabySimilarResultCell::make();
        cell->setFrame({28, 0, 318, 654});
        root->addSubview(cell);
        host->setRootView(root);
        host->pump();
    }
    // Releases the card before the host that displayed it, and both before the base fixture undoes
    // its own setup.
    void TearDown() override {
        cell.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    // Taps the pill and lets its press animation end, after which it fires.
    void tapSave() {
        host->tap(*cell->saveBtn()->unlockButton());
        host->advance(0.5);
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<BabySimilarResultCell> cell;
    std::optional<gfx::Image> father = solid(gfx::colors::red);
    std::optional<gfx::Image> mother = solid(gfx::colors::blue);
    std::optional<gfx::Image> baby = solid(gfx::colors::green);
};

TEST_F(BabySimilarResultCellTest, ConfigureShowsTheStateAndTheBucket) {
    // The success flag is the expectation for the whole look: it decides which group of views is
    // hidden, the pill's opacity and whether it takes taps. The last row shows that a missing
    // state looks like retry and a missing ratio like the 0.3 bucket.
    struct Case {
        const char* name;
        bool withPicture;
        std::optional<CellState> state;
        std::optional<BabySimilarRatio> ratio;
        bool success;
        const char* tip;
        const char* bar;
        const char* verdictKey;
    };
    const Case cases[] = {
        {"success 0.3", true, CellState::success, BabySimilarRatio::ratio_03, true, "Dad 30% · Mum 70%",
         "thirtySimilar", "babySimilar_tips_like_mom"},
        {"success 0.5", true, CellState::success, BabySimilarRatio::ratio_05, true, "Dad 50% · Mum 50%",
         "fiftySimilar", "babySimilar_tips_half"},
        {"success without a picture", false, CellState::success, BabySimilarRatio::ratio_07, true,
         "Dad 70% · Mum 30%", "seventySimilar", "babySimilar_tips_like_dad"},
        {"retry 0.7", false, CellState::retry, BabySimilarRatio::ratio_07, false, "Dad 70% · Mum 30%",
         "seventySimilar", "babySimilar_tips_like_dad"},
        {"no state, no ratio", false, std::nullopt, std::nullopt, false, "Dad 30% · Mum 70%", "thirtySimilar",
         "babySimilar_tips_like_mom"},
    };
    show();
    for (const auto& c : cases) {
        // One card goes through all rows, so a row also checks that nothing is left of the one
        // before. The third row, for example, has no picture and must replace the second row's
        // green one with the placeholder.
        cell->configure(c.withPicture ? baby : std::nullopt, c.state, c.ratio, father, mother);
        host->pump();
        EXPECT_EQ(cell->state, c.state) << c.name;
        EXPECT_TRUE(uitest::sameBytes(cell->imageView()->image(),
                                      c.withPicture ? baby : ui::imageNamed("babySimilar_defalut_girl")))
            << c.name;
        // The conversions to the base view type give the list a single element type, which a loop
        // over a braced list needs.
        for (const auto& part :
             {std::shared_ptr<ui::View>(cell->blurView()), std::shared_ptr<ui::View>(cell->titleLabel()),
              std::shared_ptr<ui::View>(cell->actionButton()),
              std::shared_ptr<ui::View>(cell->actionImageView()),
              std::shared_ptr<ui::View>(cell->unlockPrecentTipLab())}) {
            EXPECT_EQ(part->isHidden(), c.success) << c.name;
        }
        for (const auto& part : {std::shared_ptr<ui::View>(cell->dadImageView()),
                                 std::shared_ptr<ui::View>(cell->momImageView()),
                                 std::shared_ptr<ui::View>(cell->precentTipLab())}) {
            EXPECT_EQ(part->isHidden(), !c.success) << c.name;
        }
        // The pill stays visible outside success, dimmed to 0.6, and the next check makes sure
        // that it also stops taking taps.
        EXPECT_DOUBLE_EQ(cell->saveBtn()->alpha(), c.success ? 1 : 0.6) << c.name;
        EXPECT_EQ(cell->saveBtn()->isUserInteractionEnabled(), c.success) << c.name;
        EXPECT_TRUE(cell->saveBtn()->iconView()->isHidden()) << c.name;
        EXPECT_EQ(cell->saveBtn()->iconView()->bounds().size, (gfx::Size{0, 0})) << c.name;
        EXPECT_EQ(cell->precentTipLab()->text(), c.tip) << c.name;
        EXPECT_EQ(cell->unlockPrecentTipLab()->text(), c.tip) << c.name;
        EXPECT_TRUE(
            uitest::sameBytes(cell->similarRatioV()->similarRatioImg()->image(), ui::imageNamed(c.bar)))
            << c.name;
        EXPECT_EQ(LabelExtension::localizableKey(*cell->similarRatioV()->morelikeTipLab()),
                  localizedString(c.verdictKey))
            << c.name;
        if (!c.success) {
            EXPECT_TRUE(
                uitest::sameBytes(cell->actionImageView()->image(), ui::imageNamed("babySimilar_error")))
                << c.name;
            EXPECT_EQ(cell->actionButton()->title(ui::ControlState::normal), "Retry now") << c.name;
        }
    }
}

TEST_F(BabySimilarResultCellTest, SaveHandsOnASnapshotOnlyOfASuccess) {
    show();
    std::vector<std::pair<std::optional<gfx::Image>, std::optional<int>>> saved;
    // Stores the picture and the row of a call together, so that later checks can tell a missing
    // picture from a missing row.
    cell->saveNowHandler = [&](std::optional<gfx::Image> snapshot, std::optional<int> row) {
        saved.emplace_back(std::move(snapshot), row);
    };
    // Before the collection sets a row, none is passed on.
    cell->configure(baby, CellState::success, BabySimilarRatio::ratio_05, father, mother);
    host->pump();
    tapSave();
    cell->row = 2;
    tapSave();
    // Stops the test here if a tap was lost, since the lines below index both entries.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].second, std::nullopt);
    EXPECT_EQ(saved[1].second, 2);
    const auto& snapshot = saved[1].first;
    ASSERT_TRUE(snapshot);
    const auto side = cell->imageView()->bounds().width();
    // The screen was set up with a scale of 3, so a snapshot has three pixels for a point of the
    // picture view's width.
    EXPECT_EQ(snapshot->pixelWidth(), static_cast<int>(side * 3));
    // The picture unblurred at the top, the thumbnails at the bottom corners, the tip between them.
    EXPECT_TRUE(uitest::colorIs(snapshot, static_cast<int>(side * 1.5), 30, {0, 255, 0, 255}, 8));
    // Sample points are worked out in points and then multiplied by 3. The father's lies 6 + 34 =
    // 40 points from the left edge and 3 + 34 = 37 from the bottom; the mother's mirrors it from
    // the right edge.
    EXPECT_TRUE(
        uitest::colorIs(snapshot, (6 + 34) * 3, static_cast<int>((side - 3 - 34) * 3), uitest::kRed, 8));
    EXPECT_TRUE(uitest::colorIs(snapshot, static_cast<int>((side - 6 - 34) * 3),
                                static_cast<int>((side - 3 - 34) * 3), uitest::kBlue, 8));

    // In retry the dimmed pill ignores taps; the save step itself passes no picture.
    cell->configure(std::nullopt, CellState::retry, BabySimilarRatio::ratio_05, father, mother);
    host->pump();
    tapSave();
    EXPECT_EQ(saved.size(), 2u);
    // Calling the step directly goes round the disabled pill. The handler still runs, with the row
    // set earlier but without a picture, so a receiver has to cope with an empty snapshot.
    cell->saveTapped();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_FALSE(saved[2].first);
    EXPECT_EQ(saved[2].second, 2);
}

TEST_F(BabySimilarResultCellTest, ReuseClearsThePictureAndOnlyTheActionHandler) {
    show();
    int actions = 0;
    int retryLinks = 0;
    int saves = 0;
    // The three counters separate what reuse drops from what it keeps. After reuse the action
    // count stays at 1, while the link count goes from 1 to 2 and the save count from 0 to 1.
    // Whoever reuses a card must therefore set the action handler again.
    cell->actionHandler = [&] { ++actions; };
    cell->retryAlertHandler = [&] { ++retryLinks; };
    cell->saveNowHandler = [&](std::optional<gfx::Image>, std::optional<int>) { ++saves; };
    cell->configure(std::nullopt, CellState::retry, BabySimilarRatio::ratio_03, father, mother);
    host->pump();
    host->tap(*cell->actionButton());
    host->tap(*cell->retryBtn());
    host->pump();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(retryLinks, 1);

    cell->prepareForReuse();
    EXPECT_FALSE(cell->imageView()->image());
    EXPECT_TRUE(cell->blurView()->isHidden());
    EXPECT_TRUE(cell->actionButton()->isHidden());
    // Reuse has hidden the action button, so the steps are called directly rather than by taps;
    // what is tested is the handlers and not the views.
    cell->handleButtonTap();
    cell->retryAlertTap();
    cell->saveTapped();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(retryLinks, 2);
    EXPECT_EQ(saves, 1);
}

TEST_F(BabySimilarResultCellTest, BottomOrderFollowsTheScreenHeight) {
    struct Case {
        double height;
        bool saveFirst;
    };
    // The two heights stand on either side of the switch: at 812 points the save pill is above the
    // retry view, at 811 below it.
    for (const auto& c : {Case{812, true}, Case{811, false}}) {
        show(c.height);
        const double save = cell->saveBtn()->frame().minY();
        const double retry = cell->retryView()->frame().minY();
        EXPECT_EQ(save < retry, c.saveFirst) << c.height;
        // The ratio view is wider than the card and not clipped by it.
        EXPECT_DOUBLE_EQ(cell->similarRatioV()->frame().width(), 325) << c.height;
        // Centred on the card, the wider view sticks out evenly: (318 − 325) / 2 = −3.5.
        EXPECT_DOUBLE_EQ(cell->similarRatioV()->frame().minX(), -3.5) << c.height;
        cell.reset();
        host.reset();
    }
}

}  // namespace
