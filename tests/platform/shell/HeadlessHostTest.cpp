/*
 * Drives the demo screen through a headless host with taps, drags, keys and a clock moved by hand,
 * then checks the views' state, their layout and the drawn pixels. SetUp opens a host with a new
 * screen, and tests that change the screen size call open() again to build both anew. Layout is
 * held against the safe area, frames drawn one after another against renders from scratch, and one
 * picture against a stored golden image.
 */
#include "platform/shell/HeadlessHost.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shell/DemoScreen.h"
#include "platform/ui/Make.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace shell {
namespace {

class HeadlessHostTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        open();
    }
    // Replaces host and screen together, so no state from an earlier size is left over. The tests
    // call setScreen first, so that both are built at the new size.
    void open() {
        host = std::make_unique<HeadlessHost>();
        screen = ui::make<DemoScreen>();
        host->setRootView(screen);
    }

    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<DemoScreen> screen;
};

TEST_F(HeadlessHostTest, TheDemoScreenFitsEveryScreenSize) {
    struct Case {
        double width, height;
    };
    const Case cases[] = {{320, 568}, {375, 667}, {375, 812}, {414, 736}, {414, 896}, {320, 812}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
        SCOPED_TRACE(name);
        setScreen(c.width, c.height, 3);
        open();
        // The safe area in the window's coordinates. The parts below are converted to the same
        // space before they are compared with it, since each frame is relative to its own
        // superview.
        const gfx::Rect safe = host->window().bounds().inset(host->window().safeAreaInsets());
        const std::vector<std::pair<const char*, ui::View*>> parts = {
            {"bar", screen->bar().get()},
            {"card", screen->card().get()},
            {"ring", screen->ring().get()},
            {"slider", screen->slider().get()},
            {"count", screen->countLabel().get()},
            {"spinner button", screen->spinnerButton().get()},
            {"press button", screen->pressButton().get()},
        };
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const gfx::Rect r = parts[i].second->convertRect(parts[i].second->bounds(), nullptr);
            EXPECT_FALSE(r.isEmpty()) << parts[i].first;
            EXPECT_TRUE(safe.contains(r)) << parts[i].first;
            // Part i is compared only with the parts before it, which covers each pair once.
            for (std::size_t j = 0; j < i; ++j) {
                const gfx::Rect other = parts[j].second->convertRect(parts[j].second->bounds(), nullptr);
                EXPECT_FALSE(r.intersects(other)) << parts[i].first << " overlaps " << parts[j].first;
            }
        }
        // The card keeps 20 points from each edge until it reaches its widest, and its text wraps.
        EXPECT_EQ(screen->card()->frame().width(), std::min(340.0, c.width - 40));
        EXPECT_GT(screen->bodyLabel()->frame().height(), 30);
        EXPECT_EQ(screen->pressButton()->frame().maxY(), safe.maxY() - 16);
        // The title is not cut: the label got its whole intrinsic width.
        EXPECT_EQ(screen->titleLabel()->frame().width(), screen->titleLabel()->sizeThatFits({}).width);
    }
}

TEST_F(HeadlessHostTest, TapsPressTheButtonAndTheRingAnimatesOnTheClock) {
    EXPECT_EQ(screen->percentLabel()->text(), "0%");
    ASSERT_TRUE(host->tap(*screen->pressButton()));
    EXPECT_EQ(screen->presses(), 1);
    EXPECT_EQ(screen->percentLabel()->text(), "20%");
    // The model value is there at once; what is drawn follows the clock (ease out, 0.3 s).
    EXPECT_DOUBLE_EQ(screen->ringProgress()->strokeEnd(), 0.2);
    // Reads the stroke end as it is drawn at this moment, in contrast to strokeEnd() above, which
    // has its final value from the start.
    const auto shown = [&] {
        return std::get<double>(*screen->ringProgress()->presentationOrSelf()->valueForKeyPath("strokeEnd"));
    };
    EXPECT_DOUBLE_EQ(shown(), 0);
    host->advance(0.15);
    // Easing out starts fast, so half of the time covers more than half of the way: above 0.1 on
    // the way to 0.2.
    EXPECT_GT(shown(), 0.1);
    EXPECT_LT(shown(), 0.2);
    host->advance(0.15);
    EXPECT_DOUBLE_EQ(shown(), 0.2);
    EXPECT_FALSE(screen->ringProgress()->hasAnimations());

    // After the last step the ring empties again.
    for (int i = 0; i < DemoScreen::kSteps; ++i) {
        host->tap(*screen->pressButton());
    }
    // One press before the loop and kSteps in it make the six presses counted below, so kSteps is
    // 5 and a step is 20%. The sixth press takes the ring from its last step back to 0.
    EXPECT_EQ(screen->step(), 0);
    EXPECT_EQ(screen->percentLabel()->text(), "0%");
    EXPECT_NE(screen->countLabel()->text().find("Presses: 6"), std::string::npos);

    // A press that slides off the button and is released outside does nothing.
    const gfx::Rect b = screen->pressButton()->bounds();
    host->drag(*screen->pressButton(), b.center(), {b.center().x, b.minY() - 200});
    EXPECT_EQ(screen->presses(), 6);
    // Keys reach the screen: space presses the button.
    host->pressKey(ui::KeyEvent::kSpace, " ");
    EXPECT_EQ(screen->presses(), 7);
    // The ring catches up with the last press.
    host->advance(0.3);
    EXPECT_DOUBLE_EQ(shown(), screen->ringProgress()->strokeEnd());
}

