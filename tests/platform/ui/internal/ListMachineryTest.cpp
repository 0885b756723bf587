#include "platform/ui/internal/ListMachinery.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace ui::internal {
namespace {

// An element from 300 to 340 (middle 320) in a 200-point viewport with insets of 10 and 20.
TEST(ListMachinery, ScrollOffsetPlacesTheElementAsAsked) {
    struct Case {
        ScrollAlign align;
        double covered;
        double offset;
        double expected;
    };
    const Case cases[] = {
        {ScrollAlign::start, 0, 0, 290},      {ScrollAlign::start, 28, 0, 262},  // below a floating header
        {ScrollAlign::middle, 0, 0, 225},     {ScrollAlign::end, 0, 0, 160},
        {ScrollAlign::nearest, 0, 0, 160},     // below the viewport: its bottom comes in
        {ScrollAlign::nearest, 0, 400, 290},   // above: its top comes in
        {ScrollAlign::nearest, 28, 280, 262},  // hidden under a floating header
        {ScrollAlign::nearest, 0, 200, 200},   // already in: no move
    };
    const ScrollAxis base{300, 320, 340, 200, 10, 20, 0};
    for (const Case& c : cases) {
        ScrollAxis axis = base;
        axis.covered = c.covered;
        EXPECT_DOUBLE_EQ(scrollOffset(axis, c.align, c.offset), c.expected)
            << static_cast<int>(c.align) << " covered " << c.covered << " from " << c.offset;
    }
}

// A drop may call out (a delegate that ends displaying a cell); it must find the map without the
// entry it is handed, and the walk must go on over what is left.
TEST(ListMachinery, DropIfHandsOverEachPickedEntryAfterTakingItOut) {
    std::map<int, std::string> shown{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
    std::vector<std::string> dropped;
    dropIf(
        shown, [](int key) { return key % 2 == 0; },
        [&](int key, std::string value) {
            EXPECT_EQ(shown.count(key), 0u);
            dropped.push_back(value);
        });
    EXPECT_EQ(dropped, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(shown, (std::map<int, std::string>{{1, "a"}, {3, "c"}}));

    dropOne(shown, 3, [&](int, std::string value) { dropped.push_back(value); });
    dropOne(shown, 9, [&](int, std::string value) { dropped.push_back(value); });
    EXPECT_EQ(dropped.back(), "c");
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace ui::internal
