/*
 * Turns an attribute into readable text. The results are string literals, so callers may keep the
 * pointer and must not free it.
 */
#include "platform/ui/layout/LayoutAttribute.h"

namespace ui::layout {

const char* attributeName(Attribute attribute) {
    // There is no default case, so compilers that check enum switches can point out an enumerator
    // added without a name.
    switch (attribute) {
        case Attribute::left:
            return "left";
        case Attribute::right:
            return "right";
        case Attribute::top:
            return "top";
        case Attribute::bottom:
            return "bottom";
        case Attribute::centerX:
            return "centerX";
        case Attribute::centerY:
            return "centerY";
        case Attribute::width:
            return "width";
        case Attribute::height:
            return "height";
        case Attribute::safeAreaLeft:
            return "safeAreaLeft";
        case Attribute::safeAreaRight:
            return "safeAreaRight";
        case Attribute::safeAreaTop:
            return "safeAreaTop";
        case Attribute::safeAreaBottom:
            return "safeAreaBottom";
        case Attribute::safeAreaCenterX:
            return "safeAreaCenterX";
        case Attribute::safeAreaCenterY:
            return "safeAreaCenterY";
        case Attribute::safeAreaWidth:
            return "safeAreaWidth";
        case Attribute::safeAreaHeight:
            return "safeAreaHeight";
    }
    // Reached only when the value matches no enumerator, for example after a cast from an
    // out-of-range number.
    return "unknown";
}

}  // namespace ui::layout
