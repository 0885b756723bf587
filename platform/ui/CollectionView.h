#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Make.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class CollectionView;

// What a collection view shows. Held weakly by the collection view.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView& collectionView) { return 1; }
    virtual int numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    // Usually collectionView.dequeueReusableCell(identifier, indexPath) configured for the item.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& collectionView,
                                                              const IndexPath& indexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(
        CollectionView& collectionView,
        std::string_view kind,
        const IndexPath& indexPath) {
        return nullptr;
    }
};

// What happens to items (display, highlighting, selection), plus every scroll view call. Every
// call has a default. Held weakly. A class serving several lists derives from the delegates
// virtually, as they share ScrollViewDelegate.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAt(CollectionView& collectionView, const IndexPath& indexPath) {
        return true;
    }
    virtual void didHighlightItemAt(CollectionView& collectionView, const IndexPath& indexPath) {}
    virtual void didUnhighlightItemAt(CollectionView& collectionView, const IndexPath& indexPath) {}
    virtual bool shouldSelectItemAt(CollectionView& collectionView, const IndexPath& indexPath) {
        return true;
    }
    virtual bool shouldDeselectItemAt(CollectionView& collectionView, const IndexPath& indexPath) {
        return true;
    }
    virtual void didSelectItemAt(CollectionView& collectionView, const IndexPath& indexPath) {}
    virtual void didDeselectItemAt(CollectionView& collectionView, const IndexPath& indexPath) {}
    virtual void willDisplayCell(CollectionView& collectionView,
                                 CollectionViewCell& cell,
                                 const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(CollectionView& collectionView,
                                      CollectionViewCell& cell,
                                      const IndexPath& indexPath) {}
    virtual void willDisplaySupplementaryView(CollectionView& collectionView,
                                              CollectionReusableView& view,
                                              std::string_view kind,
                                              const IndexPath& indexPath) {}
};

// Sizes and spacings per item and section for a CollectionViewFlowLayout; none means "the
// layout's own value". The flow layout asks the collection view's delegate when it implements
// this.
class CollectionViewDelegateFlowLayout : public virtual CollectionViewDelegate {
public:
    virtual std::optional<gfx::Size> sizeForItemAt(CollectionView& collectionView,
                                                   CollectionViewLayout& layout,
                                                   const IndexPath& indexPath) {
        return std::nullopt;
    }
    virtual std::optional<gfx::EdgeInsets> insetForSectionAt(CollectionView& collectionView,
                                                             CollectionViewLayout& layout,
                                                             int section) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAt(CollectionView& collectionView,
                                                                 CollectionViewLayout& layout,
                                                                 int section) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAt(CollectionView& collectionView,
                                                                      CollectionViewLayout& layout,
                                                                      int section) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForHeaderInSection(CollectionView& collectionView,
                                                                     CollectionViewLayout& layout,
                                                                     int section) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForFooterInSection(CollectionView& collectionView,
                                                                     CollectionViewLayout& layout,
                                                                     int section) {
        return std::nullopt;
    }
};

