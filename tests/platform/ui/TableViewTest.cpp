/*
 * Lays out a table in a window against a scripted data source and delegate, then checks which
 * cells exist, where rows and headers lie and which selection callbacks arrive in what order. A
 * test fills the source first and calls show(), which attaches it and forces a layout; it then
 * scrolls, taps or edits the source and reads the table back. After a reload the window has to be
 * laid out again before results are read. The cells count their constructions and resets, which is
 * how reuse becomes visible.
 */
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// A cell with per-row state: a title, and a badge only some rows show.
class BadgeCell : public TableViewCell {
public:
    explicit BadgeCell(std::string identifier) : TableViewCell(std::move(identifier)) {
        ++made;
        title = make<Label>();
        // Zero lifts the limit on lines, so long text can wrap and make its row taller.
        title->setNumberOfLines(0);
        contentView()->addSubview(title);
        // Tying all four edges to the content view lets the text decide the row height: 20 points
        // are added vertically, and 32 are taken from the width, leaving 343 of 375.
        title->makeConstraints([this](layout::ConstraintMaker& make) {
            make.edges().equalTo(*contentView()).insets({10, 16, 10, 16});
        });
        badge = make<View>(gfx::Rect(0, 0, 8, 8));
        badge->setHidden(true);
        contentView()->addSubview(badge);
    }
    // The data source only ever shows the badge and never hides it, so it has to be hidden here.
    // Otherwise a cell that once served a badged row would carry the badge to its next row.
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        badge->setHidden(true);
        title->setText("");
        ++reuses;
    }

    std::shared_ptr<Label> title;
    std::shared_ptr<View> badge;
    int reuses = 0;
    // Shared by all cells and therefore by all tests; SetUp() puts it back to zero before a table
    // can make any.
    static inline int made = 0;
};

// One object plays both roles, so show() hands the same pointer to the table twice. Tests steer it
// through its public fields and read the delegate calls back from the event list.
class Source final : public TableViewDataSource, public TableViewDelegate {
public:
    // Starts with one empty section, so a test that needs just one can assign to sections[0]
    // directly.
    std::vector<std::vector<std::string>> sections{{}};
    // Holds row numbers without a section: a number listed here gives the badge to that row in
    // every section.
    std::vector<int> badged;
    // While this is empty, heightForRowAt() gives no height and the table's own row height setting
    // applies, which the self-sizing test depends on.
    std::optional<double> fixedHeight;
    std::vector<std::string> events;
    std::optional<IndexPath> redirect;
    bool refuseSelection = false;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override {
        auto cell = table.dequeueReusableCell<BadgeCell>("badge", path);
        cell->title->setText(
            sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)]);
        if (std::find(badged.begin(), badged.end(), path.row) != badged.end()) {
            cell->badge->setHidden(false);
        }
        return cell;
    }
    // Only section 1 has a title, so tests with a single section get no titled header.
    std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
        return section == 1 ? std::optional<std::string>("Second") : std::nullopt;
    }
    std::optional<double> heightForRowAt(TableView&, const IndexPath&) override { return fixedHeight; }
    // Logs the row that was asked about, even if another one is chosen in the end. An empty result
    // refuses the selection, a different path moves it, and refusal wins when both are set.
    std::optional<IndexPath> willSelectRowAt(TableView&, const IndexPath& path) override {
        events.push_back("willSelect " + std::to_string(path.row));
        if (refuseSelection) {
            return std::nullopt;
        }
        return redirect ? redirect : path;
    }
    void didSelectRowAt(TableView&, const IndexPath& path) override {
        events.push_back("didSelect " + std::to_string(path.row));
    }
    void didDeselectRowAt(TableView&, const IndexPath& path) override {
        events.push_back("didDeselect " + std::to_string(path.row));
    }
    void didHighlightRowAt(TableView&, const IndexPath& path) override {
        events.push_back("highlight " + std::to_string(path.row));
    }
    void didUnhighlightRowAt(TableView&, const IndexPath& path) override {
        events.push_back("unhighlight " + std::to_string(path.row));
    }
};

std::vector<std::string> numbered(int count, const std::string& prefix = "Row ") {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(prefix + std::to_string(i));
    }
    return rows;
}

class TableViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BadgeCell::made = 0;
        window = make<Window>();
        table = make<TableView>(gfx::Rect(0, 0, 375, 600));
        // With no inset adjustment the top of the content is at offset 0, so offsets can be
        // compared directly with row positions.
        table->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::never);
        table->registerClass<BadgeCell>("badge");
        window->addSubview(table);
    }

    // Call this after the source is filled; the forced layout creates the cells at once, so they
    // can be inspected right away.
    void show() {
        table->setDataSource(source);
        table->setDelegate(source);
        window->layoutIfNeeded();
    }

    void tap(gfx::Point point) {
        window->sendTouch(TouchPhase::began, 1, point);
        window->sendTouch(TouchPhase::ended, 1, point);
    }

    // Looks in section 0 only. The result is null for a row that has no cell at the moment, so
    // dereference it only for rows on screen.
    std::shared_ptr<BadgeCell> cellAt(int row) {
        return std::dynamic_pointer_cast<BadgeCell>(table->cellForRow({0, row}));
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

TEST_F(TableViewTest, ReusedCellsCarryNoStateOfTheirEarlierRow) {
    source->sections[0] = numbered(100);
    source->fixedHeight = 50;
    source->badged = {0};
    show();
    // 600 points of height over rows of 50 show exactly twelve, rows 0 to 11.
    ASSERT_EQ(table->visibleCells().size(), 12u);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 0}));
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 11}));
    EXPECT_FALSE(cellAt(0)->badge->isHidden());
    table->selectRow(IndexPath{0, 0}, Animated::No, ScrollPosition::none);
    // Holding on to this object lets the test follow the same cell into its next row.
    auto firstCell = cellAt(0);
    ASSERT_TRUE(firstCell->isSelected());

    // Scrolling a screen down hands the first rows' cells to the rows that come.
    table->setContentOffset({0, 600});
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    const auto paths = table->indexPathsForVisibleRows();
    ASSERT_EQ(paths.size(), 12u);
    EXPECT_EQ(paths.front(), (IndexPath{0, 12}));
    // Which of the new rows receives this cell is not fixed, so its path is looked up and the
    // checks below are derived from it.
    const std::optional<IndexPath> reusedAt = table->indexPathForCell(*firstCell);
    ASSERT_TRUE(reusedAt.has_value());
    EXPECT_EQ(firstCell->reuses, 1);
    EXPECT_EQ(firstCell->title->text(), "Row " + std::to_string(reusedAt->row));
    EXPECT_TRUE(firstCell->badge->isHidden());
    EXPECT_FALSE(firstCell->isSelected());
    EXPECT_TRUE(firstCell->selectedBackgroundView()->isHidden());
    EXPECT_EQ(firstCell->frame(), gfx::Rect(0, 50.0 * reusedAt->row, 375, 50));
    // A whole new screen of rows was served from the first twelve cells.
    EXPECT_EQ(BadgeCell::made, 12);

    // Scrolling through the whole list makes no more cells than a screen holds, plus one.
    for (double y = 0; y <= 4400; y += 37) {
        table->setContentOffset({0, y});
    }
    EXPECT_LE(BadgeCell::made, 13);
    table->setContentOffset({0, 0});
    // The selection belongs to the row, not to the cell: it was gone from the reused cell above
    // and returns with row 0.
    EXPECT_TRUE(cellAt(0)->isSelected());
    EXPECT_FALSE(cellAt(0)->badge->isHidden());
    EXPECT_TRUE(cellAt(1)->badge->isHidden());
}

