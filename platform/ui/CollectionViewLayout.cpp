/*
 * Turns section and item counts, sizes and spacings into frames that a collection view can query.
 * The flow layout does its arithmetic in prepareLayout, which fills per-section item attributes, a
 * list of headers and footers, and the content size; the query methods then only read those
 * caches, so they answer from the last preparation and are empty before the first. Changing a
 * setting touches no frame: it marks the layout invalid and notifies the attached collection view.
 * The base class supplies slower lookups built on layoutAttributesForElementsInRect, which the
 * flow layout replaces with direct ones.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/CollectionView.h"

namespace ui {

namespace {

// Margin added on each side of the content, so the base lookups also find elements placed at
// negative positions or past the content size.
constexpr double kHuge = 1e9;

}  // namespace

// Fallback for layouts that only answer rectangle queries: it builds the attributes of every
// element and searches them linearly, so each call costs as much as the whole layout. A layout
// that can index its items should override it.
std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    const gfx::Size size = collectionViewContentSize();
    const gfx::Rect everything(-kHuge, -kHuge, std::max(size.width, 0.0) + 2 * kHuge,
                               std::max(size.height, 0.0) + 2 * kHuge);
    for (CollectionViewLayoutAttributes& attributes : layoutAttributesForElementsInRect(everything)) {
        if (attributes.category == CollectionElementCategory::cell && attributes.indexPath == indexPath) {
            // The vector is a temporary owned by this loop, so its element can be moved out
            // instead of copied.
            return std::move(attributes);
        }
    }
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryView(
    std::string_view kind,
    const IndexPath& indexPath) {
    const gfx::Size size = collectionViewContentSize();
    const gfx::Rect everything(-kHuge, -kHuge, std::max(size.width, 0.0) + 2 * kHuge,
                               std::max(size.height, 0.0) + 2 * kHuge);
    for (CollectionViewLayoutAttributes& attributes : layoutAttributesForElementsInRect(everything)) {
        if (attributes.category == CollectionElementCategory::supplementaryView && attributes.kind == kind &&
            attributes.indexPath == indexPath) {
            return std::move(attributes);
        }
    }
    return std::nullopt;
}

// The flag is cleared before the view is told, so the view already finds the layout invalid when
// it reacts. Without a collection view only the flag changes.
void CollectionViewLayout::invalidateLayout() {
    valid_ = false;
    if (collectionView_) {
        collectionView_->layoutWasInvalidated();
    }
}

// ---- flow layout

void CollectionViewFlowLayout::setItemSize(const gfx::Size& size) {
    itemSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const gfx::EdgeInsets& inset) {
    sectionInset_ = inset;
    invalidateLayout();
}

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
    // Setting the same direction again costs nothing; the other setters invalidate even when the
    // value is unchanged.
    if (direction_ == direction) {
        return;
    }
    direction_ = direction;
    invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(const gfx::Size& size) {
    headerSize_ = size;
    invalidateLayout();
}

void CollectionViewFlowLayout::setFooterReferenceSize(const gfx::Size& size) {
    footerSize_ = size;
    invalidateLayout();
}

// Walks the sections once, advancing a running depth through header, leading inset, lines,
// trailing inset and footer. The caches are emptied first, so a layout with no collection view
// reports no elements and a zero size.
void CollectionViewFlowLayout::prepareLayout() {
    items_.clear();
    supplementary_.clear();
    contentSize_ = {};
    CollectionView* view = collectionView();
    if (!view) {
        return;
    }
    const gfx::Size bounds = view->bounds().size;
    // Remembered for shouldInvalidateLayoutForBoundsChange, which compares later bounds with it.
    preparedFor_ = bounds;
    const bool vertical = direction_ == CollectionViewScrollDirection::vertical;
    // Null when the delegate is gone or does not implement the flow layout calls; the layout's own
    // values then apply. The shared pointer keeps the delegate alive during the pass, as the view
    // holds it weakly.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view->delegate());

    // Positions along the scrolling axis ("depth") and across it ("breadth").
    const double breadth = vertical ? bounds.width : bounds.height;
    // Lets the code below ignore the direction: rect(10, 200, 50, 80) is x 10, y 200, 50 by 80
    // when vertical, and x 200, y 10, 80 by 50 when horizontal.
    auto rect = [vertical](double across, double along, double acrossSize, double alongSize) {
        return vertical ? gfx::Rect(across, along, acrossSize, alongSize)
                        : gfx::Rect(along, across, alongSize, acrossSize);
    };
    double depth = 0;
    const int sections = view->numberOfSections();
    items_.resize(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        const gfx::EdgeInsets inset =
            (flow ? flow->insetForSectionAt(*view, *this, s) : std::nullopt).value_or(sectionInset_);
        const double lineSpacing =
            (flow ? flow->minimumLineSpacingForSectionAt(*view, *this, s) : std::nullopt)
                .value_or(lineSpacing_);
        const double itemSpacing =
            (flow ? flow->minimumInteritemSpacingForSectionAt(*view, *this, s) : std::nullopt)
                .value_or(interitemSpacing_);
        const gfx::Size header =
            (flow ? flow->referenceSizeForHeaderInSection(*view, *this, s) : std::nullopt)
                .value_or(headerSize_);
        const gfx::Size footer =
            (flow ? flow->referenceSizeForFooterInSection(*view, *this, s) : std::nullopt)
                .value_or(footerSize_);
        const double leadInset = vertical ? inset.top : inset.left;
        const double trailInset = vertical ? inset.bottom : inset.right;
        const double startInset = vertical ? inset.left : inset.top;
        const double endInset = vertical ? inset.right : inset.bottom;

        const double headerDepth = vertical ? header.height : header.width;
        // Only the size along the scrolling axis counts: a header spans the full breadth, outside
        // the section insets, and one without depth gets no attributes at all.
        if (headerDepth > 0) {
            auto attributes = CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionElementKindSectionHeader, IndexPath{s, 0});
            attributes.frame = rect(0, depth, breadth, headerDepth);
            supplementary_.push_back(attributes);
            depth += headerDepth;
        }
        depth += leadInset;

        const int count = view->numberOfItemsInSection(s);
        std::vector<CollectionViewLayoutAttributes>& placed = items_[static_cast<std::size_t>(s)];
        placed.reserve(static_cast<std::size_t>(std::max(0, count)));
        const double available = std::max(0.0, breadth - startInset - endInset);
        int item = 0;
        bool firstLine = true;
        while (item < count) {
            // Gather one line.
            std::vector<gfx::Size> sizes;
            double used = 0;
            double lineDepth = 0;
            // Looks ahead without advancing item. The item that does not fit is dropped here and
            // starts the next line, so the delegate is asked for its size a second time.
            while (item + static_cast<int>(sizes.size()) < count) {
                const IndexPath path{s, item + static_cast<int>(sizes.size())};
                gfx::Size size =
                    (flow ? flow->sizeForItemAt(*view, *this, path) : std::nullopt).value_or(itemSize_);
                size.width = std::max(0.0, size.width);
                size.height = std::max(0.0, size.height);
                const double across = vertical ? size.width : size.height;
                const double next = sizes.empty() ? across : used + itemSpacing + across;
                // The first item is accepted even when it is wider than the line; otherwise the
                // outer loop would never advance. The small tolerance keeps rounding errors from
                // wrapping items that fit exactly. With 300 available, spacing 10 and widths of
                // 90, the totals run 90, 190, 290, and the fourth item would need 390, so three
                // share the line.
                if (!sizes.empty() && next > available + 1e-9) {
                    break;
                }
                used = next;
                sizes.push_back(size);
                lineDepth = std::max(lineDepth, vertical ? size.height : size.width);
            }
            if (!firstLine) {
                depth += lineSpacing;
            }
            firstLine = false;
            const std::size_t n = sizes.size();
            double spacing = itemSpacing;
            double position = startInset;
            // A lone item is centred, or starts at the inset if it is too wide. Otherwise the
            // leftover widens the gaps: 290 used of 300 with three items gives 10 + 10 / 2 = 15,
            // so the last ends at the far inset. A short last line is stretched the same way: two
            // such items get a gap of 120.
            if (n == 1) {
                position = startInset + std::max(0.0, (available - used) / 2);
            } else if (used < available) {
                spacing += (available - used) / static_cast<double>(n - 1);
            }
            for (std::size_t i = 0; i < n; ++i) {
                const double across = vertical ? sizes[i].width : sizes[i].height;
                const double along = vertical ? sizes[i].height : sizes[i].width;
                auto attributes = CollectionViewLayoutAttributes::forCell(IndexPath{s, item});
                attributes.frame = rect(position, depth + (lineDepth - along) / 2, across, along);
                placed.push_back(attributes);
                position += across + spacing;
                ++item;
            }
            depth += lineDepth;
        }
        // Insets, header and footer take up room even when the section has no items.
        depth += trailInset;

        const double footerDepth = vertical ? footer.height : footer.width;
        if (footerDepth > 0) {
            auto attributes = CollectionViewLayoutAttributes::forSupplementaryView(
                CollectionElementKindSectionFooter, IndexPath{s, 0});
            attributes.frame = rect(0, depth, breadth, footerDepth);
            supplementary_.push_back(attributes);
            depth += footerDepth;
        }
    }
    // The breadth is that of the bounds, even if an oversized item reaches past it.
    contentSize_ = vertical ? gfx::Size{breadth, depth} : gfx::Size{depth, breadth};
}

gfx::Size CollectionViewFlowLayout::collectionViewContentSize() {
    return contentSize_;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect& rect) {
    std::vector<CollectionViewLayoutAttributes> found;
    for (const CollectionViewLayoutAttributes& attributes : supplementary_) {
        if (attributes.frame.intersects(rect)) {
            found.push_back(attributes);
        }
    }
    for (const auto& section : items_) {
        for (const CollectionViewLayoutAttributes& attributes : section) {
            if (attributes.frame.intersects(rect)) {
                found.push_back(attributes);
            }
        }
    }
    return found;
}

// Items were stored in row order, so section and row index the cache directly. Paths outside the
// prepared counts, negative ones included, give none.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(items_.size())) {
        return std::nullopt;
    }
    const auto& section = items_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(section.size())) {
        return std::nullopt;
    }
    return section[static_cast<std::size_t>(indexPath.row)];
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    std::string_view kind,
    const IndexPath& indexPath) {
    for (const CollectionViewLayoutAttributes& attributes : supplementary_) {
        // The row is ignored, unlike in the base class, because a section has at most one header
        // and one footer, both stored under row 0.
        if (attributes.kind == kind && attributes.indexPath.section == indexPath.section) {
            return attributes;
        }
    }
    return std::nullopt;
}

// Line breaking depends only on the size across the scrolling axis. A vertical layout prepared at
// width 320 stays valid while scrolling or changing height, and is invalidated once the width
// differs.
bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) {
    return direction_ == CollectionViewScrollDirection::vertical ? newBounds.width() != preparedFor_.width
                                                                 : newBounds.height() != preparedFor_.height;
}

}  // namespace ui
