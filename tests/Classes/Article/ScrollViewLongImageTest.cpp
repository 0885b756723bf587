// The long image of a scroll view: its size and steps, and the content too tall for any canvas.

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "Classes/Article/ScrollViewLongImage.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ScrollViewLongImageTest : public testsupport::ScreenTest {
protected:
    void SetUp() override { setScreen(375, 812, 2); }
};

TEST_F(ScrollViewLongImageTest, DrawsOnePageMoreThanFitsAndStopsWithoutAContextForHugeContent) {
    struct Case {
        double contentHeight;
        double bottomInset;
        // Steps of 0.5 s until the image comes; 0 when none comes at once.
        int steps;
        bool image;
    };
    const Case cases[] = {
        {300, 20, 2, true},  // shorter than the page: pages 0 and 1
        {1200, 0, 4, true},  // floor(1200 / 400) = 3 pages, 4 steps
        {1000, 200, 4, true},
        {40000, 0, 0, false},  // 80 000 pixels high: no canvas holds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        auto scroll = ui::make<ui::ScrollView>(gfx::Rect{0, 0, 375, 400});
        scroll->setBackgroundColor(gfx::colors::black);
        scroll->setContentSize({375, c.contentHeight});
        scroll->setContentInset({0, 0, c.bottomInset, 0});
        std::optional<std::optional<gfx::Image>> result;
        captureLongImage(*scroll, [&](std::optional<gfx::Image> image) { result = std::move(image); });
        if (!c.image) {
            time.advance(0.01);
            ASSERT_TRUE(result);
            EXPECT_FALSE(*result);
            continue;
        }
        time.advance(0.5 * c.steps - 0.1);
        EXPECT_FALSE(result) << "came before its last step";
        time.advance(0.2);
        ASSERT_TRUE(result);
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->pixelWidth(), 750);
        EXPECT_EQ((*result)->pixelHeight(),
                  static_cast<int>(std::ceil((c.contentHeight + c.bottomInset) * 2)));
    }
}

}  // namespace
