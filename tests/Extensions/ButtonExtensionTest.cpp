/*
 * Checks the button helpers on live buttons: a wider touch area, set as one margin or as edge
 * insets, and underlined titles. The touch tests set a value, read it back, then probe points
 * through hitTest. The title tests read back the attributed title built for the normal state.
 */
#include "Extensions/ButtonExtension.h"

#include "platform/ui/Make.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

using ButtonExtensionTest = ExtensionsTest;

// Points are in the button's own coordinates, so the frame's origin of 100 plays no part.
// Comparing addresses rules out a hit on some other view.
bool hits(ui::Button& button, gfx::Point point) {
    return button.hitTest(point, nullptr).get() == &button;
}

TEST_F(ButtonExtensionTest, EnlargedTouchAreaReachesBeyondTheBounds) {
    auto button = ui::make<ui::Button>(gfx::Rect{100, 100, 24, 24});
    EXPECT_EQ(ButtonExtension::enlarge(*button), 0);
    EXPECT_FALSE(hits(*button, {24 + 8, 12}));

    ButtonExtension::setEnlarge(*button, 10);
    EXPECT_EQ(ButtonExtension::enlarge(*button), 10);
    EXPECT_TRUE(hits(*button, {12, 12}));
    // A margin of 10 around 24 points reaches from -10 to 34: 32 is inside, 36 outside.
    EXPECT_TRUE(hits(*button, {24 + 8, 12}));
    EXPECT_TRUE(hits(*button, {-9, -9}));
    EXPECT_FALSE(hits(*button, {24 + 12, 12}));

    // Hiding wins over the margin, even for a point within the bounds.
    button->setHidden(true);
    EXPECT_FALSE(hits(*button, {12, 12}));
    EXPECT_FALSE(hits(*button, {24 + 8, 12}));
}

TEST_F(ButtonExtensionTest, EdgeInsetsApplyWhenTheMarginDoesNotTakeThePoint) {
    auto button = ui::make<ui::Button>(gfx::Rect{0, 0, 40, 20});
    ButtonExtension::setEnlargeEdgeInset(*button, {-10, 0, -10, -30});
    EXPECT_EQ(ButtonExtension::enlargeEdgeInset(*button), (gfx::EdgeInsets{-10, 0, -10, -30}));
    // Negative insets grow the 40 × 20 area to x 0 to 70 and y -10 to 30; the left inset of 0 adds
    // nothing, so -2 misses.
    EXPECT_TRUE(hits(*button, {65, -5}));
    EXPECT_FALSE(hits(*button, {-2, 10}));
    EXPECT_FALSE(hits(*button, {75, 10}));
}

TEST_F(ButtonExtensionTest, UnderlinedTitlesNeedATitle) {
    auto button = ui::make<ui::Button>(gfx::Rect{0, 0, 120, 30});
    ButtonExtension::setUnderlineTitle(*button, gfx::Font::system(12), gfx::colors::white);
    EXPECT_FALSE(button->attributedTitle(ui::ControlState::normal));

    button->setTitle("Privacy Policy");
    ButtonExtension::setUnderlinedTitle(*button, gfx::Font::system(12), gfx::colors::white, gfx::colors::red);
    const auto title = button->attributedTitle(ui::ControlState::normal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Privacy Policy");
    const auto style = title->styleAt(0);
    EXPECT_EQ(style.underline, gfx::UnderlineStyle::single);
    EXPECT_EQ(style.underlineColor, gfx::colors::red);
    EXPECT_EQ(style.color, gfx::colors::white);
    EXPECT_EQ(style.font, gfx::Font::system(12));

    ButtonExtension::setUnderlineTitle(*button, gfx::Font::system(14), gfx::colors::black);
    // The second call replaces the earlier style, so the red underline colour does not linger.
    EXPECT_FALSE(button->attributedTitle(ui::ControlState::normal)->styleAt(0).underlineColor);
}

}  // namespace