// A scrolling view of items in sections, placed by a layout object.
//
// Tiling. Whenever the offset or the size changes, the layout is asked for the elements in the
// bounds: cells and supplementary views that left are put away for reuse (didEndDisplayingCell),
// those that came are asked of the data source (willDisplayCell follows) and everything shown
// takes its attributes. Views put away stay hidden subviews until a dequeue hands them out, after
// prepareForReuse. Classes or factories are registered under reuse identifiers (supplementary
// views per kind too); dequeueReusableCell(identifier, indexPath) makes a new view when none waits.
//
// Scrolling. pagingEnabled rests the offset on multiples of the bounds size; otherwise, at the end
// of a drag, the layout's targetContentOffsetForProposedContentOffset decides where the
// deceleration stops, before the delegate's scrollViewWillEndDragging sees (and may change) it.
//
// Selection. A tap highlights the item while the finger is down (shouldHighlightItemAt), then
// selects it (shouldSelectItemAt, then didSelectItemAt; with single selection the item selected
// before is deselected with didDeselectItemAt). A tap on a selected item with multiple selection
// deselects it. selectItem and deselectItem tell the delegate nothing. reloadData forgets the
// selection.
//
// Reloads put the views concerned away at once and ask again at the next layout (layoutIfNeeded
// makes it happen now). Main thread only.
class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    [[nodiscard]] const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const {
        return layout_;
    }
    // The new layout takes over at once (animated is accepted; the change shows at once).
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout,
                                 Animated animated = Animated::No);

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    [[nodiscard]] std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    // The scroll view calls reach it too, through the collection view.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    [[nodiscard]] std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

    // ---- registration and reuse
    template <typename Cell>
    void registerClass(const std::string& reuseIdentifier) {
        registerCell(reuseIdentifier,
                     [] { return std::static_pointer_cast<CollectionViewCell>(make<Cell>()); });
    }
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template <typename Supplementary>
    void registerSupplementaryClass(std::string_view kind, const std::string& reuseIdentifier) {
        registerSupplementary(kind, reuseIdentifier, [] {
            return std::static_pointer_cast<CollectionReusableView>(make<Supplementary>());
        });
    }
    void registerSupplementary(std::string_view kind,
                               const std::string& reuseIdentifier,
                               SupplementaryFactory factory);

    // A waiting cell (after prepareForReuse) or a new one of the registered kind; nullptr only
    // when nothing is registered under the identifier.
    [[nodiscard]] std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                                          const IndexPath& indexPath);
    template <typename Cell>
    [[nodiscard]] std::shared_ptr<Cell> dequeueReusableCell(const std::string& reuseIdentifier,
                                                            const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<Cell>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    [[nodiscard]] std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(
        std::string_view kind,
        const std::string& reuseIdentifier,
        const IndexPath& indexPath);

    // ---- reloading
    void reloadData();
    void reloadSections(const std::vector<int>& sections);
    void reloadItems(const std::vector<IndexPath>& indexPaths);

    // ---- structure
    [[nodiscard]] int numberOfSections();
    [[nodiscard]] int numberOfItemsInSection(int section);

    // ---- what is shown
    [[nodiscard]] std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    [[nodiscard]] std::vector<IndexPath> indexPathsForVisibleItems() const;
    // The cell of an item on screen, else nullptr.
    [[nodiscard]] std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // The item whose frame holds the point (content coordinates), on screen or not.
    [[nodiscard]] std::optional<IndexPath> indexPathForItemAtPoint(const gfx::Point& point);
    [[nodiscard]] std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(
        const IndexPath& indexPath);
    [[nodiscard]] std::shared_ptr<CollectionReusableView> supplementaryView(std::string_view kind,
                                                                            const IndexPath& indexPath) const;

    // ---- scrolling
    // position: top, centeredVertically or bottom for the vertical axis; left,
    // centeredHorizontally or right for the horizontal one; none scrolls the least distance.
    void scrollToItem(const IndexPath& indexPath, ScrollPosition position, Animated animated);

    // ---- selection
    [[nodiscard]] bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    [[nodiscard]] bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    void selectItem(const std::optional<IndexPath>& indexPath, Animated animated, ScrollPosition position);
    void deselectItem(const IndexPath& indexPath, Animated animated);
    [[nodiscard]] std::vector<IndexPath> indexPathsForSelectedItems() const;

    // View
    void layoutSubviews() override;

    // Called by the cells as a finger goes down on them and lifts.
    void cellTouchBegan(CollectionViewCell& cell);
    void cellTouchEnded(CollectionViewCell& cell, bool inside);
    void cellTouchCancelled(CollectionViewCell& cell);

    // The layout asks for this when it was invalidated.
    void layoutWasInvalidated();

protected:
    void contentOffsetDidChange() override;
    void boundsSizeDidChange(const gfx::Size& oldSize) override;

private:
    class ScrollProxy;
    using SupplementaryKey = std::pair<std::string, IndexPath>;
    struct ShownCell {
        std::shared_ptr<CollectionViewCell> cell;
        bool announced = false;
    };

    void ensureCounts();
    [[nodiscard]] bool validPath(const IndexPath& path) const;
    void prepareLayoutIfNeeded();
    void checkBoundsInvalidation();
    void tile();
    void apply(CollectionReusableView& view, const CollectionViewLayoutAttributes& attributes);
    void enqueueCell(const IndexPath& path, ShownCell shown);
    void enqueueSupplementary(const SupplementaryKey& key, std::shared_ptr<CollectionReusableView> view);
    void enqueueEverything();
    void userSelect(const IndexPath& path);
    void setItemSelected(const IndexPath& path, bool selected);
    // Where the scroll view's delegate calls come first.
    void willEndDragging(gfx::Point velocity, gfx::Point& target);

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::shared_ptr<ScrollProxy> proxy_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    std::unordered_map<std::string, CellFactory> cellFactories_;
    std::map<std::pair<std::string, std::string>, SupplementaryFactory> supplementaryFactories_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reusableCells_;
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<CollectionReusableView>>>
        reusableSupplementary_;

    bool countsValid_ = false;
    std::vector<int> counts_;
    std::map<IndexPath, ShownCell> visibleCells_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> touchedItem_;
    bool tiling_ = false;
    gfx::Rect lastBounds_;
};

}  // namespace ui