TEST_F(TableViewTest, SelfSizingRowsWrapTheirTextAtTheRowWidth) {
    const std::string longText(400, 'x');
    std::string words;
    for (int i = 0; i < 60; ++i) {
        words += "word ";
    }
    source->sections[0] = {"Short", words, "Short again"};
    table->setRowHeight(TableView::automaticDimension);
    // The estimate is deliberately unlike the result: the title's insets alone take up 20 points,
    // so the heights below can only come from measuring.
    table->setEstimatedRowHeight(20);
    show();

    // The size of one pixel in points, which each self-sized row has on top of its text and
    // insets.
    const double line = 1 / Screen::scale();
    const gfx::Rect first = table->rectForRow({0, 0});
    const gfx::Rect second = table->rectForRow({0, 1});
    const gfx::Rect third = table->rectForRow({0, 2});
    const double oneLine = cellAt(0)->title->sizeThatFits({343, 0}).height;
    EXPECT_NEAR(first.height(), oneLine + 20 + line, 0.5);
    // The long row wraps to several lines at 375 - 32 points and pushes the next row down.
    const auto wrapped = cellAt(1)->title;
    EXPECT_DOUBLE_EQ(wrapped->frame().width(), 343);
    EXPECT_GT(wrapped->currentLayout().lineCount(), 3);
    EXPECT_NEAR(second.height(), wrapped->frame().height() + 20 + line, 0.5);
    // Rows must touch without gaps once real heights have replaced the estimates.
    EXPECT_DOUBLE_EQ(second.minY(), first.maxY());
    EXPECT_DOUBLE_EQ(third.minY(), second.maxY());
    EXPECT_EQ(cellAt(2)->frame(), third);
    EXPECT_DOUBLE_EQ(table->contentSize().height, third.maxY());

    // A narrower table measures again: the long row grows.
    table->setFrame(gfx::Rect(0, 0, 200, 600));
    window->layoutIfNeeded();
    EXPECT_GT(table->rectForRow({0, 1}).height(), second.height());
    // 200 points less the two side insets of 16.
    EXPECT_DOUBLE_EQ(cellAt(1)->title->frame().width(), 168);
}

TEST_F(TableViewTest, TapsHighlightThenSelectAndTheDelegateMayRedirectOrRefuse) {
    source->sections[0] = numbered(5);
    source->fixedHeight = 60;
    show();
    // With rows of 60 points, y = 30 falls in row 0, 90 in row 1 and 150 in row 2.
    tap({100, 30});
    tap({100, 90});
    // The old row is deselected only after the delegate has been asked about the new one, and
    // before the new one is reported as selected.
    EXPECT_EQ(source->events, (std::vector<std::string>{"highlight 0", "unhighlight 0", "willSelect 0",
                                                        "didSelect 0", "highlight 1", "unhighlight 1",
                                                        "willSelect 1", "didDeselect 0", "didSelect 1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(cellAt(1)->isSelected());
    EXPECT_FALSE(cellAt(0)->isSelected());
    EXPECT_FALSE(cellAt(1)->selectedBackgroundView()->isHidden());

    source->events.clear();
    source->redirect = IndexPath{0, 4};
    // The finger lands on row 2, but the delegate's answer selects row 4.
    tap({100, 150});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));
    // The redirect is still set, yet the refusal decides, and the earlier selection stays as it
    // was.
    source->refuseSelection = true;
    tap({100, 30});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));

    // A finger that starts a drag selects nothing.
    source->events.clear();
    window->sendTouch(TouchPhase::began, 1, {100, 30});
    window->sendTouch(TouchPhase::moved, 1, {100, 80});
    window->sendTouch(TouchPhase::ended, 1, {100, 80});
    // Not even a highlight is reported, because the finger moved 50 points before the press was
    // passed on to a row.
    EXPECT_TRUE(source->events.empty());

    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    // The drag flashed the scroll indicator; it fades once the table rests.
    time.advance(1);
    EXPECT_DOUBLE_EQ(table->verticalScrollIndicator()->alpha(), 0);
}

TEST_F(TableViewTest, SectionsHeadersFootersAndTableHeaderStackInOrder) {
    source->sections = {numbered(3), numbered(20, "B")};
    source->fixedHeight = 50;
    auto header = make<View>(gfx::Rect(0, 0, 10, 100));
    table->setTableHeaderView(header);
    auto footer = make<View>(gfx::Rect(0, 0, 10, 0));
    table->setTableFooterView(footer);
    show();

    // The header keeps its height of 100, but its width of 10 is stretched to that of the table.
    EXPECT_EQ(header->frame(), gfx::Rect(0, 0, 375, 100));
    EXPECT_EQ(table->rectForRow({0, 0}), gfx::Rect(0, 100, 375, 50));
    // A title gives the second section a header of 28 points.
    EXPECT_EQ(table->rectForHeaderInSection(1), gfx::Rect(0, 250, 375, 28));
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), 278);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 278 + 20 * 50);
    // Having no height, the footer adds nothing to the content and simply marks where the rows
    // end.
    EXPECT_EQ(footer->frame().minY(), 1278);
    auto title = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(1));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textLabel()->text(), "Second");

    // In the plain style the header floats over its rows.
    table->setContentOffset({0, 500});
    // Its resting place at 250 has scrolled out of sight, so it is held at the visible top
    // instead.
    EXPECT_EQ(table->headerViewForSection(1)->frame(), gfx::Rect(0, 500, 375, 28));
    // The lookup ignores the floating header and finds the row beneath it: (500 - 278) / 50 is
    // 4.44, hence row 4.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 500}), (IndexPath{1, 4}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 5000}).has_value());
}

