/*
 * Checks the row of page marks: how many there are, their colours, and their frames once a layout
 * has run. It also follows the selection as the index and the page count change.
 */
#include "Classes/Common/UI/Widget/HomePageControl.h"

#include <memory>

#include "platform/ui/Make.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

class HomePageControlTest : public CommonTest {};

TEST_F(HomePageControlTest, StartsWithAMarkPerPageAndNothingChosen) {
    auto control = ui::make<HomePageControl>(4);
    EXPECT_EQ(control->frame(), gfx::Rect{});
    EXPECT_EQ(control->backgroundColor(), gfx::colors::clear);
    EXPECT_FALSE(control->selectedIndex());
    EXPECT_FALSE(control->selectedColor());
    EXPECT_FALSE(control->defaultColor());
    ASSERT_EQ(control->pages().size(), 4u);
    EXPECT_EQ(control->subviews().size(), 4u);
    for (const auto& mark : control->pages()) {
        EXPECT_EQ(mark->backgroundColor(), (gfx::Color{1, 1, 1, 0.4}));
    }
    // Four marks of 6 and three gaps of 6 make 24 + 18 = 42. No mark is widened, as nothing is
    // selected.
    EXPECT_EQ(control->rowSize(), (gfx::Size{4 * 6 + 3 * 6, 6}));
    EXPECT_TRUE(ui::make<HomePageControl>(0)->pages().empty());
    // A negative count is treated like zero.
    EXPECT_TRUE(ui::make<HomePageControl>(-2)->pages().empty());
}

TEST_F(HomePageControlTest, TheSelectedMarkIsAWiderCapsuleInTheCentredRow) {
    auto control = ui::make<HomePageControl>(3);
    control->setSelectedColor(gfx::Color{1, 0.8, 0, 1});
    control->setDefaultColor(gfx::Color{1, 1, 1, 0.3});
    control->setSelectedIndex(1);
    control->setFrame({0, 0, 100, 20});
    control->layoutIfNeeded();
    // 6 + 6 + 16 + 6 + 6 = 40 wide, from x = 30, centred in 20 points of height.
    const auto& pages = control->pages();
    // The margins are (100 - 40) / 2 = 30 and (20 - 6) / 2 = 7. The next marks start at 30 + 6 + 6
    // = 42 and 42 + 16 + 6 = 64.
    EXPECT_EQ(pages[0]->frame(), (gfx::Rect{30, 7, 6, 6}));
    EXPECT_EQ(pages[1]->frame(), (gfx::Rect{42, 7, 16, 6}));
    EXPECT_EQ(pages[2]->frame(), (gfx::Rect{64, 7, 6, 6}));
    EXPECT_EQ(pages[1]->backgroundColor(), (gfx::Color{1, 0.8, 0, 1}));
    EXPECT_EQ(pages[2]->backgroundColor(), (gfx::Color{1, 1, 1, 0.3}));

    // Past the last page: no mark chosen; a new count keeps a selection that is still a page.
    control->setSelectedIndex(3);
    EXPECT_FALSE(control->selectedIndex());
    control->setSelectedIndex(2);
    control->setNumberOfPages(5);
    EXPECT_EQ(control->selectedIndex(), 2u);
    control->setNumberOfPages(2);
    // Two pages leave only indexes 0 and 1, so the selection of 2 is dropped, not moved to the
    // last page.
    EXPECT_FALSE(control->selectedIndex());
    EXPECT_EQ(control->subviews().size(), 2u);
}

}  // namespace
