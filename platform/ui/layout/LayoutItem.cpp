#include "platform/ui/layout/LayoutItem.h"

#include "platform/ui/layout/Engine.h"

namespace ui::layout {

LayoutItem::~LayoutItem() {
    // Engines remove themselves from engines_ while they forget the item.
    const auto engines = engines_;
    for (Engine* engine : engines)
        engine->itemDestroyed(this);
}

bool LayoutItem::isDescendantOf(const LayoutItem& ancestor) const {
    for (const LayoutItem* item = this; item; item = item->layoutParent()) {
        if (item == &ancestor)
            return true;
    }
    return false;
}

}  // namespace ui::layout
