#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Make.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { plain, grouped };
enum class TableViewCellSeparatorStyle { none, singleLine };
// Accepted by the reload calls; changes are shown at once, without an animation.
enum class TableViewRowAnimation { none, fade, right, left, top, bottom, middle, automatic };

// What a table view shows: its sections, rows and cells. Held weakly by the table view.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Usually tableView.dequeueReusableCell(identifier, indexPath) configured for the row.
    virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView, const IndexPath& indexPath) = 0;
    // A plain header or footer text, used when the delegate gives no view.
    virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
};

// Sizes, headers and footers, and what happens to rows: display, highlighting and selection; plus
// every scroll view call. Every call has a default; for sizes, none means "use the table view's
// property" (rowHeight, sectionHeaderHeight, ...). Held weakly by the table view.
//
// A class that serves several kinds of list derives from the delegates virtually, as they share
// ScrollViewDelegate.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAt(TableView& tableView, const IndexPath& indexPath) {
        return std::nullopt;
    }
    virtual std::optional<double> estimatedHeightForRowAt(TableView& tableView, const IndexPath& indexPath) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section) {
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section) {
        return nullptr;
    }

    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {
    }
    virtual void willDisplayHeaderView(TableView& tableView, View& view, int section) {}
    virtual void willDisplayFooterView(TableView& tableView, View& view, int section) {}

    virtual bool shouldHighlightRowAt(TableView& tableView, const IndexPath& indexPath) { return true; }
    virtual void didHighlightRowAt(TableView& tableView, const IndexPath& indexPath) {}
    virtual void didUnhighlightRowAt(TableView& tableView, const IndexPath& indexPath) {}
    // The row to select instead (the same by default), or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAt(TableView& tableView, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual std::optional<IndexPath> willDeselectRowAt(TableView& tableView, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) {}
    virtual void didDeselectRowAt(TableView& tableView, const IndexPath& indexPath) {}
};

// A vertical list of rows in sections, on a scroll view.
//
// Geometry. From the top: the tableHeaderView (its own height, the table's width), then each
// section as its header, its rows and its footer, then the tableFooterView. Row heights come from
// the delegate's heightForRowAt, else rowHeight. A height of automaticDimension makes the row
// self-sizing: until the row is first shown it counts with its estimate (the delegate's
// estimatedHeightForRowAt, else estimatedRowHeight, else 44), and when it comes on screen its
// cell is measured (TableViewCell::systemLayoutSizeFitting) and the rows below move. A self-sized
// row keeps its height until its section or the table is reloaded. Header and footer heights come
// from the delegate, else sectionHeaderHeight / sectionFooterHeight; automaticDimension there
// means: the header view's height, 28 for a title (38 grouped), and nothing, or 18 between grouped
// sections, without either.
//
// Cells. Only rows that intersect the bounds have cells. Whenever the offset or the size changes,
// rows that left are put away for reuse (didEndDisplayingCell) and rows that came are asked of the
// data source (willDisplayCell follows). Cells put away stay hidden subviews until
// dequeueReusableCell hands them out, after prepareForReuse. Classes or factories are registered
// under reuse identifiers; dequeueReusableCell(identifier, indexPath) makes a new cell when none
// is waiting. In the plain style, section headers float: a header stays at the top while rows of
// its section scroll under it.
//
// Selection. A tap on a cell highlights it while the finger is down (shouldHighlightRowAt), then
// selects the row (willSelectRowAt, then didSelectRowAt; with single selection the row selected
// before is deselected first, with didDeselectRowAt). selectRow and deselectRow change the
// selection without telling the delegate. reloadData forgets the selection.
//
// Reloads. reloadData, reloadSections and reloadRows put the cells concerned away at once and ask
// the data source again at the next layout (layoutIfNeeded makes it happen now). The animation
// arguments are accepted; the new content shows at once. Main thread only.
class TableView : public ScrollView {
public:
    static constexpr double automaticDimension = -1;
    static constexpr double kDefaultRowHeight = 44;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;

    explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::plain);
    ~TableView() override;

    [[nodiscard]] TableViewStyle style() const { return style_; }

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    [[nodiscard]] std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    [[nodiscard]] std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    // ---- sizes
    [[nodiscard]] double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    [[nodiscard]] double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height);
    [[nodiscard]] double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    [[nodiscard]] double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    // ---- look
    [[nodiscard]] TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    [[nodiscard]] const gfx::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& color);
    // The default separator inset of cells (the left inset; 15 points).
    [[nodiscard]] const gfx::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);
    [[nodiscard]] const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    [[nodiscard]] const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // ---- cells
    // Registers a cell class made with (reuseIdentifier) or with no arguments.
    template <typename Cell>
    void registerClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier, [reuseIdentifier]() -> std::shared_ptr<TableViewCell> {
            if constexpr (std::is_constructible_v<Cell, std::string>) {
                return make<Cell>(reuseIdentifier);
            } else {
                return make<Cell>();
            }
        });
    }
    // Registers any way of making a cell, such as building it from an interface file.
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <typename HeaderFooter>
    void registerHeaderFooterClass(const std::string& reuseIdentifier) {
        registerHeaderFooter(reuseIdentifier,
                             [reuseIdentifier]() -> std::shared_ptr<TableViewHeaderFooterView> {
                                 if constexpr (std::is_constructible_v<HeaderFooter, std::string>) {
                                     return make<HeaderFooter>(reuseIdentifier);
                                 } else {
                                     return make<HeaderFooter>();
                                 }
                             });
    }
    void registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory);

    // A waiting cell of that identifier (after prepareForReuse), else nullptr.
    [[nodiscard]] std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);
    // A waiting cell, else a new one of the registered kind; nullptr only when nothing is
    // registered under the identifier.
    [[nodiscard]] std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                                     const IndexPath& indexPath);
    template <typename Cell>
    [[nodiscard]] std::shared_ptr<Cell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    [[nodiscard]] std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(
        const std::string& reuseIdentifier);

    // ---- reloading
    void reloadData();
    void reloadSections(const std::vector<int>& sections,
                        TableViewRowAnimation animation = TableViewRowAnimation::none);
    void reloadRows(const std::vector<IndexPath>& indexPaths,
                    TableViewRowAnimation animation = TableViewRowAnimation::none);
    // Heights are asked again (a row's content changed its size); cells stay.
    void beginUpdates() {}
    void endUpdates();

    // ---- structure and geometry (content coordinates)
    [[nodiscard]] int numberOfSections();
    [[nodiscard]] int numberOfRowsInSection(int section);
    [[nodiscard]] gfx::Rect rectForSection(int section);
    [[nodiscard]] gfx::Rect rectForRow(const IndexPath& indexPath);
    [[nodiscard]] gfx::Rect rectForHeaderInSection(int section);
    [[nodiscard]] gfx::Rect rectForFooterInSection(int section);
    [[nodiscard]] std::optional<IndexPath> indexPathForRowAtPoint(const gfx::Point& point);
    [[nodiscard]] std::vector<IndexPath> indexPathsForRowsInRect(const gfx::Rect& rect);

    // ---- what is shown
    // The cell of a row on screen, else nullptr.
    [[nodiscard]] std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // In row order.
    [[nodiscard]] std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    [[nodiscard]] std::vector<IndexPath> indexPathsForVisibleRows() const;
    [[nodiscard]] std::shared_ptr<View> headerViewForSection(int section) const;
    [[nodiscard]] std::shared_ptr<View> footerViewForSection(int section) const;

    // ---- scrolling
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, Animated animated);

    // ---- selection
    [[nodiscard]] bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    [[nodiscard]] bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);
    // none deselects everything.
    void selectRow(const std::optional<IndexPath>& indexPath, Animated animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, Animated animated);
    [[nodiscard]] std::optional<IndexPath> indexPathForSelectedRow() const;
    [[nodiscard]] std::vector<IndexPath> indexPathsForSelectedRows() const;

    // View
    void layoutSubviews() override;

    // Called by the cells as a finger goes down on them, moves and lifts.
    void cellTouchBegan(TableViewCell& cell);
    void cellTouchEnded(TableViewCell& cell, bool inside);
    void cellTouchCancelled(TableViewCell& cell);