TEST_F(HeadlessHostTest, DragsMoveTheSliderAndButtonsToggleTheSpinner) {
    auto& slider = *screen->slider();
    const gfx::Point knob = slider.knob()->frame().center();
    EXPECT_NEAR(knob.x, slider.bounds().width() / 2, 1);
    // Dragged past the end, the value stops at 1; the finger may leave the slider on the way.
    host->drag(slider, knob, {slider.bounds().maxX() + 40, knob.y + 30});
    EXPECT_EQ(slider.value(), 1);
    EXPECT_NE(screen->countLabel()->text().find("Slider: 100%"), std::string::npos);
    EXPECT_NEAR(slider.knob()->frame().maxX(), slider.bounds().maxX(), 1e-9);
    host->drag(slider, slider.knob()->frame().center(), {slider.bounds().width() / 4, knob.y});
    // The knob stays inside the slider, so its centre travels the width less one knob, and a
    // centre at a quarter of the width gives a little less than 0.25. For a slider 200 wide with a
    // knob of 20 that would be (50 - 10) / 180 = 0.22, against 0.25 - 10 / 200 = 0.2 here; the
    // tolerance covers the difference.
    EXPECT_NEAR(slider.value(), 0.25 - slider.knob()->frame().width() / 2 / slider.bounds().width(), 0.05);
    host->pressKey(ui::KeyEvent::kRight);
    // The arrow key adds 0.1, here from about 0.2 to about 0.3.
    EXPECT_NEAR(slider.value(), 0.3, 0.05);

    EXPECT_TRUE(screen->spinner()->isAnimating());
    EXPECT_EQ(screen->spinnerButton()->currentTitle(), "Stop spinner");
    host->tap(*screen->spinnerButton());
    // A stopped spinner is hidden as well, and the button's title names what the next tap will do.
    EXPECT_FALSE(screen->spinner()->isAnimating());
    EXPECT_TRUE(screen->spinner()->isHidden());
    EXPECT_EQ(screen->spinnerButton()->currentTitle(), "Start spinner");
    host->tap(*screen->spinnerButton());
    EXPECT_TRUE(screen->spinner()->isAnimating());
}

TEST_F(HeadlessHostTest, IncrementalFramesMatchRendersFromScratch) {
    setScreen(375, 812, 2);
    open();
    // Draws the same state in two ways. A change that the incremental frame missed shows up as a
    // difference from the render from scratch. The order of the steps below matters, because each
    // check leaves behind the frame that the next one starts from.
    const auto check = [&](const char* when) {
        const auto frame = host->render();
        const auto scratch = host->renderFromScratch();
        EXPECT_TRUE(shelltest::sameScreen(frame, scratch)) << when;
    };
    check("first frame");
    host->tap(*screen->pressButton());
    check("pressed");
    host->advance(0.1);
    check("ring growing");
    host->drag(*screen->slider(), screen->slider()->knob()->frame().center(), {10, 22});
    // At most 0.2 s of the ring's 0.3 s are left, so after this the ring is at rest while the
    // spinner has moved on.
    host->advance(0.5);
    check("slider moved, ring done, spinner turned");
    host->tap(*screen->spinnerButton());
    check("spinner stopped");
}

TEST_F(HeadlessHostTest, TheDemoScreenLooksAsItShould) {
    // Scale 1 makes a point one pixel, so the positions below can be used as pixel positions
    // directly.
    setScreen(375, 812, 1);
    open();
    const auto image = host->renderFromScratch();
    ASSERT_TRUE(image);
    // The page gradient, the card's white, the button's gradient ends.
    const auto at = [&](gfx::Point p) {
        return image->pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const auto page = at({5, 100});
    ASSERT_TRUE(page);
    // This is a spot on a gradient, hence a tolerance, where the card's plain white is matched
    // exactly.
    EXPECT_NEAR(page->r, 0x35, 3);
    EXPECT_NEAR(page->b, 0xA0, 4);
    const gfx::Rect card = screen->card()->frame();
    EXPECT_EQ(at({card.maxX() - 10, card.maxY() - 5}), (gfx::RGBA8{255, 255, 255, 255}));
    const gfx::Rect press = screen->pressButton()->frame();
    // Both samples are taken at the same height, so the comparison sees only how the colour
    // changes from left to right.
    const auto left = at({press.minX() + 30, press.midY() - 15});
    const auto right = at({press.maxX() - 30, press.midY() - 15});
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->r, right->r);
    // Outside the rounded corner the page shows through.
    EXPECT_NE(at({press.minX() + 1, press.minY() + 1}), left);
    EXPECT_TRUE(shelltest::matchesGolden(image, "demo-screen-375x812"));
}

}  // namespace
}  // namespace shell
