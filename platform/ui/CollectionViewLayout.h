#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;

// The kinds of supplementary views the flow layout places, with the platform's names.
inline constexpr std::string_view CollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr std::string_view CollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum class CollectionElementCategory { cell, supplementaryView };

// Where a layout puts one element of a collection view, and how it looks there. The frame is the
// untransformed rectangle; the transform turns and scales the element about its centre. A plain
// value.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory category = CollectionElementCategory::cell;
    // The supplementary view's kind; empty for cells.
    std::string kind;
    gfx::Rect frame;
    gfx::AffineTransform transform;
    double alpha = 1;
    int zIndex = 0;
    bool hidden = false;

    [[nodiscard]] static CollectionViewLayoutAttributes forCell(const IndexPath& indexPath) {
        CollectionViewLayoutAttributes attributes;
        attributes.indexPath = indexPath;
        return attributes;
    }
    [[nodiscard]] static CollectionViewLayoutAttributes forSupplementaryView(std::string_view kind,
                                                                             const IndexPath& indexPath) {
        CollectionViewLayoutAttributes attributes;
        attributes.indexPath = indexPath;
        attributes.category = CollectionElementCategory::supplementaryView;
        attributes.kind = std::string(kind);
        return attributes;
    }

    [[nodiscard]] gfx::Point center() const { return frame.center(); }
    void setCenter(const gfx::Point& center) {
        frame.origin = {center.x - frame.width() / 2, center.y - frame.height() / 2};
    }
    [[nodiscard]] gfx::Size size() const { return frame.size; }
    void setSize(const gfx::Size& size) {
        const gfx::Point c = center();
        frame.size = size;
        setCenter(c);
    }

    friend bool operator==(const CollectionViewLayoutAttributes&,
                           const CollectionViewLayoutAttributes&) = default;
};

// Decides where a collection view's cells and supplementary views go; subclass it for a layout of
// your own, or use CollectionViewFlowLayout.
//
// The collection view calls prepareLayout() once after every invalidation and before it asks
// anything else, then collectionViewContentSize() and, for what is on screen,
// layoutAttributesForElementsInRect() (elements whose frames do not meet the rectangle are not
// shown even when returned). A layout reads the sections and items through collectionView().
// Every change of the bounds (scrolling included) asks shouldInvalidateLayoutForBoundsChange; a
// true answer prepares the layout again. At the end of a drag,
// targetContentOffsetForProposedContentOffset may move the
// resting offset (to snap an item to the centre); the scroll view's delegate hears the result.
//
// Owned by its collection view (shared); the back pointer is set while it is installed. Main
// thread only.
class CollectionViewLayout {
public:
    CollectionViewLayout() = default;
    virtual ~CollectionViewLayout() = default;
    CollectionViewLayout(const CollectionViewLayout&) = delete;
    CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;

    [[nodiscard]] CollectionView* collectionView() const { return collectionView_; }

    virtual void prepareLayout() {}
    [[nodiscard]] virtual gfx::Size collectionViewContentSize() { return {}; }
    [[nodiscard]] virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const gfx::Rect& rect) {
        return {};
    }
    // The base looks the item up among the elements of the whole content.
    [[nodiscard]] virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath);
    [[nodiscard]] virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        std::string_view kind,
        const IndexPath& indexPath);
    [[nodiscard]] virtual bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) {
        return false;
    }
    // velocity in points per millisecond, as the scroll view reports it.
    [[nodiscard]] virtual gfx::Point targetContentOffsetForProposedContentOffset(
        gfx::Point proposedContentOffset,
        gfx::Point velocity) {
        return proposedContentOffset;
    }

    // Marks the layout for preparing again at the collection view's next layout.
    void invalidateLayout();
    [[nodiscard]] bool isValid() const { return valid_; }

private:
    friend class CollectionView;
    CollectionView* collectionView_ = nullptr;
    bool valid_ = false;
};

enum class CollectionViewScrollDirection { vertical, horizontal };

// Items in lines, line after line: along the width for vertical scrolling (rows growing down),
// along the height for horizontal scrolling (columns growing to the right). Each section starts
// a new line after its header, with its insets around its items, and ends with its footer.
//
// In a line, items are at least minimumInteritemSpacing apart; the room left over is spread
// between them so that the line fills the width (a line of one item is centred in it). Lines are
// minimumLineSpacing apart, each as deep as its deepest item, with smaller items centred in it.
// Sizes, insets, spacings and header and footer sizes can come per section or item from a
// collection view delegate that is also a CollectionViewDelegateFlowLayout. Headers and footers
// span the width (vertical) or the height (horizontal) with the depth of their reference size;
// a zero depth gives none.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    [[nodiscard]] const gfx::Size& itemSize() const { return itemSize_; }
    void setItemSize(const gfx::Size& size);
    [[nodiscard]] double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    [[nodiscard]] double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    [[nodiscard]] const gfx::EdgeInsets& sectionInset() const { return sectionInset_; }
    void setSectionInset(const gfx::EdgeInsets& inset);
    [[nodiscard]] CollectionViewScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(CollectionViewScrollDirection direction);
    [[nodiscard]] const gfx::Size& headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(const gfx::Size& size);
    [[nodiscard]] const gfx::Size& footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(const gfx::Size& size);

    void prepareLayout() override;
    [[nodiscard]] gfx::Size collectionViewContentSize() override;
    [[nodiscard]] std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const gfx::Rect& rect) override;
    [[nodiscard]] std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const IndexPath& indexPath) override;
    [[nodiscard]] std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(
        std::string_view kind,
        const IndexPath& indexPath) override;
    // True when the size across the scrolling direction changed.
    [[nodiscard]] bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;

private:
    gfx::Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    gfx::EdgeInsets sectionInset_;
    CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::vertical;
    gfx::Size headerSize_;
    gfx::Size footerSize_;

    // What prepareLayout computed.
    gfx::Size contentSize_;
    gfx::Size preparedFor_;
    std::vector<std::vector<CollectionViewLayoutAttributes>> items_;
    std::vector<CollectionViewLayoutAttributes> supplementary_;
};

}  // namespace ui
