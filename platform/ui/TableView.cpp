/*
 * Shows sectioned rows in a scroll view, giving cells to the rows on screen. ensureModel asks the
 * data source and delegate for counts and heights, updatePositions adds the heights up into tops,
 * and tile matches cells, headers and footers to the visible bounds. Clearing modelValid_ makes
 * the next use ask for everything again; clearing positionsValid_ only repeats the sums, so code
 * that reads tops calls ensureModel and then updatePositions first. Rows without a given height
 * start from an estimate and are measured once they have a cell. Cells that leave pass through
 * enqueue, and touches on cells end in userSelect.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/internal/ListMachinery.h"

namespace ui {

namespace {

constexpr gfx::Color kGroupedBackground{242.0 / 255, 242.0 / 255, 247.0 / 255, 1};
constexpr gfx::Color kPlainHeaderBackground{247.0 / 255, 247.0 / 255, 247.0 / 255, 1};
constexpr gfx::Color kDefaultSeparator{198.0 / 255, 198.0 / 255, 200.0 / 255, 1};
constexpr double kTitleHeaderHeightPlain = 28;
constexpr double kTitleHeaderHeightGrouped = 38;
constexpr double kGroupedSpacing = 18;
// Used when neither the delegate nor estimatedRowHeight_ gives a positive estimate. It must not be
// zero: firstRowAtOrBelow passes over rows whose bottom is not below the given y, so rows
// estimated at zero could be skipped and never get a cell to be measured with.
constexpr double kFallbackEstimate = 44;

}  // namespace

using internal::FlagScope;

TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style), separatorColor_(kDefaultSeparator) {
    setBackgroundColor(style == TableViewStyle::grouped ? kGroupedBackground : gfx::colors::white);
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

// The same object also serves as the scroll view's delegate, and an empty or expired pointer
// clears that one too. The model is dropped because row, header and footer heights may come from
// the delegate; unlike setDataSource this keeps the selection and the cells on screen until the
// next layout.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    std::shared_ptr<TableViewDelegate> strong = delegate.lock();
    ScrollView::setDelegate(strong ? std::weak_ptr<ScrollViewDelegate>(strong)
                                   : std::weak_ptr<ScrollViewDelegate>());
    delegate_ = std::move(delegate);
    modelValid_ = false;
    setNeedsLayout();
}

// ---- sizes and look

void TableView::setRowHeight(double height) {
    // Any negative height is stored as automaticDimension, which means that rows size themselves
    // unless the delegate gives a height.
    rowHeight_ = height < 0 ? automaticDimension : height;
    modelValid_ = false;
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(double height) {
    estimatedRowHeight_ = std::max(0.0, height);
    modelValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height < 0 ? automaticDimension : height;
    modelValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height < 0 ? automaticDimension : height;
    modelValid_ = false;
    setNeedsLayout();
}

// Going through endUpdates turns measured rows back into estimated ones, so the next tile measures
// them with the new style. That tile also passes the style on to the cells on screen.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Self-sized rows include their separator line.
    endUpdates();
}

void TableView::setSeparatorColor(const gfx::Color& color) {
    separatorColor_ = color;
    for (auto& [path, shown] : visibleCells_) {
        configureSeparator(path, *shown.cell);
    }
}

void TableView::setSeparatorInset(const gfx::EdgeInsets& inset) {
    separatorInset_ = inset;
    for (auto& [path, shown] : visibleCells_) {
        configureSeparator(path, *shown.cell);
    }
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    setTableEndView(tableHeaderView_, std::move(view));
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    setTableEndView(tableFooterView_, std::move(view));
}

// The slot is a reference to the member for the table's header or footer, so one body serves both.
// Setting the view that is already there does nothing.
void TableView::setTableEndView(std::shared_ptr<View>& slot, std::shared_ptr<View> view) {
    if (slot == view) {
        return;
    }
    internal::swapSubview(slot, std::move(view), [this](const std::shared_ptr<View>& v) { addSubview(v); });
    positionsValid_ = false;
    setNeedsLayout();
}

// ---- registration and reuse

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    internal::registerFactory(cellFactories_, reuseIdentifier, std::move(factory));
}

void TableView::registerHeaderFooter(const std::string& reuseIdentifier, HeaderFooterFactory factory) {
    internal::registerFactory(headerFooterFactories_, reuseIdentifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return internal::takeReusable(reusableCells_, reuseIdentifier);
}

// Tries the pool first and falls back to the registered factory, whereas the overload without a
// path never makes a cell. The path plays no part in the choice.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                              const IndexPath&) {
    if (auto cell = dequeueReusableCell(reuseIdentifier)) {
        return cell;
    }
    return internal::makeRegistered(cellFactories_, reuseIdentifier, reuseIdentifier);
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(
    const std::string& reuseIdentifier) {
    if (auto view = internal::takeReusable(reusableHeaderFooters_, reuseIdentifier)) {
        return view;
    }
    return internal::makeRegistered(headerFooterFactories_, reuseIdentifier, reuseIdentifier);
}

// ---- the model

void TableView::ensureModel() {
    if (modelValid_) {
        return;
    }
    // The flag is set before the data source is called, so a callback that reads the table, such
    // as numberOfSections, does not start the build again from within.
    modelValid_ = true;
    positionsValid_ = false;
    std::shared_ptr<TableViewDataSource> source = dataSource();
    // No data source, or a negative count, gives an empty table.
    const int count = source ? std::max(0, source->numberOfSections(*this)) : 0;
    std::vector<Section> fresh(static_cast<std::size_t>(count));
    // The new sections are in place before the first is built: a callback sees the new section
    // count at once, while sections not yet built still have zero rows.
    sections_.swap(fresh);
    for (int i = 0; i < count; ++i) {
        buildSection(i, sections_[static_cast<std::size_t>(i)]);
    }
}

// Asks for the row count first, since the two arrays are sized by it, then for each row's height.
// This calls the delegate once or twice per row of the section, shown or not, so delegate height
// methods should be cheap.
void TableView::buildSection(int index, Section& section) {
    std::shared_ptr<TableViewDataSource> source = dataSource();
    std::shared_ptr<TableViewDelegate> d = delegate();
    section = Section{};
    section.rows = source ? std::max(0, source->numberOfRowsInSection(*this, index)) : 0;
    section.headerHeight = headerFooterHeightFor(index, true);
    section.footerHeight = headerFooterHeightFor(index, false);
    section.heights.resize(static_cast<std::size_t>(section.rows));
    section.kinds.resize(static_cast<std::size_t>(section.rows));
    for (int row = 0; row < section.rows; ++row) {
        const IndexPath path{index, row};
        const double height = givenRowHeight(path, d.get());
        const auto r = static_cast<std::size_t>(row);
        if (height < 0) {
            // The estimate is stored first because takeRowHeight leaves the height alone when it
            // gets a negative one and just marks the row as estimated.
            section.heights[r] = estimateFor(path);
        }
        takeRowHeight(section, r, height);
    }
    positionsValid_ = false;
}

// The delegate's answer wins over rowHeight_; a negative result from either means that the row
// sizes itself.
double TableView::givenRowHeight(const IndexPath& path, TableViewDelegate* delegate) {
    return (delegate ? delegate->heightForRowAt(*this, path) : std::nullopt).value_or(rowHeight_);
}

// A negative height keeps the stored one as the estimate, so a row measured at 60 still takes up
// 60 until it is measured again and the rows below do not jump. NaN and infinity become 0, as
// either would spoil the top of every later row.
void TableView::takeRowHeight(Section& section, std::size_t row, double height) {
    if (height < 0) {
        section.kinds[row] = RowHeightKind::estimated;
    } else {
        section.heights[row] = std::isfinite(height) ? height : 0;
        section.kinds[row] = RowHeightKind::given;
    }
}

double TableView::estimateFor(const IndexPath& path) {
    if (std::shared_ptr<TableViewDelegate> d = delegate()) {
        if (auto estimate = d->estimatedHeightForRowAt(*this, path); estimate && *estimate > 0) {
            return *estimate;
        }
    }
    return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : kFallbackEstimate;
}

// The first source that answers wins: the delegate's height if not negative, the fixed height if
// set, the height of the delegate's view, then the style's height for a title. With none of these
// a grouped table still leaves a gap of 18 and a plain one 0. A header view without a height of
// its own is asked for the size that fits the table's width.
double TableView::headerFooterHeightFor(int section, bool header) {
    std::shared_ptr<TableViewDelegate> d = delegate();
    if (d) {
        const std::optional<double> h = header ? d->heightForHeaderInSection(*this, section)
                                               : d->heightForFooterInSection(*this, section);
        if (h && *h >= 0) {
            return *h;
        }
    }
    if (const double fixed = header ? sectionHeaderHeight_ : sectionFooterHeight_; fixed >= 0) {
        return fixed;
    }
    if (d) {
        if (std::shared_ptr<View> view = header ? d->viewForHeaderInSection(*this, section)
                                                : d->viewForFooterInSection(*this, section)) {
            const double h = view->frame().height();
            return h > 0 ? h : view->sizeThatFits({bounds().width(), 0}).height;
        }
    }
    if (auto source = dataSource(); source && (header ? source->titleForHeaderInSection(*this, section)
                                                      : source->titleForFooterInSection(*this, section))) {
        return style_ == TableViewStyle::grouped ? kTitleHeaderHeightGrouped : kTitleHeaderHeightPlain;
    }
    return style_ == TableViewStyle::grouped ? kGroupedSpacing : 0;
}

// The table header and footer belong to the caller and may be resized without notice, so their
// heights are compared with those used last time on each call. Otherwise the sums are redone only
// when positionsValid_ was cleared.
void TableView::updatePositions() {
    const double headerHeight = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    const double footerHeight = tableFooterView_ ? tableFooterView_->frame().height() : 0;
    if (headerHeight != usedHeaderHeight_ || footerHeight != usedFooterHeight_) {
        positionsValid_ = false;
    }
    if (positionsValid_) {
        return;
    }
    positionsValid_ = true;
    usedHeaderHeight_ = headerHeight;
    usedFooterHeight_ = footerHeight;
    // One y runs through the whole table. With a table header of 50, a section header of 28 and
    // two rows of 44, the section's top is 50, its rows start at 78 and 122, and with no footer
    // its bottom is 166.
    double y = headerHeight;
    for (Section& section : sections_) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.heights.size());
        for (std::size_t r = 0; r < section.heights.size(); ++r) {
            section.rowTops[r] = y;
            y += section.heights[r];
        }
        y += section.footerHeight;
        section.bottom = y;
    }
    contentHeight_ = y + footerHeight;
}

// Says whether the path exists in the model as last built; it does not call ensureModel, so
// callers do that first.
bool TableView::validPath(const IndexPath& path) const {
    return path.section >= 0 && path.section < static_cast<int>(sections_.size()) && path.row >= 0 &&
           path.row < sections_[static_cast<std::size_t>(path.section)].rows;
}

// Two binary searches, one over section bottoms and one over row bottoms, so a long table stays
// quick to scroll. Both rely on heights not being negative and on positions being current. A row
// ending exactly at y counts as above it: with rows at 78 and 122, each 44 high, y = 122 gives the
// second.
std::optional<IndexPath> TableView::firstRowAtOrBelow(double y) const {
    auto section = std::upper_bound(sections_.begin(), sections_.end(), y,
                                    [](double value, const Section& s) { return value < s.bottom; });
    for (; section != sections_.end(); ++section) {
        if (section->rows == 0) {
            continue;
        }
        // The first row whose bottom lies below y.
        std::size_t low = 0;
        std::size_t high = section->heights.size();
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (section->rowTops[middle] + section->heights[middle] <= y) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        // When y lies in the section's footer all its rows end above it, so the search goes on to
        // the next section that has rows.
        if (low < section->heights.size()) {
            return IndexPath{static_cast<int>(section - sections_.begin()), static_cast<int>(low)};
        }
    }
    return std::nullopt;
}

// Steps over sections without rows. The path's section must exist, as it is used as an index
// without a check.
std::optional<IndexPath> TableView::nextPath(const IndexPath& path) const {
    if (path.row + 1 < sections_[static_cast<std::size_t>(path.section)].rows) {
        return IndexPath{path.section, path.row + 1};
    }
    for (int s = path.section + 1; s < static_cast<int>(sections_.size()); ++s) {
        if (sections_[static_cast<std::size_t>(s)].rows > 0) {
            return IndexPath{s, 0};
        }
    }
    return std::nullopt;
}

// ---- reloading

void TableView::enqueue(const IndexPath& path, Shown shown) {
    std::shared_ptr<TableViewCell>& cell = shown.cell;
    if (shown.announced) {
        if (std::shared_ptr<TableViewDelegate> d = delegate()) {
            d->didEndDisplayingCell(*this, *cell, path);
        }
    }
    // The cell is hidden and its highlight cleared before it can go to the pool, so it neither
    // shows at its old place nor carries a press over to its next row.
    cell->setHidden(true);
    cell->setHighlighted(false);
    if (internal::keepForReuse(*this, *cell)) {
        reusableCells_[cell->reuseIdentifier()].push_back(std::move(cell));
    }
}

void TableView::enqueueAllCells() {
    // The map is emptied before the first callback, so a delegate that queries the table from
    // didEndDisplayingCell finds no visible cells and cannot disturb this loop.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (auto& [path, shown] : cells) {
        enqueue(path, std::move(shown));
    }
    for (auto* views : {&visibleHeaders_, &visibleFooters_}) {
        // Each call erases the entry it is given, which is what ends the loop.
        while (!views->empty()) {
            dropHeaderFooter(*views, views->begin()->first);
        }
    }
}

// Forgets cells, selection and the pressed row, because their paths may mean other rows in the new
// data. Nothing is asked of the data source here; that waits for the next layout or the next call
// that needs the model.
void TableView::reloadData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    enqueueAllCells();
    selected_.clear();
    touchedRow_.reset();
    modelValid_ = false;
    setNeedsLayout();
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation) {
    ensureModel();
    std::shared_ptr<TableViewDataSource> source = dataSource();
    // A changed number of sections cannot be mended section by section, as the indices would no
    // longer match, so the whole table is reloaded.
    if (!source || source->numberOfSections(*this) != static_cast<int>(sections_.size())) {
        reloadData();
        return;
    }
    for (int s : sections) {
        if (s < 0 || s >= static_cast<int>(sections_.size())) {
            continue;
        }
        internal::dropIf(
            visibleCells_, [s](const IndexPath& path) { return path.section == s; },
            [this](const IndexPath& path, Shown shown) { enqueue(path, std::move(shown)); });
        dropHeaderFooter(visibleHeaders_, s);
        dropHeaderFooter(visibleFooters_, s);
        // Row numbers within a reloaded section may mean other rows now, so its selection goes;
        // that of the other sections stays.
        std::erase_if(selected_, [s](const IndexPath& p) { return p.section == s; });
        buildSection(s, sections_[static_cast<std::size_t>(s)]);
    }
    setNeedsLayout();
}

// Renews cells and heights but does not ask for row counts again, so it suits changed contents,
// not inserted or removed rows. The selection stays, and acquireCell applies it to the new cell. A
// self-sizing row keeps its old height until it is measured again.
void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    ensureModel();
    std::shared_ptr<TableViewDelegate> d = delegate();
    for (const IndexPath& path : indexPaths) {
        if (!validPath(path)) {
            continue;
        }
        internal::dropOne(visibleCells_, path,
                          [this](const IndexPath& p, Shown shown) { enqueue(p, std::move(shown)); });
        takeRowHeight(sections_[static_cast<std::size_t>(path.section)], static_cast<std::size_t>(path.row),
                      givenRowHeight(path, d.get()));
    }
    positionsValid_ = false;
    setNeedsLayout();
}

// Asks for all heights again but keeps the counts, the cells and the selection. With an invalid
// model there is nothing to renew, since the next build asks for everything anyway.
void TableView::endUpdates() {
    if (!modelValid_) {
        setNeedsLayout();
        return;
    }
    std::shared_ptr<TableViewDelegate> d = delegate();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        section.headerHeight = headerFooterHeightFor(static_cast<int>(s), true);
        section.footerHeight = headerFooterHeightFor(static_cast<int>(s), false);
        for (std::size_t r = 0; r < section.heights.size(); ++r) {
            // Measured rows measure again when shown; their old height is the estimate.
            takeRowHeight(section, r, givenRowHeight({static_cast<int>(s), static_cast<int>(r)}, d.get()));
        }
    }
    positionsValid_ = false;
    setNeedsLayout();
}

// ---- structure and geometry

int TableView::numberOfSections() {
    ensureModel();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureModel();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return 0;
    }
    return sections_[static_cast<std::size_t>(section)].rows;
}

// Gives a section with current positions, or null for an index out of range. The pointer leads
// into sections_, so use it at once and do not keep it across a rebuild of the model.
const TableView::Section* TableView::placedSection(int section) {
    ensureModel();
    updatePositions();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return nullptr;
    }
    return &sections_[static_cast<std::size_t>(section)];
}

gfx::Rect TableView::rectForSection(int section) {
    const Section* s = placedSection(section);
    return s ? gfx::Rect(0, s->top, bounds().width(), s->bottom - s->top) : gfx::Rect();
}

gfx::Rect TableView::rectForRow(const IndexPath& indexPath) {
    ensureModel();
    updatePositions();
    if (!validPath(indexPath)) {
        return {};
    }
    const Section& s = sections_[static_cast<std::size_t>(indexPath.section)];
    const auto r = static_cast<std::size_t>(indexPath.row);
    return gfx::Rect(0, s.rowTops[r], bounds().width(), s.heights[r]);
}

gfx::Rect TableView::rectForHeaderInSection(int section) {
    const Section* s = placedSection(section);
    return s ? gfx::Rect(0, s->top, bounds().width(), s->headerHeight) : gfx::Rect();
}

gfx::Rect TableView::rectForFooterInSection(int section) {
    const Section* s = placedSection(section);
    return s ? gfx::Rect(0, s->bottom - s->footerHeight, bounds().width(), s->footerHeight) : gfx::Rect();
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const gfx::Point& point) {
    ensureModel();
    updatePositions();
    std::optional<IndexPath> path = firstRowAtOrBelow(point.y);
    if (!path) {
        return std::nullopt;
    }
    const Section& s = sections_[static_cast<std::size_t>(path->section)];
    // The search may return a row that starts below the point, when the point is on a header, a
    // footer or the table header. Checking the row's top turns those cases into none. The point's
    // x is not looked at.
    return s.rowTops[static_cast<std::size_t>(path->row)] <= point.y ? path : std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const gfx::Rect& rect) {
    ensureModel();
    updatePositions();
    std::vector<IndexPath> paths;
    for (std::optional<IndexPath> path = firstRowAtOrBelow(rect.minY()); path; path = nextPath(*path)) {
        const Section& s = sections_[static_cast<std::size_t>(path->section)];
        // A row that starts exactly at the lower edge is left out, just as one that ends at the
        // upper edge is.
        if (s.rowTops[static_cast<std::size_t>(path->row)] >= rect.maxY()) {
            break;
        }
        paths.push_back(*path);
    }
    return paths;
}

// ---- what is shown

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& indexPath) const {
    auto it = visibleCells_.find(indexPath);
    // A cell counts as visible once it is announced; until then it may have been acquired just to
    // measure its row. visibleCells and indexPathsForVisibleRows keep to the same rule.
    return it != visibleCells_.end() && it->second.announced ? it->second.cell : nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    return internal::keyOfCell(visibleCells_, cell);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, shown] : visibleCells_) {
        if (shown.announced) {
            cells.push_back(shown.cell);
        }
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, shown] : visibleCells_) {
        if (shown.announced) {
            paths.push_back(path);
        }
    }
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    auto it = visibleHeaders_.find(section);
    return it == visibleHeaders_.end() ? nullptr : it->second.view;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) const {
    auto it = visibleFooters_.find(section);
    return it == visibleFooters_.end() ? nullptr : it->second.view;
}

// ---- tiling

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

// Scrolling tiles at once instead of waiting for a layout pass, so rows are there as soon as the
// offset moves.
void TableView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    tile();
}

void TableView::boundsSizeDidChange(const gfx::Size& oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    setNeedsLayout();
}

// Returns the row's present cell, or gets one from the data source and prepares it. The new entry
// starts out unannounced; tile later either announces it or drops it.
std::shared_ptr<TableViewCell> TableView::acquireCell(const IndexPath& path) {
    if (auto it = visibleCells_.find(path); it != visibleCells_.end()) {
        return it->second.cell;
    }
    std::shared_ptr<TableViewDataSource> source = dataSource();
    std::shared_ptr<TableViewCell> cell = source ? source->cellForRowAt(*this, path) : nullptr;
    if (!cell) {
        // A data source that gives no cell gets an empty row rather than a hole.
        cell = make<TableViewCell>();
    }
    // A data source that hands out one cell for two rows moves it.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end(); ++it) {
        if (it->second.cell == cell) {
            visibleCells_.erase(it);
            break;
        }
    }
    if (cell->superview() != this) {
        // Cells go in at the back, so headers, footers and other subviews stay in front of them.
        insertSubview(cell, 0);
    }
    cell->setHidden(false);
    cell->setHighlighted(false);
    // A cell from the pool may still carry the selection of its former row, so the state is set
    // from selected_ each time.
    cell->setSelected(selected_.count(path) > 0);
    configureSeparator(path, *cell);
    placeCell(path, *cell);
    visibleCells_[path] = Shown{cell, false};
    return cell;
}

// Replaces the estimate with the height that fits the present width, so the cell must already have
// its content. Positions are invalidated only when the height really changes, which spares a pass
// over the table when the estimate was right. Marking the row as measured keeps later passes from
// measuring it again.
void TableView::measure(const IndexPath& path, TableViewCell& cell) {
    Section& section = sections_[static_cast<std::size_t>(path.section)];
    const auto r = static_cast<std::size_t>(path.row);
    const double height = std::max(0.0, cell.systemLayoutSizeFitting(bounds().width()).height);
    if (section.heights[r] != height) {
        section.heights[r] = height;
        positionsValid_ = false;
    }
    section.kinds[r] = RowHeightKind::measured;
}

// rowTops is empty between buildSection and the next updatePositions, in which case the cell is
// put at 0 for the time being; tile places it again once positions are known.
void TableView::placeCell(const IndexPath& path, TableViewCell& cell) {
    const Section& section = sections_[static_cast<std::size_t>(path.section)];
    const auto r = static_cast<std::size_t>(path.row);
    internal::setFrameIfChanged(cell, gfx::Rect(0, section.rowTops.empty() ? 0 : section.rowTops[r],
                                                bounds().width(), section.heights[r]));
}

void TableView::configureSeparator(const IndexPath& path, TableViewCell& cell) const {
    bool hidden = separatorStyle_ == TableViewCellSeparatorStyle::none;
    if (!hidden && style_ == TableViewStyle::grouped && validPath(path)) {
        // In a grouped table the last row of a section has no line: with three rows that is row 2,
        // as 2 + 1 == 3.
        hidden = path.row + 1 == sections_[static_cast<std::size_t>(path.section)].rows;
    }
    cell.setSeparatorHidden(hidden);
    cell.setSeparatorColor(separatorColor_);
    // An inset set on the cell itself wins over the table's, and layout is asked for only when the
    // value changes.
    if (!cell.customSeparatorInset_ && cell.separatorInset_ != separatorInset_) {
        cell.separatorInset_ = separatorInset_;
        cell.setNeedsLayout();
    }
}

// Brings the views in line with the visible bounds, in an order that matters: model, width check,
// positions, cells that leave, cells that come, and then the content size and the headers, which
// need the measured heights.
void TableView::tile() {
    if (tiling_) {
        return;
    }
    // Work below may change the scroll view and so lead back here through contentOffsetDidChange;
    // the flag makes such a nested call return at once. The strong pointer after it keeps the
    // table alive during the callbacks.
    FlagScope scope(tiling_);
    std::shared_ptr<View> keep = sharedView();
    ensureModel();

    const gfx::Rect visible = bounds();
    const double width = visible.width();
    if (width != measuredWidth_) {
        // Rows measured at another width measure again; their old height stays the estimate.
        for (Section& section : sections_) {
            for (RowHeightKind& kind : section.kinds) {
                if (kind == RowHeightKind::measured) {
                    kind = RowHeightKind::estimated;
                }
            }
        }
        measuredWidth_ = width;
    }
    updatePositions();

    if (width > 0 && visible.height() > 0 && dataSource()) {
        // Rows that left by the positions as they stand go first, so their cells can serve the
        // rows that came.
        const std::optional<IndexPath> first = firstRowAtOrBelow(visible.minY());
        auto toPool = [this](const IndexPath& path, Shown shown) { enqueue(path, std::move(shown)); };
        internal::dropIf(
            visibleCells_,
            [&](const IndexPath& path) {
                const bool valid = validPath(path);
                // With no first row, nothing lies at or below the top edge, so every cell leaves.
                const bool before = !first || path < *first;
                const bool after =
                    valid && sections_[static_cast<std::size_t>(path.section)]
                                     .rowTops[static_cast<std::size_t>(path.row)] >= visible.maxY();
                // An invalid path is left over from a model that has since shrunk; valid is tested
                // before rowTops is indexed with it.
                return !valid || before || after;
            },
            toPool);
        // Rows that come on screen get their cells, and self-sizing ones their heights; each
        // measured row moves those below it, so the walk reads positions afresh every step.
        std::vector<IndexPath> shown;
        // With a visible range of 0 to 100 and estimates of 44, rows would start at 0, 44 and 88.
        // If row 0 measures 80, row 1 moves to 80 and row 2, if row 1 stays at 44, to 124, so the
        // walk ends after two cells instead of three.
        for (std::optional<IndexPath> path = first; path; path = nextPath(*path)) {
            updatePositions();
            Section& section = sections_[static_cast<std::size_t>(path->section)];
            const auto r = static_cast<std::size_t>(path->row);
            if (section.rowTops[r] >= visible.maxY()) {
                break;
            }
            std::shared_ptr<TableViewCell> cell = acquireCell(*path);
            if (section.kinds[r] == RowHeightKind::estimated) {
                measure(*path, *cell);
                updatePositions();
            }
            shown.push_back(*path);
        }
        // Measuring may have pushed rows out at the bottom; everything off screen goes.
        internal::dropIf(
            visibleCells_,
            [&](const IndexPath& path) {
                // The binary search works because the walk adds paths in ascending order. A row
                // may also leave at the top: one at 0 estimated at 44 is in view from an offset of
                // 40, but measured at 30 it ends above it.
                const gfx::Rect rect = rectForRow(path);
                return !std::binary_search(shown.begin(), shown.end(), path) ||
                       rect.maxY() <= visible.minY() || rect.minY() >= visible.maxY();
            },
            toPool);
        std::shared_ptr<TableViewDelegate> d = delegate();
        // Frames are set last, when no more measuring can move them, so willDisplayCell gets a
        // cell at its final place. The announced flag makes that call happen once per stay on
        // screen.
        for (auto& [path, entry] : visibleCells_) {
            placeCell(path, *entry.cell);
            configureSeparator(path, *entry.cell);
            if (!entry.announced) {
                entry.announced = true;
                if (d) {
                    d->willDisplayCell(*this, *entry.cell, path);
                }
            }
        }
    } else {
        // Without an area or a data source no row can be shown, so the cells are given up.
        enqueueAllCells();
    }

    const gfx::Size size{width, contentHeight_};
    // Set after measuring, so the scroll range follows the real heights as they become known.
    if (contentSize() != size) {
        setContentSize(size);
    }
    tileHeadersAndFooters(visible);
    placeTableHeaderAndFooter();
}

void TableView::tileHeadersAndFooters(const gfx::Rect& visible) {
    const double width = visible.width();
    // The upper edge of the area not covered by insets, in content coordinates; a plain table's
    // headers stop here.
    const double pinnedTop = contentOffset().y + adjustedContentInset().top;
    std::shared_ptr<TableViewDelegate> d = delegate();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& section = sections_[static_cast<std::size_t>(s)];
        const bool onScreen = width > 0 && section.bottom > visible.minY() && section.top < visible.maxY();

        // A grouped header is shown while its own strip is in view. A plain one is shown as long
        // as any part of its section is, because it floats.
        const bool headerShown =
            onScreen && section.headerHeight > 0 &&
            (style_ == TableViewStyle::plain || (section.top + section.headerHeight > visible.minY()));
        if (headerShown) {
            if (HeaderFooter* header = showHeaderFooter(visibleHeaders_, s, true, d.get())) {
                double y = section.top;
                if (style_ == TableViewStyle::plain) {
                    // Floats at the top while its rows pass under it, and is pushed up by the end
                    // of its section.
                    y = std::min(std::max(section.top, pinnedTop), section.bottom - section.headerHeight);
                }
                internal::setFrameIfChanged(*header->view, gfx::Rect(0, y, width, section.headerHeight));
            }
        } else {
            dropHeaderFooter(visibleHeaders_, s);
        }

        const double footerTop = section.bottom - section.footerHeight;
        const bool footerShown = onScreen && section.footerHeight > 0 && footerTop < visible.maxY() &&
                                 section.bottom > visible.minY();
        if (footerShown) {
            if (HeaderFooter* footer = showHeaderFooter(visibleFooters_, s, false, d.get())) {
                internal::setFrameIfChanged(*footer->view,
                                            gfx::Rect(0, footerTop, width, section.footerHeight));
            }
        } else {
            dropHeaderFooter(visibleFooters_, s);
        }
    }
    // Sections that went away with a reload.
    for (auto* views : {&visibleHeaders_, &visibleFooters_}) {
        while (!views->empty() && views->rbegin()->first >= static_cast<int>(sections_.size())) {
            dropHeaderFooter(*views, views->rbegin()->first);
        }
    }
}

// Returns the view on show or makes one; null means that there is none to show, and the space for
// it stays empty. The pointer leads into a std::map, so it holds while other sections come and go,
// until this entry is dropped.
TableView::HeaderFooter* TableView::showHeaderFooter(std::map<int, HeaderFooter>& views,
                                                     int section,
                                                     bool header,
                                                     TableViewDelegate* d) {
    if (auto it = views.find(section); it != views.end()) {
        return &it->second;
    }
    std::shared_ptr<View> view = makeHeaderFooter(section, header);
    if (!view) {
        return nullptr;
    }
    // The entry is stored before the delegate is told, so headerViewForSection already finds the
    // view during that call.
    auto it = views.emplace(section, HeaderFooter{view, false}).first;
    addSubview(view);
    view->setHidden(false);
    if (d) {
        if (header) {
            d->willDisplayHeaderView(*this, *view, section);
        } else {
            d->willDisplayFooterView(*this, *view, section);
        }
    }
    return &it->second;
}

// The delegate's view comes first, and a title from the data source is turned into a label only
// when there is none. The plain style sets its own background and font here.
std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header) {
    if (std::shared_ptr<TableViewDelegate> d = delegate()) {
        std::shared_ptr<View> view =
            header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
        if (view) {
            return view;
        }
    }
    std::shared_ptr<TableViewDataSource> source = dataSource();
    if (!source) {
        return nullptr;
    }
    std::optional<std::string> title = header ? source->titleForHeaderInSection(*this, section)
                                              : source->titleForFooterInSection(*this, section);
    if (!title) {
        return nullptr;
    }
    auto view = make<TableViewHeaderFooterView>();
    if (style_ == TableViewStyle::plain) {
        view->setBackgroundColor(kPlainHeaderBackground);
        view->textLabel()->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
        view->textLabel()->setTextColor(gfx::colors::black);
    }
    view->textLabel()->setText(*title);
    return view;
}

void TableView::dropHeaderFooter(std::map<int, HeaderFooter>& views, int section) {
    auto it = views.find(section);
    if (it == views.end()) {
        return;
    }
    // The view is moved out before the entry is erased, as the erase would otherwise release the
    // table's pointer to it.
    std::shared_ptr<View> view = std::move(it->second.view);
    views.erase(it);
    auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
    // A view is pooled only if it has an identifier with a registered factory. Pooled views stay
    // in the table as hidden subviews, and others are removed from it.
    if (reusable && !reusable->reuseIdentifier().empty() &&
        headerFooterFactories_.count(reusable->reuseIdentifier()) > 0) {
        view->setHidden(true);
        reusableHeaderFooters_[reusable->reuseIdentifier()].push_back(std::move(reusable));
        return;
    }
    view->removeFromSuperview();
}

// Sets the place and width but keeps each view's own height, which is the one updatePositions
// counted. The footer follows the last section, or the table header when there are no sections.
void TableView::placeTableHeaderAndFooter() {
    const double width = bounds().width();
    if (tableHeaderView_) {
        internal::setFrameIfChanged(*tableHeaderView_,
                                    gfx::Rect(0, 0, width, tableHeaderView_->frame().height()));
    }
    if (tableFooterView_) {
        const double top = sections_.empty() ? usedHeaderHeight_ : sections_.back().bottom;
        internal::setFrameIfChanged(*tableFooterView_,
                                    gfx::Rect(0, top, width, tableFooterView_->frame().height()));
    }
}

// ---- scrolling

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, Animated animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ensureModel();
    if (!validPath(indexPath)) {
        return;
    }
    updatePositions();
    Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
    if (section.kinds[static_cast<std::size_t>(indexPath.row)] == RowHeightKind::estimated &&
        bounds().width() > 0) {
        // Aim at the row's real height, not its estimate.
        FlagScope scope(tiling_);
        std::shared_ptr<TableViewCell> cell = acquireCell(indexPath);
        measure(indexPath, *cell);
        updatePositions();
    }
    const gfx::Size size{bounds().width(), contentHeight_};
    // The content size is renewed before the offset is clamped, so that the limits can reflect the
    // height just measured.
    if (contentSize() != size) {
        setContentSize(size);
    }
    const gfx::Rect rect = rectForRow(indexPath);
    const gfx::EdgeInsets inset = adjustedContentInset();
    // A plain table's header floats over the top of its rows.
    const double floating = style_ == TableViewStyle::plain ? section.headerHeight : 0;
    const internal::ScrollAxis vertical{rect.minY(), rect.midY(),  rect.maxY(), bounds().height(),
                                        inset.top,   inset.bottom, floating};
    internal::ScrollAlign align = internal::ScrollAlign::nearest;
    switch (position) {
        case ScrollPosition::top:
            align = internal::ScrollAlign::start;
            break;
        case ScrollPosition::middle:
        case ScrollPosition::centeredVertically:
            align = internal::ScrollAlign::middle;
            break;
        case ScrollPosition::bottom:
            align = internal::ScrollAlign::end;
            break;
        default:
            break;
    }
    double y = internal::scrollOffset(vertical, align, contentOffset().y);
    // A row near either end cannot always reach the wished position, so the offset stops at the
    // limits of the content.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
    setNeedsLayout();
}

// ---- selection

void TableView::setAllowsSelection(bool allows) {
    allowsSelection_ = allows;
    if (!allows) {
        // Clearing works although selection is already off, since selectRow handles an empty path
        // before it checks allowsSelection_.
        selectRow(std::nullopt, Animated::No, ScrollPosition::none);
    }
}

void TableView::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (allows) {
        allowsSelection_ = true;
    } else if (selected_.size() > 1) {
        // The set is ordered by path, so the row kept is the one furthest down, not the one chosen
        // last: of section 0 row 2 and section 1 row 0 it is the latter. It is copied because the
        // next line empties the set.
        const IndexPath keep = *selected_.rbegin();
        selectRow(std::nullopt, Animated::No, ScrollPosition::none);
        setRowSelected(keep, true, Animated::No);
    }
}

// The one place that changes both the set and the cell. A row without a cell is only recorded, and
// acquireCell applies the state when it comes on screen.
void TableView::setRowSelected(const IndexPath& path, bool selected, Animated animated) {
    if (selected) {
        selected_.insert(path);
    } else {
        selected_.erase(path);
    }
    if (auto it = visibleCells_.find(path); it != visibleCells_.end()) {
        it->second.cell->setSelected(selected, animated);
    }
}

// Selection from code: no delegate method for selecting or deselecting is called. An empty path
// clears the selection, while an invalid path or a table that does not allow selection changes
// nothing. Without multiple selection the other rows are deselected first.
void TableView::selectRow(const std::optional<IndexPath>& indexPath,
                          Animated animated,
                          ScrollPosition position) {
    ensureModel();
    if (!indexPath) {
        internal::deselectAllBut(selected_, std::nullopt,
                                 [&](const IndexPath& path) { setRowSelected(path, false, animated); });
        return;
    }
    if (!allowsSelection_ || !validPath(*indexPath)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        internal::deselectAllBut(selected_, indexPath,
                                 [&](const IndexPath& path) { setRowSelected(path, false, animated); });
    }
    setRowSelected(*indexPath, true, animated);
    if (position != ScrollPosition::none) {
        scrollToRow(*indexPath, position, animated);
    }
}

void TableView::deselectRow(const IndexPath& indexPath, Animated animated) {
    setRowSelected(indexPath, false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) {
        return std::nullopt;
    }
    // With several rows selected this is the topmost one.
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

// Selection by touch, with the delegate asked before and told after. Its answer may name another
// row, which is then used instead, or none, which stops the change. A selected row is toggled off
// only with multiple selection; with single selection a second tap reports didSelectRowAt again.
void TableView::userSelect(const IndexPath& path) {
    std::shared_ptr<View> keep = sharedView();
    std::shared_ptr<TableViewDelegate> d = delegate();
    if (allowsMultipleSelection_ && selected_.count(path) > 0) {
        const std::optional<IndexPath> target = d ? d->willDeselectRowAt(*this, path) : path;
        if (!target || !validPath(*target)) {
            return;
        }
        setRowSelected(*target, false, Animated::No);
        if (d) {
            d->didDeselectRowAt(*this, *target);
        }
        return;
    }
    const std::optional<IndexPath> target = d ? d->willSelectRowAt(*this, path) : path;
    if (!target || !validPath(*target)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        // Old rows are deselected and reported before the new one is selected, so the delegate
        // never sees two selected rows in single selection.
        internal::deselectAllBut(selected_, target, [&](const IndexPath& old) {
            setRowSelected(old, false, Animated::No);
            if (d) {
                d->didDeselectRowAt(*this, old);
            }
        });
    }
    setRowSelected(*target, true, Animated::No);
    if (d) {
        d->didSelectRowAt(*this, *target);
    }
}

// Starts a press. touchedRow_ is set only when the delegate allows the highlight, and a press that
// is refused here cannot end in a selection.
void TableView::cellTouchBegan(TableViewCell& cell) {
    touchedRow_.reset();
    if (!allowsSelection_) {
        return;
    }
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path) {
        return;
    }
    std::shared_ptr<TableViewDelegate> d = delegate();
    if (d && !d->shouldHighlightRowAt(*this, *path)) {
        return;
    }
    touchedRow_ = path;
    cell.setHighlighted(true);
    if (d) {
        d->didHighlightRowAt(*this, *path);
    }
}

void TableView::cellTouchEnded(TableViewCell& cell, bool inside) {
    const std::optional<IndexPath> path = internal::endPress(touchedRow_, cell, [this](const IndexPath& p) {
        if (std::shared_ptr<TableViewDelegate> d = delegate()) {
            d->didUnhighlightRowAt(*this, p);
        }
    });
    // The cell must still belong to the row that was pressed. If it has been pooled or given to
    // another row in the meantime, indexPathForCell differs and lifting the finger selects
    // nothing.
    if (path && inside && allowsSelection_ && indexPathForCell(cell) == path) {
        userSelect(*path);
    }
}

// Ends the press as cellTouchEnded does, but never selects.
void TableView::cellTouchCancelled(TableViewCell& cell) {
    internal::endPress(touchedRow_, cell, [this](const IndexPath& p) {
        if (std::shared_ptr<TableViewDelegate> d = delegate()) {
            d->didUnhighlightRowAt(*this, p);
        }
    });
}

}  // namespace ui