protected:
    void contentOffsetDidChange() override;
    void boundsSizeDidChange(const gfx::Size& oldSize) override;

private:
    enum class RowHeightKind : unsigned char { estimated, given, measured };
    struct Section {
        int rows = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        // Height of each row, and where it came from.
        std::vector<double> heights;
        std::vector<RowHeightKind> kinds;
        // Positions, computed by updatePositions().
        double top = 0;
        std::vector<double> rowTops;
        double bottom = 0;
    };
    struct Shown {
        std::shared_ptr<TableViewCell> cell;
        // willDisplayCell was sent (the cell may be held for measuring only).
        bool announced = false;
    };
    struct HeaderFooter {
        std::shared_ptr<View> view;
        bool reusable = false;
    };

    void ensureModel();
    void buildSection(int index, Section& section);
    [[nodiscard]] double headerFooterHeightFor(int section, bool header);
    [[nodiscard]] double estimateFor(const IndexPath& path);
    // The height the delegate (or the table's row height) gives a row; negative for self-sizing.
    [[nodiscard]] double givenRowHeight(const IndexPath& path, TableViewDelegate* delegate);
    // Takes a given height for a row, or marks a self-sizing one to be measured when shown.
    static void takeRowHeight(Section& section, std::size_t row, double height);
    // The section when it exists, with the model and positions brought up to date.
    [[nodiscard]] const Section* placedSection(int section);
    void updatePositions();
    [[nodiscard]] bool validPath(const IndexPath& path) const;
    [[nodiscard]] std::optional<IndexPath> firstRowAtOrBelow(double y) const;
    [[nodiscard]] std::optional<IndexPath> nextPath(const IndexPath& path) const;

    void tile();
    // The row's cell: the one on screen, else a new one from the data source (kept as on screen).
    std::shared_ptr<TableViewCell> acquireCell(const IndexPath& path);
    void measure(const IndexPath& path, TableViewCell& cell);
    void placeCell(const IndexPath& path, TableViewCell& cell);
    void enqueue(const IndexPath& path, Shown shown);
    void enqueueAllCells();
    void setTableEndView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
    void tileHeadersAndFooters(const gfx::Rect& visible);
    // The section's header or footer on screen, made and announced when it comes; null when the
    // section has none.
    HeaderFooter* showHeaderFooter(std::map<int, HeaderFooter>& views,
                                   int section,
                                   bool header,
                                   TableViewDelegate* delegate);
    std::shared_ptr<View> makeHeaderFooter(int section, bool header);
    void dropHeaderFooter(std::map<int, HeaderFooter>& views, int section);
    void placeTableHeaderAndFooter();
    void configureSeparator(const IndexPath& path, TableViewCell& cell) const;

    void userSelect(const IndexPath& path);
    void setRowSelected(const IndexPath& path, bool selected, Animated animated);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_ = automaticDimension;
    double sectionFooterHeight_ = automaticDimension;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::singleLine;
    gfx::Color separatorColor_;
    gfx::EdgeInsets separatorInset_{0, TableViewCell::kDefaultSeparatorLeftInset, 0, 0};
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    std::unordered_map<std::string, CellFactory> cellFactories_;
    std::unordered_map<std::string, HeaderFooterFactory> headerFooterFactories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusableCells_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>>
        reusableHeaderFooters_;

    bool modelValid_ = false;
    bool positionsValid_ = false;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    double measuredWidth_ = -1;
    std::map<IndexPath, Shown> visibleCells_;
    double usedHeaderHeight_ = 0;
    double usedFooterHeight_ = 0;
    std::map<int, HeaderFooter> visibleHeaders_;
    std::map<int, HeaderFooter> visibleFooters_;
    std::set<IndexPath> selected_;
    bool tiling_ = false;
    std::optional<IndexPath> touchedRow_;
};

}  // namespace ui
