#pragma once

namespace ui::layout {

class LayoutItem;

// What a layout constraint can say about an item. Positions are measured in the coordinates of
// the item's parent, or, for the item a constraint is measured in (the common ancestor of both
// sides), in its own coordinates (its left is 0, its right its width). The safe-area attributes
// are the same edges moved in by the item's safe-area insets. Left and right are also the leading
// and trailing edges: the app is laid out left to right only.
enum class Attribute : unsigned char {
    left,
    right,
    top,
    bottom,
    centerX,
    centerY,
    width,
    height,
    safeAreaLeft,
    safeAreaRight,
    safeAreaTop,
    safeAreaBottom,
    safeAreaCenterX,
    safeAreaCenterY,
    safeAreaWidth,
    safeAreaHeight,
};

enum class Axis : unsigned char { horizontal, vertical };

[[nodiscard]] constexpr bool isSafeAreaAttribute(Attribute attribute) {
    return attribute >= Attribute::safeAreaLeft;
}

// The plain edge of a safe-area attribute (and a plain attribute unchanged).
[[nodiscard]] constexpr Attribute withoutSafeArea(Attribute attribute) {
    return isSafeAreaAttribute(attribute) ? static_cast<Attribute>(static_cast<int>(attribute) -
                                                                   static_cast<int>(Attribute::safeAreaLeft))
                                          : attribute;
}

[[nodiscard]] constexpr Attribute toSafeArea(Attribute attribute) {
    return isSafeAreaAttribute(attribute) ? attribute
                                          : static_cast<Attribute>(static_cast<int>(attribute) +
                                                                   static_cast<int>(Attribute::safeAreaLeft));
}

[[nodiscard]] constexpr bool isSizeAttribute(Attribute attribute) {
    const Attribute plain = withoutSafeArea(attribute);
    return plain == Attribute::width || plain == Attribute::height;
}

[[nodiscard]] constexpr Axis axisOf(Attribute attribute) {
    switch (withoutSafeArea(attribute)) {
        case Attribute::left:
        case Attribute::right:
        case Attribute::centerX:
        case Attribute::width:
            return Axis::horizontal;
        default:
            return Axis::vertical;
    }
}

[[nodiscard]] const char* attributeName(Attribute attribute);

// One attribute of one item, what `item.left()` gives. The item is not owned.
struct Anchor {
    LayoutItem* item = nullptr;
    Attribute attribute = Attribute::left;

    friend constexpr bool operator==(const Anchor&, const Anchor&) = default;
};

// An item's safe area as a whole, for `make.edges().equalTo(item.safeArea())`.
struct SafeAreaGuide {
    LayoutItem* item = nullptr;
};

}  // namespace ui::layout
