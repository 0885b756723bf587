/*
 * Shows the part of a layout's content that lies in the visible bounds, using cells and
 * supplementary views from a data source and recycling those that leave. Changes mark the counts
 * or the layout as stale and request a layout pass; tile then refreshes both, asks the layout for
 * the attributes in view, drops what is no longer wanted and creates or updates the rest.
 * Scrolling calls tile directly. Touches travel from a cell to the collection view, which consults
 * the delegate and records the selection in selected_, the set from which cells get their selected
 * state when shown. Scroll events reach the delegate through a proxy, so that the layout can
 * adjust the end of a drag first.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/internal/ListMachinery.h"

namespace ui {

using internal::FlagScope;

// ---- reusable views and cells

CollectionView* CollectionReusableView::collectionView() const {
    // Looks at the direct parent only, so the result is null while the view is detached or sits
    // inside some other view.
    return dynamic_cast<CollectionView*>(superview());
}

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame) : CollectionReusableView(frame) {
    contentView_ = make<View>();
    // The content view lives in the cell's own coordinates, so it takes the frame's size but
    // starts at the origin.
    contentView_->setFrame(gfx::Rect({0, 0}, frame.size));
    View::addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    // Index 0 puts the background behind the rest. The selected background goes in directly below
    // the content view, and so covers this one when it is shown.
    internal::swapSubview(backgroundView_, std::move(view),
                          [this](const std::shared_ptr<View>& v) { insertSubview(v, 0); });
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    internal::swapSubview(selectedBackgroundView_, std::move(view), [this](const std::shared_ptr<View>& v) {
        insertSubviewBelow(v, contentView_.get());
    });
    // A newly installed view has to take on the present state, for example when the cell is
    // already selected.
    updateBackground();
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        updateBackground();
    }
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        updateBackground();
    }
}

void CollectionViewCell::updateBackground() {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
    }
}

// Clears what the last use left behind, so that a recycled cell does not appear pressed or
// selected for its next item. The setters are used rather than the fields so that the selected
// background is hidden too.
void CollectionViewCell::prepareForReuse() {
    CollectionReusableView::prepareForReuse();
    setHighlighted(false);
    setSelected(false);
    touchInside_ = false;
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    const gfx::Rect area({0, 0}, bounds().size);
    // A content view placed by constraints is left alone, as setting its frame here would compete
    // with them.
    if (contentView_->translatesFrameIntoConstraints()) {
        contentView_->setFrame(area);
    }
    if (backgroundView_) {
        backgroundView_->setFrame(area);
    }
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setFrame(area);
    }
}

void CollectionViewCell::touchesBegan(const TouchSet&, const Event&) {
    internal::forwardTouchBegan(*this, touchInside_, collectionView());
}

// Ends the press once the finger leaves the cell. Coming back inside does not resume it:
// touchInside_ is cleared before the cancel, so later moves return at the first check.
void CollectionViewCell::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty() || !touchInside_) {
        return;
    }
    if (!bounds().contains(touches.front()->locationInView(this))) {
        touchInside_ = false;
        if (CollectionView* view = collectionView()) {
            view->cellTouchCancelled(*this);
        }
    }
}

void CollectionViewCell::touchesEnded(const TouchSet& touches, const Event&) {
    internal::forwardTouchEnded(*this, touchInside_, touches, collectionView());
}

void CollectionViewCell::touchesCancelled(const TouchSet&, const Event&) {
    internal::forwardTouchCancelled(*this, touchInside_, collectionView());
}

// ---- the scroll view's delegate calls

// Stands between the scroll view and the collection view's delegate: the layout moves the target
// of a drag first, then everything goes on to the delegate.
class CollectionView::ScrollProxy final : public ScrollViewDelegate {
public:
    // Holds a plain reference, so it must not be called after the collection view is gone. The
    // delegate is looked up in each call, which lets a newly set one take over without rewiring
    // the proxy.
    explicit ScrollProxy(CollectionView& owner) : owner_(owner) {}

    void scrollViewDidScroll(ScrollView& view) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewDidScroll(view);
        }
    }
    void scrollViewWillBeginDragging(ScrollView& view) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewWillBeginDragging(view);
        }
    }
    void scrollViewWillEndDragging(ScrollView& view, gfx::Point velocity, gfx::Point& target) override {
        // The layout changes target in place before the delegate gets the same reference, so the
        // delegate sees the adjusted point and has the last word.
        owner_.willEndDragging(velocity, target);
        if (auto d = owner_.delegate()) {
            d->scrollViewWillEndDragging(view, velocity, target);
        }
    }
    void scrollViewDidEndDragging(ScrollView& view, bool decelerate) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewDidEndDragging(view, decelerate);
        }
    }
    void scrollViewWillBeginDecelerating(ScrollView& view) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewWillBeginDecelerating(view);
        }
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewDidEndDecelerating(view);
        }
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& view) override {
        if (auto d = owner_.delegate()) {
            d->scrollViewDidEndScrollingAnimation(view);
        }
    }

private:
    CollectionView& owner_;
};

// ---- the collection view

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), proxy_(std::make_shared<ScrollProxy>(*this)) {
    // The base version is named on purpose: this class's own setDelegate takes the collection
    // delegate and dereferences layout_, which is still null here.
    ScrollView::setDelegate(proxy_);
    // From here on layout_ is not null, because setCollectionViewLayout ignores a null argument.
    // The other methods rely on that and use it unchecked.
    setCollectionViewLayout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>());
}

CollectionView::~CollectionView() {
    // The layout is shared and may outlive this view, so its raw back pointer has to be cleared.
    if (layout_) {
        layout_->collectionView_ = nullptr;
    }
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, Animated) {
    if (!layout || layout == layout_) {
        return;
    }
    if (layout_) {
        // Detaches the old layout before it is let go, since another owner may keep it alive with
        // a pointer to this view.
        layout_->collectionView_ = nullptr;
    }
    layout_ = std::move(layout);
    layout_->collectionView_ = this;
    // The new layout may have been prepared for another view, so it is forced to prepare again.
    // Shown cells stay and get their new places in the next tile.
    layout_->valid_ = false;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Counts and cells came from the previous source, so everything is dropped, selection
    // included.
    reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Flow sizes may come from the new delegate.
    layout_->valid_ = false;
    setNeedsLayout();
}

void CollectionView::layoutWasInvalidated() {
    setNeedsLayout();
}

// ---- registration and reuse

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory) {
    internal::registerFactory(cellFactories_, reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementary(std::string_view kind,
                                           const std::string& reuseIdentifier,
                                           SupplementaryFactory factory) {
    // The key joins kind and identifier, so a header and a footer can use the same identifier with
    // different factories.
    internal::registerFactory(supplementaryFactories_, std::make_pair(std::string(kind), reuseIdentifier),
                              std::move(factory));
}

// Prefers a recycled cell and turns to the registered factory only when none is waiting under this
// identifier. The index path plays no part in the choice.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto cell = internal::takeReusable(reusableCells_, reuseIdentifier)) {
        return cell;
    }
    return internal::makeRegistered(cellFactories_, reuseIdentifier, reuseIdentifier);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    std::string_view kind,
    const std::string& reuseIdentifier,
    const IndexPath&) {
    const auto key = std::make_pair(std::string(kind), reuseIdentifier);
    if (auto view = internal::takeReusable(reusableSupplementary_, key)) {
        return view;
    }
    return internal::makeRegistered(supplementaryFactories_, key, reuseIdentifier);
}

// Takes a cell out of display. Callers remove its entry from visibleCells_; this does the
// notification and the recycling.
void CollectionView::enqueueCell(const IndexPath& path, ShownCell shown) {
    // Pairs the delegate's calls: the end of display is reported only for a cell whose start was.
    if (shown.announced) {
        if (auto d = delegate()) {
            d->didEndDisplayingCell(*this, *shown.cell, path);
        }
    }
    shown.cell->setHidden(true);
    // A cell may leave in the middle of a press, for instance when it scrolls away under the
    // finger.
    shown.cell->setHighlighted(false);
    if (internal::keepForReuse(*this, *shown.cell)) {
        reusableCells_[shown.cell->reuseIdentifier()].push_back(std::move(shown.cell));
    }
}

void CollectionView::enqueueSupplementary(const SupplementaryKey& key,
                                          std::shared_ptr<CollectionReusableView> view) {
    view->setHidden(true);
    if (internal::keepForReuse(*this, *view)) {
        reusableSupplementary_[{key.first, view->reuseIdentifier()}].push_back(std::move(view));
    }
}

void CollectionView::enqueueEverything() {
    // The map is emptied before the cells are handed back, because enqueueCell calls the delegate,
    // which may ask for the visible cells or change them. The loop walks a local map that such
    // calls cannot reach.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (auto& [path, shown] : cells) {
        enqueueCell(path, std::move(shown));
    }
    auto views = std::move(visibleSupplementary_);
    visibleSupplementary_.clear();
    for (auto& [key, view] : views) {
        enqueueSupplementary(key, std::move(view));
    }
}

// ---- reloading and structure

void CollectionView::reloadData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    enqueueEverything();
    selected_.clear();
    // Forgets the press in progress, so that lifting the finger cannot select whatever item now
    // has the old path.
    touchedItem_.reset();
    // Cleared after enqueueEverything, since a delegate called from there may ask for a count, and
    // ensureCounts would set the flag to true again.
    countsValid_ = false;
    layout_->valid_ = false;
    setNeedsLayout();
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
    auto reloaded = [&](int section) {
        return std::find(sections.begin(), sections.end(), section) != sections.end();
    };
    internal::dropIf(
        visibleCells_, [&](const IndexPath& path) { return reloaded(path.section); },
        [this](const IndexPath& path, ShownCell shown) { enqueueCell(path, std::move(shown)); });
    internal::dropIf(
        visibleSupplementary_, [&](const SupplementaryKey& key) { return reloaded(key.second.section); },
        [this](const SupplementaryKey& key, std::shared_ptr<CollectionReusableView> view) {
            enqueueSupplementary(key, std::move(view));
        });
    // Selection in the other sections survives, unlike in reloadData. The counts are read again
    // for the whole view, not just for these sections.
    std::erase_if(selected_, [&](const IndexPath& p) { return reloaded(p.section); });
    countsValid_ = false;
    layout_->valid_ = false;
    setNeedsLayout();
}

// Drops the cells so that tile asks for them again. The counts and the selection are kept, so this
// suits items whose content changed, not a changed number of items.
void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    for (const IndexPath& path : indexPaths) {
        internal::dropOne(visibleCells_, path,
                          [this](const IndexPath& p, ShownCell shown) { enqueueCell(p, std::move(shown)); });
    }
    layout_->valid_ = false;
    setNeedsLayout();
}

void CollectionView::ensureCounts() {
    if (countsValid_) {
        return;
    }
    // Set before the data source is called, so that a source asking this view for a count does not
    // start the work over. During such a call it sees the sections gathered so far: while section
    // 2 is being asked, only 0 and 1 are known.
    countsValid_ = true;
    counts_.clear();
    std::shared_ptr<CollectionViewDataSource> source = dataSource();
    // Without a source the view has no sections, and that answer stands until the counts are
    // invalidated.
    if (!source) {
        return;
    }
    // Negative answers count as zero, which keeps the reserve below from turning one into a huge
    // size.
    const int sections = std::max(0, source->numberOfSections(*this));
    counts_.reserve(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        counts_.push_back(std::max(0, source->numberOfItemsInSection(*this, s)));
    }
}

int CollectionView::numberOfSections() {
    ensureCounts();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureCounts();
    if (section < 0 || section >= static_cast<int>(counts_.size())) {
        return 0;
    }
    return counts_[static_cast<std::size_t>(section)];
}

// Reads counts_ as it stands, so callers run ensureCounts first, directly or through
// prepareLayoutIfNeeded. With counts of 3 and 0, section 0 row 2 is valid, while section 0 row 3
// and section 1 row 0 are not.
bool CollectionView::validPath(const IndexPath& path) const {
    return path.section >= 0 && path.section < static_cast<int>(counts_.size()) && path.row >= 0 &&
           path.row < counts_[static_cast<std::size_t>(path.section)];
}

// ---- what is shown

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [path, shown] : visibleCells_) {
        cells.push_back(shown.cell);
    }
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, shown] : visibleCells_) {
        paths.push_back(path);
    }
    return paths;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) const {
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second.cell;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    return internal::keyOfCell(visibleCells_, cell);
}

// Works from the layout rather than from the shown cells, so it also finds items scrolled out of
// view. The point is in content coordinates, like the frames.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const gfx::Point& point) {
    prepareLayoutIfNeeded();
    std::optional<IndexPath> found;
    int z = 0;
    // The layout is asked for a square of side 1 around the point, since it takes a rectangle:
    // (10, 20) asks for 9.5 to 10.5 by 19.5 to 20.5. The frame test below then drops neighbours
    // that only touch the square.
    for (const CollectionViewLayoutAttributes& attributes :
         layout_->layoutAttributesForElementsInRect(gfx::Rect(point.x - 0.5, point.y - 0.5, 1, 1))) {
        if (attributes.category != CollectionElementCategory::cell || attributes.hidden ||
            !validPath(attributes.indexPath) || !attributes.frame.contains(point)) {
            continue;
        }
        // The highest zIndex wins, and on a tie the later element does: of two overlapping items
        // at 0, the second is returned.
        if (!found || attributes.zIndex >= z) {
            found = attributes.indexPath;
            z = attributes.zIndex;
        }
    }
    return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(
    const IndexPath& indexPath) {
    prepareLayoutIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(std::string_view kind,
                                                                          const IndexPath& indexPath) const {
    auto it = visibleSupplementary_.find({std::string(kind), indexPath});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

// ---- tiling

void CollectionView::prepareLayoutIfNeeded() {
    // Counts go first so that they are current when the layout prepares and when callers check
    // paths afterwards.
    ensureCounts();
    if (layout_->valid_) {
        return;
    }
    // Valid first: a layout that invalidates itself while preparing is prepared again next time.
    layout_->valid_ = true;
    layout_->prepareLayout();
    const gfx::Size size = layout_->collectionViewContentSize();
    if (contentSize() != size) {
        setContentSize(size);
    }
}

// Asks the layout whether new bounds make it stale. The bounds move with the content offset, so
// scrolling counts as a change too, not just resizing.
void CollectionView::checkBoundsInvalidation() {
    const gfx::Rect now = bounds();
    if (now == lastBounds_) {
        return;
    }
    lastBounds_ = now;
    // A layout that is already stale will be prepared anyway, so it is not asked.
    if (layout_->valid_ && layout_->shouldInvalidateLayoutForBoundsChange(now)) {
        layout_->valid_ = false;
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

// Tiles at once instead of waiting for a layout pass, so items scrolled into view are there in the
// same step.
void CollectionView::contentOffsetDidChange() {
    ScrollView::contentOffsetDidChange();
    tile();
}

void CollectionView::boundsSizeDidChange(const gfx::Size& oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    setNeedsLayout();
}

void CollectionView::apply(CollectionReusableView& view, const CollectionViewLayoutAttributes& attributes) {
    const gfx::AffineTransform identity;
    if (view.transform() != identity) {
        // The transform is reset before the frame is compared and set, because a frame describes
        // the transformed box: under a scale of 2, an item 100 wide would report 200.
        view.setTransform(identity);
    }
    internal::setFrameIfChanged(view, attributes.frame);
    if (attributes.transform != identity) {
        view.setTransform(attributes.transform);
    }
    if (view.alpha() != attributes.alpha) {
        view.setAlpha(attributes.alpha);
    }
    if (view.layer().zPosition() != attributes.zIndex) {
        view.layer().setZPosition(attributes.zIndex);
    }
    // Also brings back a recycled view, which was hidden when it was enqueued.
    view.setHidden(attributes.hidden);
    // Comes last, so an override finds the frame, alpha and visibility already in place.
    view.applyLayoutAttributes(attributes);
}

// Brings the shown views in line with the layout for the current bounds. Stale entries go first,
// then missing views are fetched, and those that stay get fresh attributes.
void CollectionView::tile() {
    // Setting the content size, or calls into the data source and delegate, may move the offset
    // and lead back here. Nested calls return, so the maps are not changed by a second tile in the
    // middle of this one.
    if (tiling_) {
        return;
    }
    FlagScope scope(tiling_);
    // Holds a reference to this view for the whole pass, in case a callback releases the last one
    // outside.
    std::shared_ptr<View> keep = sharedView();
    checkBoundsInvalidation();
    prepareLayoutIfNeeded();

    // Read after the layout is prepared, since a new content size may have moved the offset.
    const gfx::Rect visible = bounds();
    std::vector<CollectionViewLayoutAttributes> wanted;
    std::shared_ptr<CollectionViewDataSource> source = dataSource();
    // With no source or an empty area, wanted stays empty and the steps below send all shown views
    // to reuse. It also means the loop further down runs only with a source to ask.
    if (source && visible.width() > 0 && visible.height() > 0) {
        wanted = layout_->layoutAttributesForElementsInRect(visible);
    }
    // What the layout returns beyond the bounds, or for items that do not exist, is not shown.
    std::erase_if(wanted, [&](const CollectionViewLayoutAttributes& a) {
        // Paths of supplementary views are not checked against the counts, as such a view can
        // belong to a section without items.
        return !a.frame.intersects(visible) ||
               (a.category == CollectionElementCategory::cell && !validPath(a.indexPath));
    });

    std::set<IndexPath> cellPaths;
    std::set<SupplementaryKey> supplementaryKeys;
    for (const CollectionViewLayoutAttributes& a : wanted) {
        if (a.category == CollectionElementCategory::cell) {
            cellPaths.insert(a.indexPath);
        } else {
            supplementaryKeys.insert({a.kind, a.indexPath});
        }
    }
    // Dropping comes before fetching, so cells leaving at one edge are already available when the
    // data source dequeues for those entering at the other.
    internal::dropIf(
        visibleCells_, [&](const IndexPath& path) { return cellPaths.count(path) == 0; },
        [this](const IndexPath& path, ShownCell shown) { enqueueCell(path, std::move(shown)); });
    internal::dropIf(
        visibleSupplementary_, [&](const SupplementaryKey& key) { return supplementaryKeys.count(key) == 0; },
        [this](const SupplementaryKey& key, std::shared_ptr<CollectionReusableView> view) {
            enqueueSupplementary(key, std::move(view));
        });

    std::shared_ptr<CollectionViewDelegate> d = delegate();
    for (const CollectionViewLayoutAttributes& a : wanted) {
        if (a.category == CollectionElementCategory::cell) {
            auto it = visibleCells_.find(a.indexPath);
            if (it == visibleCells_.end()) {
                std::shared_ptr<CollectionViewCell> cell = source->cellForItemAt(*this, a.indexPath);
                if (!cell) {
                    cell = make<CollectionViewCell>();
                }
                // The data source may return a cell that is still shown under another path. Its
                // old entry has to go, or one cell would have two entries and be hidden when the
                // old one is dropped. The loop stops there because the erase invalidates its
                // iterator.
                for (auto other = visibleCells_.begin(); other != visibleCells_.end(); ++other) {
                    if (other->second.cell == cell) {
                        visibleCells_.erase(other);
                        break;
                    }
                }
                // A recycled cell may still be a subview, in which case it is not added again. New
                // cells go to the back and supplementary views are added at the front, so headers
                // cover cells of equal zPosition.
                if (cell->superview() != this) {
                    insertSubview(cell, 0);
                }
                cell->setHighlighted(false);
                // The set of selected paths decides, not the cell, which may last have shown
                // another item.
                cell->setSelected(selected_.count(a.indexPath) > 0);
                it = visibleCells_.emplace(a.indexPath, ShownCell{cell, false}).first;
            }
            apply(*it->second.cell, a);
            if (!it->second.announced) {
                // Marked before the call, so one appearance is announced once, and after apply, so
                // the delegate sees the cell in its place.
                it->second.announced = true;
                if (d) {
                    d->willDisplayCell(*this, *it->second.cell, a.indexPath);
                }
            }
        } else {
            const SupplementaryKey key{a.kind, a.indexPath};
            auto it = visibleSupplementary_.find(key);
            if (it == visibleSupplementary_.end()) {
                std::shared_ptr<CollectionReusableView> view =
                    source->viewForSupplementaryElementOfKind(*this, a.kind, a.indexPath);
                // No view is shown for this element, and since nothing is stored, the source is
                // asked again in the next tile.
                if (!view) {
                    continue;
                }
                if (view->superview() != this) {
                    addSubview(view);
                }
                it = visibleSupplementary_.emplace(key, view).first;
                apply(*view, a);
                if (d) {
                    d->willDisplaySupplementaryView(*this, *view, a.kind, a.indexPath);
                }
            } else {
                // Views that stay are updated in each pass, as their frames may change while
                // scrolling.
                apply(*it->second, a);
            }
        }
    }
}

// ---- scrolling

void CollectionView::scrollToItem(const IndexPath& indexPath, ScrollPosition position, Animated animated) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    prepareLayoutIfNeeded();
    std::optional<CollectionViewLayoutAttributes> attributes =
        layout_->layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) {
        return;
    }
    const gfx::Rect rect = attributes->frame;
    const gfx::Rect area = bounds();
    const gfx::EdgeInsets inset = adjustedContentInset();
    gfx::Point offset = contentOffset();
    const internal::ScrollAxis horizontal{
        rect.minX(), rect.midX(), rect.maxX(), area.width(), inset.left, inset.right, 0};
    const internal::ScrollAxis vertical{
        rect.minY(), rect.midY(), rect.maxY(), area.height(), inset.top, inset.bottom, 0};
    using internal::ScrollAlign;
    // The named positions move one axis and leave the other offset as it is; none treats both axes
    // and asks for the nearest alignment.
    switch (position) {
        case ScrollPosition::top:
            offset.y = internal::scrollOffset(vertical, ScrollAlign::start, offset.y);
            break;
        case ScrollPosition::middle:
        case ScrollPosition::centeredVertically:
            offset.y = internal::scrollOffset(vertical, ScrollAlign::middle, offset.y);
            break;
        case ScrollPosition::bottom:
            offset.y = internal::scrollOffset(vertical, ScrollAlign::end, offset.y);
            break;
        case ScrollPosition::left:
            offset.x = internal::scrollOffset(horizontal, ScrollAlign::start, offset.x);
            break;
        case ScrollPosition::centeredHorizontally:
            offset.x = internal::scrollOffset(horizontal, ScrollAlign::middle, offset.x);
            break;
        case ScrollPosition::right:
            offset.x = internal::scrollOffset(horizontal, ScrollAlign::end, offset.x);
            break;
        case ScrollPosition::none:
            offset.x = internal::scrollOffset(horizontal, ScrollAlign::nearest, offset.x);
            offset.y = internal::scrollOffset(vertical, ScrollAlign::nearest, offset.y);
            break;
    }
    const gfx::Point minimum = minimumContentOffset();
    const gfx::Point maximum = maximumContentOffset();
    // Keeps the result within the scrollable range: if the last item's top alignment asks for 560
    // and the maximum is 500, the offset becomes 500.
    offset = {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
    setContentOffset(offset, animated);
}

void CollectionView::willEndDragging(gfx::Point velocity, gfx::Point& target) {
    // With paging on, the target chosen by the scroll view stands and the layout is not consulted.
    if (isPagingEnabled()) {
        return;
    }
    prepareLayoutIfNeeded();
    target = layout_->targetContentOffsetForProposedContentOffset(target, velocity);
}

// ---- selection

void CollectionView::setItemSelected(const IndexPath& path, bool selected) {
    if (selected) {
        selected_.insert(path);
    } else {
        selected_.erase(path);
    }
    if (auto it = visibleCells_.find(path); it != visibleCells_.end()) {
        it->second.cell->setSelected(selected);
    }
}

// Selection from code: the delegate is neither asked nor told about it. Passing no path clears the
// selection, even while allowsSelection_ is off.
void CollectionView::selectItem(const std::optional<IndexPath>& indexPath,
                                Animated animated,
                                ScrollPosition position) {
    if (!indexPath) {
        internal::deselectAllBut(selected_, std::nullopt,
                                 [this](const IndexPath& path) { setItemSelected(path, false); });
        return;
    }
    // validPath needs current counts, and no layout pass may have run since the last reload.
    ensureCounts();
    if (!allowsSelection_ || !validPath(*indexPath)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        internal::deselectAllBut(selected_, indexPath,
                                 [this](const IndexPath& path) { setItemSelected(path, false); });
    }
    setItemSelected(*indexPath, true);
    // Here none means not to scroll, whereas scrollToItem would take it as the nearest position.
    if (position != ScrollPosition::none) {
        scrollToItem(*indexPath, position, animated);
    }
}

void CollectionView::deselectItem(const IndexPath& indexPath, Animated) {
    setItemSelected(indexPath, false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return {selected_.begin(), selected_.end()};
}

// Selection by touch, where the delegate may refuse. With multiple selection on, touching a
// selected item deselects it.
void CollectionView::userSelect(const IndexPath& path) {
    std::shared_ptr<View> keep = sharedView();
    std::shared_ptr<CollectionViewDelegate> d = delegate();
    if (allowsMultipleSelection_ && selected_.count(path) > 0) {
        if (d && !d->shouldDeselectItemAt(*this, path)) {
            return;
        }
        setItemSelected(path, false);
        if (d) {
            d->didDeselectItemAt(*this, path);
        }
        return;
    }
    if (d && !d->shouldSelectItemAt(*this, path)) {
        return;
    }
    if (!allowsMultipleSelection_) {
        // Old items are cleared only after the delegate has agreed to the new one, so a refusal
        // leaves the selection as it was. Going from row 1 to row 4 reports the deselection of 1,
        // then the selection of 4.
        internal::deselectAllBut(selected_, path, [&](const IndexPath& old) {
            setItemSelected(old, false);
            if (d) {
                d->didDeselectItemAt(*this, old);
            }
        });
    }
    setItemSelected(path, true);
    if (d) {
        d->didSelectItemAt(*this, path);
    }
}

void CollectionView::cellTouchBegan(CollectionViewCell& cell) {
    // Cleared before the checks, so a refused press leaves no earlier item behind for endPress to
    // work on.
    touchedItem_.reset();
    if (!allowsSelection_) {
        return;
    }
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path) {
        return;
    }
    std::shared_ptr<CollectionViewDelegate> d = delegate();
    if (d && !d->shouldHighlightItemAt(*this, *path)) {
        return;
    }
    // Recorded before the delegate hears of the highlight, so a reload made in that call clears it
    // again.
    touchedItem_ = path;
    cell.setHighlighted(true);
    if (d) {
        d->didHighlightItemAt(*this, *path);
    }
}

void CollectionView::cellTouchEnded(CollectionViewCell& cell, bool inside) {
    const std::optional<IndexPath> path = internal::endPress(touchedItem_, cell, [this](const IndexPath& p) {
        if (auto d = delegate()) {
            d->didUnhighlightItemAt(*this, p);
        }
    });
    // The cell must still stand for the pressed path: the delegate called just above may have
    // reloaded, and the cell could be recycled or show another item by now.
    if (path && inside && allowsSelection_ && indexPathForCell(cell) == path) {
        userSelect(*path);
    }
}

// Ends the press as a lift does but ignores the returned path, so a cancelled touch does not
// select.
void CollectionView::cellTouchCancelled(CollectionViewCell& cell) {
    internal::endPress(touchedItem_, cell, [this](const IndexPath& p) {
        if (auto d = delegate()) {
            d->didUnhighlightItemAt(*this, p);
        }
    });
}

}  // namespace ui
