/*
 * Checks a collection view together with its layouts, cell reuse, selection, snapping and paging.
 * Each test configures a layout and the item counts, then calls makeView, which connects them and
 * runs the first layout pass. From there the view asks the Items object for cells and sizes and
 * reports selection and scrolling back to it. Gestures are sent as touches through the window,
 * with the test clock supplying their speed and the time for scrolling to settle.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// Carries two pieces of visible state, text and a flag, so that reuse tests can tell which item a
// cell was last filled for.
class TextCell : public CollectionViewCell {
public:
    TextCell() {
        label = make<Label>();
        contentView()->addSubview(label);
    }
    void prepareForReuse() override {
        // The base class resets its own part, then this class clears what it added.
        CollectionViewCell::prepareForReuse();
        label->setText("");
        marked = false;
    }
    std::shared_ptr<Label> label;
    bool marked = false;
};

class HeaderView : public CollectionReusableView {};

// Serves as data source and delegate at once and records the callbacks the tests compare.
class Items final : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // One entry per section, so the vector's length is the section count. A section index must
    // stay below it.
    std::vector<int> counts{20};
    // Sizes for individual items. A path without an entry returns nullopt, which leaves the size
    // to the layout's itemSize.
    std::map<IndexPath, gfx::Size> sizes;
    std::vector<std::string> events;
    int made = 0;

    int numberOfSections(CollectionView&) override { return static_cast<int>(counts.size()); }
    int numberOfItemsInSection(CollectionView&, int section) override {
        return counts[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override {
        auto cell = view.dequeueReusableCell<TextCell>("text", path);
        cell->label->setText(std::to_string(path.section) + ":" + std::to_string(path.item()));
        // Only the first item of a section is marked, so a cell reused for a later item must lose
        // the flag.
        cell->marked = path.item() == 0;
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(
        CollectionView& view,
        std::string_view kind,
        const IndexPath& path) override {
        return view.dequeueReusableSupplementaryView(kind, "header", path);
    }
    std::optional<gfx::Size> sizeForItemAt(CollectionView&,
                                           CollectionViewLayout&,
                                           const IndexPath& path) override {
        auto it = sizes.find(path);
        return it == sizes.end() ? std::nullopt : std::optional<gfx::Size>(it->second);
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override {
        events.push_back("select " + std::to_string(path.item()));
    }
    void didDeselectItemAt(CollectionView&, const IndexPath& path) override {
        events.push_back("deselect " + std::to_string(path.item()));
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewWillEndDragging(ScrollView&, gfx::Point, gfx::Point& target) override {
        // The target is passed by reference and could be changed here; it is only copied for
        // comparison with the final offset.
        seenTarget = target;
    }
    gfx::Point seenTarget;
};

// Snaps the item nearest to the centre line to the middle of the view, as carousels do.
class CenterSnapLayout : public CollectionViewFlowLayout {
public:
    // Finds the item whose centre is closest to the view's centre line at the proposed offset and
    // shifts the offset by the difference. With a width of 375 and a proposal of 100, the line is
    // at 287.5; an item centred at 307.5 gives 100 + 307.5 - 287.5 = 120.
    gfx::Point targetContentOffsetForProposedContentOffset(gfx::Point proposed, gfx::Point) override {
        const gfx::Size size = collectionView()->bounds().size;
        const double centre = proposed.x + size.width / 2;
        std::optional<double> best;
        // Only items in the area visible at the proposed offset are candidates.
        for (const auto& a : layoutAttributesForElementsInRect(gfx::Rect({proposed.x, proposed.y}, size))) {
            // The strict comparison keeps the earlier item when two are equally near.
            if (!best || std::abs(a.center().x - centre) < std::abs(*best - centre)) {
                best = a.center().x;
            }
        }
        // With no item in the area there is nothing to snap to, so the proposal stands.
        return best ? gfx::Point{proposed.x + *best - centre, proposed.y} : proposed;
    }
};

// Puts items where a table of frames says and nowhere else, like the level map's layout.
class FrameTableLayout : public CollectionViewFlowLayout {
public:
    std::map<IndexPath, gfx::Rect> frames;
    int invalidationQuestions = 0;

    // The width is the furthest right edge in the table, or 0 when it is empty. The height stays
    // 0, so the content size alone does not cover the items.
    gfx::Size collectionViewContentSize() override {
        double right = 0;
        for (const auto& [path, frame] : frames) {
            right = std::max(right, frame.maxX());
        }
        return {right, 0};
    }
    // Ignores the rectangle and returns every entry, leaving the view to decide which items are on
    // screen.
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect&) override {
        std::vector<CollectionViewLayoutAttributes> all;
        for (const auto& [path, frame] : frames) {
            auto a = CollectionViewLayoutAttributes::forCell(path);
            a.frame = frame;
            all.push_back(a);
        }
        return all;
    }
    // Changes the scroll direction while the view is still asking, so the view must cope with a
    // layout being modified inside this callback.
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) override {
        ++invalidationQuestions;
        setScrollDirection(CollectionViewScrollDirection::horizontal);
        return true;
    }
};

class CollectionViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
    }

    // Set the item counts before calling this, because the layout pass at the end already asks for
    // them. Cell and header classes are registered before that pass, since the data source
    // dequeues by identifier. Automatic inset adjustment is off so that offsets match the plain
    // numbers in the tests.
    std::shared_ptr<CollectionView> makeView(std::shared_ptr<CollectionViewLayout> layout,
                                             gfx::Rect frame = {0, 0, 375, 600}) {
        auto view = make<CollectionView>(frame, std::move(layout));
        view->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::never);
        view->registerClass<TextCell>("text");
        view->registerSupplementaryClass<HeaderView>(CollectionElementKindSectionHeader, "header");
        view->setDataSource(items);
        view->setDelegate(items);
        window->addSubview(view);
        window->layoutIfNeeded();
        return view;
    }

    // Moves in equal steps 1/60 s apart, so fewer steps mean a faster drag: 150 points in 5 steps
    // is 1800 points per second. The last move lands exactly on the end point, and the finger
    // lifts with no further delay, keeping that speed.
    void drag(gfx::Point from, gfx::Point to, int steps) {
        window->sendTouch(TouchPhase::began, 1, from);
        for (int i = 1; i <= steps; ++i) {
            time.advance(1.0 / 60);
            window->sendTouch(TouchPhase::moved, 1, from + (to - from) * (double(i) / steps));
        }
        window->sendTouch(TouchPhase::ended, 1, to);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Items> items = std::make_shared<Items>();
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesAndSpreadsTheRoomLeft) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setItemSize({100, 50});
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(20);
    layout->setSectionInset({5, 15, 5, 15});
    layout->setHeaderReferenceSize({0, 30});
    // Seven items at three per line give lines of 3, 3 and 1; the eighth item begins the second
    // section.
    items->counts = {7, 1};
    items->sizes[{0, 4}] = {100, 70};
    auto view = makeView(layout);

    // 345 points of room take three 100-point items; the 25 left over widen both gaps.
    const double gap = 10 + 25.0 / 2;
    // The y of 35 is the 30-point header plus the top inset of 5.
    EXPECT_EQ(view->layoutAttributesForItem({0, 0})->frame, gfx::Rect(15, 35, 100, 50));
    EXPECT_EQ(view->layoutAttributesForItem({0, 1})->frame, gfx::Rect(15 + 100 + gap, 35, 100, 50));
    EXPECT_EQ(view->layoutAttributesForItem({0, 2})->frame, gfx::Rect(260, 35, 100, 50));
    // The second line is as deep as its tallest item; the others sit in its middle.
    EXPECT_EQ(view->layoutAttributesForItem({0, 3})->frame, gfx::Rect(15, 35 + 50 + 20 + 10, 100, 50));
    EXPECT_EQ(view->layoutAttributesForItem({0, 4})->frame.minY(), 105);
    // A line of one is centred.
    EXPECT_EQ(view->layoutAttributesForItem({0, 6})->frame, gfx::Rect(137.5, 105 + 70 + 20, 100, 50));
    // Next section: its header, then its items.
    auto header = view->supplementaryView(CollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header);
    // Section 0 ends at 195 + 50 + 5 = 250: last line's top, item height and bottom inset.
    EXPECT_EQ(header->frame(), gfx::Rect(0, 250, 375, 30));
    EXPECT_EQ(view->layoutAttributesForItem({1, 0})->frame, gfx::Rect(137.5, 285, 100, 50));
    EXPECT_EQ(view->contentSize(), (gfx::Size{375, 340}));
    // The content is 340 high in a 600-point view, so all eight items show. Headers are not
    // counted.
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 8u);
    EXPECT_EQ(view->indexPathForItemAtPoint({300, 60}), (IndexPath{0, 2}));
    // x = 120 falls in the widened gap between item 0, which ends at 115, and item 1, which starts
    // at 137.5.
    EXPECT_FALSE(view->indexPathForItemAtPoint({120, 60}).has_value());

    // Scrolling sideways: columns down the height, sections side by side.
    layout->setScrollDirection(CollectionViewScrollDirection::horizontal);
    // A zero reference size removes the header, so the first item moves up from y = 35 to 5.
    layout->setHeaderReferenceSize({0, 0});
    view->layoutIfNeeded();
    EXPECT_EQ(view->layoutAttributesForItem({0, 0})->frame, gfx::Rect(15, 5, 100, 50));
    EXPECT_EQ(view->layoutAttributesForItem({0, 1})->frame.minX(), 15);
    EXPECT_GT(view->layoutAttributesForItem({0, 1})->frame.minY(), 55);
}

TEST_F(CollectionViewTest, ItemsAreReusedWithoutStaleStateAndFoundWhereTheyAre) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    items->counts = {50};
    auto view = makeView(layout);
    ASSERT_EQ(view->visibleCells().size(), 6u);
    auto first = std::dynamic_pointer_cast<TextCell>(view->cellForItem({0, 0}));
    ASSERT_TRUE(first && first->marked);
    view->selectItem(IndexPath{0, 0}, Animated::No, ScrollPosition::none);

    view->scrollToItem({0, 30}, ScrollPosition::centeredVertically, Animated::No);
    // Item 30 spans 3000 to 3100. Its middle, 3050, minus half the view height gives 2750.
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 3050 - 300);
    EXPECT_EQ(view->cellForItem({0, 0}), nullptr);
    // The cell object that showed item 0 is now in use elsewhere, so its text must match its new
    // path, and its mark and selection must be gone.
    auto path = view->indexPathForCell(*first);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(first->label->text(), "0:" + std::to_string(path->item()));
    EXPECT_FALSE(first->marked);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(view->indexPathForItemAtPoint({10, 3050}), (IndexPath{0, 30}));
    // The range 2750 to 3350 cuts items 27 and 33 in half, so seven cells are needed, one more
    // than at the top. The other two subviews are not cells.
    EXPECT_EQ(view->subviews().size(), 6u + 1 + 2);

    view->scrollToItem({0, 0}, ScrollPosition::top, Animated::No);
    // Selection belongs to the index path, not the cell: item 0 is selected again when it returns,
    // whichever cell shows it.
    EXPECT_TRUE(std::dynamic_pointer_cast<TextCell>(view->cellForItem({0, 0}))->isSelected());

    items->counts = {3};
    // Reloading also drops the selection, even though item 0 still exists among the three
    // remaining items.
    view->reloadData();
    view->layoutIfNeeded();
    EXPECT_EQ(view->visibleCells().size(), 3u);
    EXPECT_TRUE(view->indexPathsForSelectedItems().empty());
}

TEST_F(CollectionViewTest, ACustomLayoutSnapsTheNearestItemToTheCentre) {
    auto layout = std::make_shared<CenterSnapLayout>();
    layout->setScrollDirection(CollectionViewScrollDirection::horizontal);
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(20);
    // (375 - 100) / 2 = 137.5, which lets the first and last items reach the centre too.
    layout->setSectionInset({0, 137.5, 0, 137.5});
    items->counts = {30};
    auto view = makeView(layout, {0, 100, 375, 100});
    // A quick flick to the left: the natural resting place is moved onto an item's centre.
    drag({300, 150}, {150, 150}, 5);
    time.advance(5);
    EXPECT_EQ(items->events.back(), "didEndDecelerating");
    // Half the width is added because the offset marks the left edge; the lookup takes content
    // coordinates.
    const double centre = view->contentOffset().x + 187.5;
    const auto path = view->indexPathForItemAtPoint({centre, 50});
    ASSERT_TRUE(path.has_value());
    // The drag alone would end at offset 150, with the centre line at 337.5 and item 1 nearest. A
    // higher index shows that the flick's momentum counted.
    EXPECT_GT(path->item(), 1);
    EXPECT_NEAR(view->layoutAttributesForItem(*path)->frame.midX(), centre, 1e-6);
    // The delegate saw the snapped target, not the natural one.
    EXPECT_DOUBLE_EQ(items->seenTarget.x, view->contentOffset().x);
}

TEST_F(CollectionViewTest, PagingRestsOnWholePages) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setScrollDirection(CollectionViewScrollDirection::horizontal);
    layout->setItemSize({375, 200});
    layout->setMinimumLineSpacing(0);
    items->counts = {5};
    auto view = makeView(layout, {0, 0, 375, 200});
    view->setPagingEnabled(true);
    // A slow drag of less than half a page falls back; a flick turns the page.
    drag({300, 100}, {200, 100}, 60);
    time.advance(2);
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 0);
    // The same 100 points, now in 4/60 s instead of a full second. Speed, not distance, turns the
    // page.
    drag({300, 100}, {200, 100}, 4);
    time.advance(2);
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 375);
    // At rest the neighbouring pages only touch the view's edges, and touching does not count as
    // visible.
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 1}}));
    view->scrollToItem({0, 4}, ScrollPosition::centeredHorizontally, Animated::No);
    EXPECT_DOUBLE_EQ(view->contentOffset().x, 4 * 375);
}

TEST_F(CollectionViewTest, TapsSelectAndAnotherTapMovesTheSelection) {
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setItemSize({100, 100});
    items->counts = {6};
    auto view = makeView(layout);
    // Both touches use the same point with no clock advance, so this is a tap and not a drag.
    auto tap = [&](gfx::Point p) {
        window->sendTouch(TouchPhase::began, 1, p);
        window->sendTouch(TouchPhase::ended, 1, p);
    };
    tap({50, 50});
    tap({50, 50});
    tap({50, 170});
    // At most three 100-point items fit in 375, so the point at y = 170 is item 3. Tapping a
    // selected item reports select again without a deselect; moving the selection reports the
    // deselect first.
    EXPECT_EQ(items->events, (std::vector<std::string>{"select 0", "select 0", "deselect 0", "select 3"}));
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
    view->setAllowsMultipleSelection(true);
    tap({50, 50});
    tap({50, 170});
    // With multiple selection a tap toggles: item 0 joins item 3, then the second tap removes item
    // 3.
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));
}

TEST_F(CollectionViewTest, ALayoutOfItsOwnIsAskedOnEveryBoundsChange) {
    auto layout = std::make_shared<FrameTableLayout>();
    layout->frames[{0, 0}] = {0, 0, 80, 80};
    layout->frames[{0, 2}] = {500, 0, 80, 80};
    items->counts = {3};
    auto view = makeView(layout, {0, 0, 375, 100});
    EXPECT_EQ(view->contentSize(), (gfx::Size{580, 0}));
    // Item 1 has no frame, so it is not shown; item 2 is off screen.
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}}));
    // Building the view may already have asked, so only the increase after scrolling is checked.
    const int before = layout->invalidationQuestions;
    view->setContentOffset({300, 0});
    EXPECT_GT(layout->invalidationQuestions, before);
    EXPECT_EQ(layout->scrollDirection(), CollectionViewScrollDirection::horizontal);
    // The view now starts at 300, past item 0's right edge at 80, while item 2 at 500 has come
    // into range.
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(view->cellForItem({0, 2})->frame(), gfx::Rect(500, 0, 80, 80));
}

}  // namespace
}  // namespace ui
