#include "Classes/Common/UI/Widget/MarqueeFlowLayout.h"

#include <algorithm>

void MarqueeFlowLayout::setRectDic(std::optional<std::map<IndexPath, gfx::Rect>> rects) {
    rectDic_ = std::move(rects);
    invalidateLayout();
}

bool MarqueeFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) {
    scrollDirection_ = ScrollDirection::horizontal;
    invalidateLayout();
    return true;
}

gfx::Size MarqueeFlowLayout::collectionViewContentSize() const {
    if (!rectDic_ || rectDic_->empty()) {
        return {0, 0};
    }
    double width = 0;
    for (const auto& [path, frame] : *rectDic_) {
        width = std::max(width, frame.maxX());
    }
    return {width, 0};
}

std::vector<MarqueeFlowLayout::LayoutAttributes> MarqueeFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect&) {
    attrsArray_.clear();
    if (rectDic_) {
        for (const auto& [path, frame] : *rectDic_) {
            attrsArray_.push_back({path, frame});
        }
    }
    return attrsArray_;
}
