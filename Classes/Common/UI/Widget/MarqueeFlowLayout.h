#pragma once

#include <compare>
#include <map>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

// A list layout that scrolls horizontally and places each item at a frame its owner computed,
// for lists whose items do not sit on a regular grid (chips of different widths).
//
// The owner fills rectDic before the list loads; the layout answers every item's stored frame for
// any visible rectangle and a content size as wide as the right-most frame and 0 high. Until the
// platform layer has its own list view, index paths and item attributes are the plain records
// below. Main thread only.
class MarqueeFlowLayout {
public:
    enum class ScrollDirection { vertical, horizontal };
    struct IndexPath {
        long section = 0;
        long item = 0;
        friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
    };
    struct LayoutAttributes {
        IndexPath indexPath;
        gfx::Rect frame;
        friend bool operator==(const LayoutAttributes&, const LayoutAttributes&) = default;
    };

    [[nodiscard]] const std::optional<std::map<IndexPath, gfx::Rect>>& rectDic() const { return rectDic_; }
    void setRectDic(std::optional<std::map<IndexPath, gfx::Rect>> rects);
    [[nodiscard]] const std::vector<LayoutAttributes>& attrsArray() const { return attrsArray_; }

    [[nodiscard]] ScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(ScrollDirection direction) { scrollDirection_ = direction; }
    // Set when the layout asked to be computed again; the list clears it when it lays out.
    [[nodiscard]] bool needsLayout() const { return needsLayout_; }
    void invalidateLayout() { needsLayout_ = true; }
    void didLayout() { needsLayout_ = false; }

    // Any change of the list's bounds makes the layout horizontal and asks for a new layout.
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds);
    // As wide as the largest right edge among the stored frames, 0 high; zero without frames.
    [[nodiscard]] gfx::Size collectionViewContentSize() const;
    // One attribute per stored index path, whatever the rectangle, each with its stored frame.
    [[nodiscard]] std::vector<LayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect);

private:
    std::optional<std::map<IndexPath, gfx::Rect>> rectDic_;
    std::vector<LayoutAttributes> attrsArray_;
    ScrollDirection scrollDirection_ = ScrollDirection::vertical;
    bool needsLayout_ = true;
};
