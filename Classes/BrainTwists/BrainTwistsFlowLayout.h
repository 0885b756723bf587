#pragma once

#include <optional>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "platform/ui/CollectionViewLayout.h"

// The level grid's layout: every item sits at the frame the grid screen handed over in `rectDic`
// (BrainTwistsHelp::levelRects), so a query only replays the table and invalidating on every
// scroll step stays cheap. Items without a frame are not shown; with no table at all, nothing is.
// Main thread only.
class BrainTwistsFlowLayout : public ui::CollectionViewFlowLayout {
public:
    // Replaced, never edited, whenever the levels on show may have changed; the owner reloads the
    // collection view afterwards.
    std::optional<BrainTwistsHelp::FrameTable> rectDic;

    // (0, 0) without a table; else the screen's width by the lowest bottom edge plus 10.
    [[nodiscard]] gfx::Size collectionViewContentSize() override;
    // Every framed item, whatever rectangle is asked for.
    [[nodiscard]] std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const gfx::Rect& rect) override;
    [[nodiscard]] std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath& indexPath) override;
    [[nodiscard]] bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;
    // Nothing to compute: the table is the layout.
    void prepareLayout() override {}
};
