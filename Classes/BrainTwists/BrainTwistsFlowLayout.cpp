/*
 * Answers the collection view's size and position queries straight from the frame table in
 * `rectDic`. The whole-grid query and the single-item query read the same entries, so they agree
 * as long as the table is replaced as a whole.
 */
#include "Classes/BrainTwists/BrainTwistsFlowLayout.h"

#include <algorithm>

#include "platform/foundation/DeviceInfo.h"

gfx::Size BrainTwistsFlowLayout::collectionViewContentSize() {
    if (!rectDic) {
        return {};
    }
    // Starting from 0 makes an empty table give a height of 10; a lowest edge at 1200 gives 1210.
    double bottom = 0;
    for (const auto& [path, frame] : *rectDic) {
        bottom = std::max(bottom, frame.maxY());
    }
    return {foundation::DeviceInfo::current().screenWidth(), bottom + 10};
}

std::vector<ui::CollectionViewLayoutAttributes> BrainTwistsFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect&) {
    std::vector<ui::CollectionViewLayoutAttributes> attributes;
    if (!rectDic) {
        return attributes;
    }
    attributes.reserve(rectDic->size());
    for (const auto& [path, frame] : *rectDic) {
        auto item = ui::CollectionViewLayoutAttributes::forCell(path);
        item.frame = frame;
        attributes.push_back(item);
    }
    return attributes;
}

std::optional<ui::CollectionViewLayoutAttributes> BrainTwistsFlowLayout::layoutAttributesForItemAtIndexPath(
    const ui::IndexPath& indexPath) {
    if (!rectDic) {
        return std::nullopt;
    }
    // Uses find() because operator[] would insert an empty frame for an unknown path.
    const auto entry = rectDic->find(indexPath);
    if (entry == rectDic->end()) {
        return std::nullopt;
    }
    auto item = ui::CollectionViewLayoutAttributes::forCell(indexPath);
    item.frame = entry->second;
    return item;
}

// Sets the direction again on every bounds change and always asks for a new layout.
bool BrainTwistsFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) {
    setScrollDirection(ui::CollectionViewScrollDirection::vertical);
    return true;
}
