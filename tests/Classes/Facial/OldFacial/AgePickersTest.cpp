// The two age pickers of the face-ageing editor: the row of six buttons (tags 600 + age) and the ads
// plan's carousel that snaps the nearest age to the centre.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/Facial/OldFacial/AdsPlanGrowOldSelectAgeView.h"
#include "Classes/Facial/OldFacial/GrowOldSelectAgeView.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Puts either picker into one root view of a headless window and collects what it reports. The
// reports are kept as whole lists, so a test also sees a report that came twice or should not have
// come.
class AgePickersTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(ui::Screen::bounds());
        host->setRootView(root);
        host->window().makeKeyAndVisible();
    }
    void TearDown() override {
        // The pickers' callbacks capture the fixture, so scrolling still under way is run out
        // before the views and the host are dropped.
        host->advance(2);
        root.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    // The callbacks are attached after the view is in the tree, and a second then passes for the
    // first layout and scroll. Tests therefore start from a carousel at rest, and what it reports
    // in that second is in the lists too.
    std::shared_ptr<AdsPlanGrowOldSelectAgeView> carousel() {
        auto view = AdsPlanGrowOldSelectAgeView::make({0, 200, ui::Screen::size().width, 77});
        root->addSubview(view);
        view->ageButtonTapped = [this](int index) { taps.push_back(index); };
        view->scrollConstrastItem = [this](int index) { settles.push_back(index); };
        host->advance(1);
        return view;
    }
    // Gives null when the collection view has no cell for the item or the cell is of another
    // class, so callers assert on it or bring the item into view first.
    [[nodiscard]] static std::shared_ptr<AgeCollectionViewCell> cell(AdsPlanGrowOldSelectAgeView& view,
                                                                     int item) {
        return std::dynamic_pointer_cast<AgeCollectionViewCell>(
            view.collectionView->cellForItem(ui::IndexPath::forItem(item, 0)));
    }
    // Where the centre line falls in the content.
    [[nodiscard]] static double centreLine(const AdsPlanGrowOldSelectAgeView& view) {
        // The offset is the left edge of the visible part. With an offset of 100 and a width of
        // 300 the centre line falls at 250.
        return view.collectionView->contentOffset().x + view.collectionView->bounds().width() / 2;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    // Holds button tags such as 680 in the row's test, but item indices from 0 to 5 in the
    // carousel's tests.
    std::vector<int> taps;
    std::vector<int> settles;
};

TEST_F(AgePickersTest, TheRowReportsTheTagOfAnotherButtonOnly) {
    auto row = GrowOldSelectAgeView::make({0, 100, 345, GrowOldSelectAgeView::kHeight});
    root->addSubview(row);
    row->ageButtonTapped = [this](int tag) { taps.push_back(tag); };
    host->advance(0.1);
    EXPECT_EQ(row->selectIndex, 660);
    EXPECT_FALSE(row->mid().selectedView->isHidden());
    EXPECT_TRUE(row->mid().ageLabel->isHighlighted());
    EXPECT_TRUE(row->ten().selectedView->isHidden());
    for (const auto& line : row->lines()) {
        EXPECT_DOUBLE_EQ(line->alpha(), 0.1);
    }

    struct Case {
        const GrowOldSelectAgeView::AgeGroup* group;
        // All the reports so far, not just the one from this tap.
        std::vector<int> reported;
    };
    // The middle button starts selected, so tapping it reports nothing. The second tap on the
    // right button leaves the list at 680 alone for the same reason.
    const Case cases[] = {
        {&row->mid(), {}},
        {&row->right(), {680}},
        {&row->right(), {680}},
        {&row->ten(), {680, 610}},
        {&row->twentyFive(), {680, 610, 625}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(host->tap(*c.group->button));
        EXPECT_EQ(taps, c.reported);
        EXPECT_FALSE(c.group->selectedView->isHidden());
        EXPECT_TRUE(c.group->ageLabel->isHighlighted());
    }
    // The loop looks only at the button just tapped, so this checks that earlier choices lost
    // their mark and highlight.
    EXPECT_TRUE(row->mid().selectedView->isHidden());
    EXPECT_TRUE(row->ten().selectedView->isHidden());
    EXPECT_FALSE(row->ten().ageLabel->isHighlighted());
}

TEST_F(AgePickersTest, TheCarouselStartsAtSixtyCentredAndHighlightedWithItsEndLinesHidden) {
    auto view = carousel();
    ASSERT_EQ(view->selectIndex, 4);
    const auto attributes = view->collectionView->layoutAttributesForItem(ui::IndexPath::forItem(4, 0));
    ASSERT_TRUE(attributes);
    EXPECT_NEAR(attributes->center().x, centreLine(*view), 0.5);
    for (int item = 0; item < 6; ++item) {
        // Centring each item in turn makes sure it has a cell to inspect. A scroll made in code
        // must not count as a choice: the highlight stays on item 4 and, as checked below, neither
        // callback fires.
        view->collectionView->scrollToItem(ui::IndexPath::forItem(item, 0),
                                           ui::ScrollPosition::centeredHorizontally, ui::Animated::No);
        host->pump();
        const auto shown = cell(*view, item);
        ASSERT_TRUE(shown) << item;
        EXPECT_EQ(shown->age_AgeLabel->text(), view->ageArr[static_cast<std::size_t>(item)]);
        EXPECT_EQ(shown->age_AgeLabel->isHighlighted(), item == 4);
        // The first cell has no neighbour before it and the last none after it, so the line on
        // that side is hidden.
        EXPECT_EQ(shown->leadingLine->isHidden(), item == 0);
        EXPECT_EQ(shown->tralingLine->isHidden(), item == 5);
    }
    EXPECT_DOUBLE_EQ(view->collectionView->decelerationRate(), ui::ScrollView::kDecelerationRateFast);
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(settles.empty());
}

TEST_F(AgePickersTest, ATapReportsTheItemThenCentresIt) {
    auto view = carousel();
    const auto next = cell(*view, 5);
    ASSERT_TRUE(next);
    ASSERT_TRUE(host->tap(*next));
    host->advance(1);
    // Comparing the whole list also proves that the tap was reported once.
    EXPECT_EQ(taps, std::vector<int>{5});
    EXPECT_EQ(view->selectIndex, 5);
    const auto attributes = view->collectionView->layoutAttributesForItem(ui::IndexPath::forItem(5, 0));
    EXPECT_NEAR(attributes->center().x, centreLine(*view), 0.5);
    EXPECT_TRUE(cell(*view, 5)->age_AgeLabel->isHighlighted());
    // The scroll that follows a tap is not reported as a settle, so the owner hears of the choice
    // through one callback only.
    EXPECT_TRUE(settles.empty());
}

TEST_F(AgePickersTest, AFlingComesToRestOnACentredItemAndReportsIt) {
    auto view = carousel();
    // About half of the view's height of 77, which keeps the finger on the items.
    const double y = 38;
    // A fling to the left moves the carousel on by some items; a short flick back settles on the
    // item it started from, and still reports it.
    host->drag(*view, {250, y}, {150, y}, 4, 1.0 / 120);
    host->advance(3);
    // Needed before back() is read, and it shows that one fling gives one report, not one for each
    // item passed.
    ASSERT_EQ(settles.size(), 1u);
    const int rested = settles.back();
    // The indices end at 5, so above 4 means the last item.
    EXPECT_GT(rested, 4);
    EXPECT_EQ(view->selectIndex, rested);
    auto attributes = view->collectionView->layoutAttributesForItem(ui::IndexPath::forItem(rested, 0));
    EXPECT_NEAR(attributes->center().x, centreLine(*view), 0.5);
    EXPECT_TRUE(cell(*view, rested)->age_AgeLabel->isHighlighted());

    // A slow nudge that snaps back onto the same item.
    host->drag(*view, {200, y}, {212, y}, 6, 1.0 / 20);
    host->advance(3);
    ASSERT_EQ(settles.size(), 2u);
    EXPECT_EQ(settles.back(), rested) << "a settle on the same item still reports it";
    attributes = view->collectionView->layoutAttributesForItem(ui::IndexPath::forItem(settles.back(), 0));
    EXPECT_NEAR(attributes->center().x, centreLine(*view), 0.5);
    EXPECT_TRUE(taps.empty());
}

TEST_F(AgePickersTest, ADragReleasedWithoutDecelerationChangesNoSelection) {
    auto view = carousel();
    const double y = 38;
    const auto& list = *view->collectionView;
    // The points are written in the carousel's coordinates and converted to the root's, which the
    // host's touches use.
    host->touchDown(view->convertPoint({250, y}, root.get()));
    double x = 250;
    // Six moves, from 250 down to 200. The loop leaves x at 190, one step past the last point
    // touched.
    for (; x >= 200; x -= 10) {
        host->touchMove(view->convertPoint({x, y}, root.get()));
        host->advance(1.0 / 60);
    }
    // The finger brings item 5 exactly onto the centre line and stays: a release there has neither
    // speed nor a snap to make, so nothing decelerates.
    const auto next =
        list.collectionViewLayout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(5, 0));
    ASSERT_TRUE(next);
    // The 10 takes back the loop's extra step. The rest is the distance still to go: if item 5's
    // centre lies 23 right of the line, the finger moves from 200 to 177 and the content follows
    // it.
    x += 10 - (next->center().x - centreLine(*view));
    host->touchMove(view->convertPoint({x, y}, root.get()));
    // Holding still lets the speed of the drag die away before the release.
    host->advance(0.5);
    // The item's centre is in content coordinates and does not change with scrolling; only the
    // line moves. If the two did not meet here, the release would snap and the checks below would
    // test another case.
    ASSERT_NEAR(next->center().x, centreLine(*view), 1e-6);
    host->touchUp(view->convertPoint({x, y}, root.get()));
    host->advance(2);
    EXPECT_TRUE(settles.empty());
    EXPECT_EQ(view->selectIndex, 4) << "the centred item is not taken up";
    // Selection and highlight are out of step in this state: the index is still 4, but its label
    // is no longer highlighted.
    EXPECT_FALSE(cell(*view, 4)->age_AgeLabel->isHighlighted()) << "the drag took the highlight";
}

TEST_F(AgePickersTest, TheSnapPicksTheNearestCentreAndTheFirstOfATie) {
    auto view = carousel();
    auto& layout =
        *std::static_pointer_cast<AdsPlanSelectAgeViewLayout>(view->collectionView->collectionViewLayout());
    const double half = view->collectionView->bounds().width() / 2;
    const double w = AdsPlanGrowOldSelectAgeView::kItemWidth;
    struct Case {
        double centre;  // where the proposed centre line falls in the content
        double expected;
    };
    // Items lie edge to edge, so item n has its centre at n widths and a half. With a width of
    // 100, items 2 and 3 are centred at 250 and 350: 260 goes to 250, the border at 300 also goes
    // to 250, and 301 goes to 350.
    const Case cases[] = {
        {w * 2 + w / 2, w * 2 + w / 2},       // exactly on item 2's centre
        {w * 2 + w / 2 + 10, w * 2 + w / 2},  // nearer item 2
        {w * 3, w * 2 + w / 2},               // on the border of 2 and 3: the first wins
        {w * 3 + 1, w * 3 + w / 2},           // just past it
    };
    for (const auto& c : cases) {
        // The layout works with the left edge, so half the width is taken off here and added back
        // below. The y of 7 must come through unchanged.
        const auto target = layout.targetContentOffsetForProposedContentOffset({c.centre - half, 7}, {5, 0});
        EXPECT_NEAR(target.x + half, c.expected, 1e-9) << c.centre;
        EXPECT_EQ(target.y, 7);
    }
    // Far beyond every item nothing is in the rectangle: the proposal stands.
    const gfx::Point far{w * 40, 0};
    EXPECT_EQ(layout.targetContentOffsetForProposedContentOffset(far, {}), far);
    EXPECT_TRUE(layout.shouldInvalidateLayoutForBoundsChange({}));
}

}  // namespace
