#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace ui {

// The place of a row in a table view or of an item in a collection view: a section and a
// position in it. `row` and `item` are two names for the same number, as the two kinds of list
// call it. A plain value, ordered by section, then row.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section, int row) : section(section), row(row) {}
    // The same index path named the way a collection view names it.
    [[nodiscard]] static constexpr IndexPath forItem(int item, int section) { return {section, item}; }
    [[nodiscard]] static constexpr IndexPath forRow(int row, int section) { return {section, row}; }

    [[nodiscard]] constexpr int item() const { return row; }

    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

// Where a row or item ends up when a list scrolls to it. The table view reads top, middle and
// bottom; the collection view reads all, per axis (none leaves that axis as it is when the element
// is already visible, and otherwise scrolls the least distance).
enum class ScrollPosition {
    none,
    top,
    middle,
    bottom,
    left,
    centeredVertically,
    centeredHorizontally,
    right,
};

}  // namespace ui

template <>
struct std::hash<ui::IndexPath> {
    std::size_t operator()(const ui::IndexPath& path) const noexcept {
        return std::hash<long long>()((static_cast<long long>(path.section) << 32) ^
                                      static_cast<unsigned>(path.row));
    }
};
