/*
 * Turns a stored map of frames into cell attributes and a content width, computing no positions
 * itself. Replacing the map invalidates the layout, which stays marked until prepareLayout clears
 * the mark.
 */
#include "Classes/Common/UI/Widget/MarqueeFlowLayout.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"

void MarqueeFlowLayout::setRectDic(std::optional<std::map<IndexPath, gfx::Rect>> rects) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    rectDic_ = std::move(rects);
    invalidateLayout();
}

void MarqueeFlowLayout::invalidateLayout() {
    needsLayout_ = true;
    ui::CollectionViewLayout::invalidateLayout();
}

void MarqueeFlowLayout::prepareLayout() {
    didLayout();
}

bool MarqueeFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    scrollDirection_ = ScrollDirection::horizontal;
    // Sets the mark directly; returning true is what asks the list for the new layout.
    needsLayout_ = true;
    return true;
}

gfx::Size MarqueeFlowLayout::collectionViewContentSize() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!rectDic_ || rectDic_->empty()) {
        return {0, 0};
    }
    double width = 0;
    for (const auto& [path, frame] : *rectDic_) {
        // Right edges of 80 and 200 give a width of 200, whatever their order.
        width = std::max(width, frame.maxX());
    }
    return {width, 0};
}

std::vector<MarqueeFlowLayout::LayoutAttributes> MarqueeFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Rebuilt on each call so that repeated queries do not pile up duplicates; the map yields
    // index path order.
    attrsArray_.clear();
    if (rectDic_) {
        for (const auto& [path, frame] : *rectDic_) {
            auto attributes = LayoutAttributes::forCell(path);
            attributes.frame = frame;
            attrsArray_.push_back(attributes);
        }
    }
    return attrsArray_;
}