TEST_F(TableViewTest, ScrollToRowPlacesItWhereAsked) {
    source->sections[0] = numbered(100);
    source->fixedHeight = 50;
    show();
    struct Case {
        ScrollPosition position;
        double expected;
    };
    // Row 40 spans 2000 to 2050. Top aligns its start, middle puts its centre at 2025 half a
    // screen (300) down, and bottom aligns its end with the lower edge.
    const Case cases[] = {
        {ScrollPosition::top, 2000},
        {ScrollPosition::middle, 2000 + 25 - 300},
        {ScrollPosition::bottom, 2050 - 600},
    };
    for (const auto& c : cases) {
        // Starting each case from the top keeps the position reached by one from hiding a failure
        // in the next.
        table->setContentOffset({0, 0});
        table->scrollToRow({0, 40}, c.position, Animated::No);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.expected);
        EXPECT_TRUE(table->cellForRow({0, 40}));
    }
    // The last rows cannot go to the top: the offset stops at the end.
    table->scrollToRow({0, 99}, ScrollPosition::top, Animated::No);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 5000 - 600);
    // Without a position the least move shows the row; a visible row stays put.
    table->scrollToRow({0, 95}, ScrollPosition::none, Animated::No);
    // Row 95 spans 4750 to 4800 and is already inside the visible 4400 to 5000.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 4400);
    table->scrollToRow({0, 10}, ScrollPosition::none, Animated::No);
    // Row 10 lies above the visible part, so the shortest way to show it puts its start, 500, at
    // the top.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 500);

    // Animated, it arrives on the clock.
    table->scrollToRow({0, 60}, ScrollPosition::top, Animated::Yes);
    time.advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 3000);
}

TEST_F(TableViewTest, ReloadingRowsAndSectionsAsksTheDataSourceAgain) {
    source->sections = {numbered(3), numbered(3, "B")};
    source->fixedHeight = 40;
    show();
    source->sections[0][1] = "Changed";
    source->sections[1][0] = "Also changed";
    // Only the named row is asked for again. The other section's cell keeps its old text until
    // that section is reloaded too, which proves that the reload stays local.
    table->reloadRows({{0, 1}});
    window->layoutIfNeeded();
    EXPECT_EQ(cellAt(1)->title->text(), "Changed");
    EXPECT_EQ(std::dynamic_pointer_cast<BadgeCell>(table->cellForRow({1, 0}))->title->text(), "B0");
    table->reloadSections({1});
    window->layoutIfNeeded();
    EXPECT_EQ(std::dynamic_pointer_cast<BadgeCell>(table->cellForRow({1, 0}))->title->text(), "Also changed");

    source->sections = {numbered(1)};
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->visibleCells().size(), 1u);
    // With the second section gone, asking for its header gives null rather than the view shown
    // before.
    EXPECT_EQ(table->headerViewForSection(1), nullptr);
}

TEST_F(TableViewTest, GroupedSectionsAreSpacedAndHideTheirLastSeparator) {
    // Takes the place of the fixture's table, so show() and cellAt() work on this one; being a new
    // object, it needs its inset setting and cell class again.
    table = make<TableView>(gfx::Rect(0, 0, 375, 600), TableViewStyle::grouped);
    table->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::never);
    table->registerClass<BadgeCell>("badge");
    window->addSubview(table);
    source->sections = {numbered(2), numbered(2)};
    source->fixedHeight = 44;
    show();
    EXPECT_EQ(table->rectForRow({0, 0}).minY(), 18);
    // Footer of the first section, then the titled header of the second.
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), 18 + 88 + 18 + 38);
    EXPECT_FALSE(cellAt(0)->isSeparatorHidden());
    // Row 1 is the last of its section, so its separator is hidden while that of row 0 remains.
    EXPECT_TRUE(cellAt(1)->isSeparatorHidden());
    table->setSeparatorStyle(TableViewCellSeparatorStyle::none);
    window->layoutIfNeeded();
    // The style now hides the separators between rows as well.
    EXPECT_TRUE(cellAt(0)->isSeparatorHidden());
}

}  // namespace
}  // namespace ui
