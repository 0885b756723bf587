/*
 * Checks how a button chooses its title and colour by state, places its image and title, extends
 * its touch area and draws its highlight. Layout is only settled after layoutIfNeeded, so the
 * tests call it before reading frames or rendering.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class ButtonTest : public uitest::UiTest {};

TEST_F(ButtonTest, StateValuesFallBackTowardsNormal) {
    auto button = make<Button>();
    button->setTitle("Play");
    button->setTitle("Playing", ControlState::selected);
    // Only the colour is set for highlighted. In the combined state below, each property falls
    // back separately: the title comes from selected and the colour from highlighted.
    button->setTitleColor(gfx::colors::red, ControlState::highlighted);
    struct Case {
        ControlState state;
        const char* title;
        gfx::Color color;
    };
    const Case cases[] = {
        {ControlState::normal, "Play", gfx::colors::white},
        {ControlState::highlighted, "Play", gfx::colors::red},
        {ControlState::selected, "Playing", gfx::colors::white},
        {ControlState::selected | ControlState::highlighted, "Playing", gfx::colors::red},
        {ControlState::disabled, "Play", gfx::colors::white},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(button->title(c.state), c.title);
        EXPECT_EQ(button->titleColor(c.state), c.color);
    }
    button->setSelected(true);
    // Changing the state updates the label itself, not just the answers of title(state).
    EXPECT_EQ(button->titleLabel()->text(), "Playing");
    auto system = make<Button>(ButtonType::system);
    EXPECT_EQ(system->titleColor(ControlState::normal), system->tintColor());
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideCentredAndInsetsMoveThem) {
    auto button = make<Button>(gfx::Rect{0, 0, 200, 60});
    button->setImage(gfx::Image::filled(gfx::colors::red, {20, 20}));
    button->setTitle("Go");
    button->layoutIfNeeded();
    const gfx::Rect image = button->imageView()->frame();
    const gfx::Rect title = button->titleLabel()->frame();
    EXPECT_EQ(image.size, (gfx::Size{20, 20}));
    EXPECT_EQ(image.maxX(), title.x());
    // Image and title are centred as one block: its middle lies at 100, half the button's width.
    EXPECT_NEAR(image.x() + (image.width() + title.width()) / 2, 100, 1e-9);
    EXPECT_NEAR(image.midY(), 30, 1e-9);
    EXPECT_NEAR(title.midY(), 30, 1e-9);

    // Opposite left and right insets move the image by 10 points without resizing it. They cancel
    // out in the width, so the intrinsic size below is unaffected.
    button->setImageEdgeInsets({0, -10, 0, 10});
    button->setTitleEdgeInsets({0, 10, 0, -10});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame().x(), image.x() - 10);
    EXPECT_EQ(button->titleLabel()->frame().x(), title.x() + 10);

    const auto size = button->intrinsicContentSize();
    EXPECT_EQ(*size.width, 20 + title.width());
    button->setContentEdgeInsets({5, 8, 5, 8});
    // 20 for the image plus 8 on each side makes 36; the height gains 5 + 5.
    EXPECT_EQ(*button->intrinsicContentSize().width, 36 + title.width());
    EXPECT_EQ(*button->intrinsicContentSize().height, std::max(20.0, title.height()) + 10);
}

TEST_F(ButtonTest, TheTouchAreaGrowsByTheOutsetOrTheInsets) {
    auto root = make<View>(gfx::Rect{0, 0, 300, 300});
    auto button = make<Button>(gfx::Rect{100, 100, 40, 40});
    root->addSubview(button);
    button->setHitTestOutset(10);
    EXPECT_EQ(root->hitTest({148, 120}, nullptr), button);  // 8 points beyond the right edge
    EXPECT_EQ(root->hitTest({152, 120}, nullptr), root);    // 12 points beyond
    button->setHidden(true);
    // The point lies inside the button's frame, yet a hidden button passes the touch to the view
    // behind it.
    EXPECT_EQ(root->hitTest({120, 120}, nullptr), root);
    button->setHidden(false);
    button->setHitTestOutset(0);
    // Negative insets enlarge the area: the right edge moves from 140 to 160, so 155 hits and 165
    // misses.
    button->setHitTestInsets({-20, -20, -20, -20});
    EXPECT_EQ(root->hitTest({155, 120}, nullptr), button);
    EXPECT_EQ(root->hitTest({165, 120}, nullptr), root);
}

TEST_F(ButtonTest, HighlightedCustomButtonsDarkenTheirImage) {
    auto button = make<Button>(gfx::Rect{0, 0, 20, 20});
    button->setImage(gfx::Image::filled(gfx::colors::white, {20, 20}));
    button->layoutIfNeeded();
    EXPECT_TRUE(uitest::colorIs(button->renderToImage(1), 10, 10, uitest::kWhite));
    button->setHighlighted(true);
    button->layoutIfNeeded();
    // Starting from white makes the darkening readable: 179 is about 70% of 255, with 2 levels
    // allowed for rounding.
    EXPECT_TRUE(uitest::colorIs(button->renderToImage(1), 10, 10, {179, 179, 179, 255}, 2));
}

}  // namespace
}  // namespace ui
