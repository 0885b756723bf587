#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"

// A collection view layout that scrolls horizontally and places each item at a frame its owner
// computed, for rows whose items do not sit on a regular grid (chips of different widths).
//
// The owner fills rectDic before the list loads; the layout answers every item's stored frame for
// any visible rectangle and a content size as wide as the right-most frame and 0 high, so the list
// scrolls sideways only. Owned by its collection view (or by a test on its own). Main thread only.
class MarqueeFlowLayout : public ui::CollectionViewLayout {
public:
    enum class ScrollDirection { vertical, horizontal };
    using IndexPath = ui::IndexPath;
    using LayoutAttributes = ui::CollectionViewLayoutAttributes;

    [[nodiscard]] const std::optional<std::map<IndexPath, gfx::Rect>>& rectDic() const { return rectDic_; }
    void setRectDic(std::optional<std::map<IndexPath, gfx::Rect>> rects);
    [[nodiscard]] const std::vector<LayoutAttributes>& attrsArray() const { return attrsArray_; }

    [[nodiscard]] ScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(ScrollDirection direction) { scrollDirection_ = direction; }
    // Set when the layout asked to be computed again; cleared when its list prepares it.
    [[nodiscard]] bool needsLayout() const { return needsLayout_; }
    // Also tells the installed list (the base's invalidation).
    void invalidateLayout();
    void didLayout() { needsLayout_ = false; }

    void prepareLayout() override;
    // Any change of the list's bounds makes the layout horizontal and asks for a new layout.
    [[nodiscard]] bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;
    // As wide as the largest right edge among the stored frames, 0 high; zero without frames.
    [[nodiscard]] gfx::Size collectionViewContentSize() override;
    // One attribute per stored index path, whatever the rectangle, each with its stored frame.
    [[nodiscard]] std::vector<LayoutAttributes> layoutAttributesForElementsInRect(
        const gfx::Rect& rect) override;

private:
    std::optional<std::map<IndexPath, gfx::Rect>> rectDic_;
    std::vector<LayoutAttributes> attrsArray_;
    ScrollDirection scrollDirection_ = ScrollDirection::vertical;
    bool needsLayout_ = true;
};
