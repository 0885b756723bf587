#include "platform/shell/DesktopHost.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/shell/DemoScreen.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace shell {
namespace {

// The desktop host under SDL's offscreen video driver (a real SDL window and window surface with no
// display), and under X11 when there is a display (run the tests under xvfb-run to see it), checked
// against a headless host running the same screen on the same clock.
class DesktopHostTest : public shelltest::ShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    static constexpr double kScale = 2;

    void SetUp() override {
        ShellTest::SetUp();
        if (std::string(GetParam()) == "x11" && !std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        setScreen(375, 812, 3);
        desktopScreen = ui::make<DemoScreen>();
        auto window = ui::make<ui::Window>();
        window->setRootView(desktopScreen);
        DesktopHost::Options options;
        options.scale = kScale;
        options.hidden = true;
        options.videoDriver = GetParam();
        std::string error;
        desktop = DesktopHost::open(window, options, &error);
        ASSERT_TRUE(desktop) << error;

        headless = std::make_unique<HeadlessHost>();
        headless->window().setRenderScale(kScale);
        headlessScreen = ui::make<DemoScreen>();
        headless->setRootView(headlessScreen);
    }
    void TearDown() override {
        desktop.reset();
        headless.reset();
    }

    // A mouse event as SDL delivers it, at a point of the window in points.
    void mouse(Uint32 type, gfx::Point p) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(p.x * kScale);
            event.motion.y = static_cast<int>(p.y * kScale);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(p.x * kScale);
            event.button.y = static_cast<int>(p.y * kScale);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    ::testing::AssertionResult screensAgree(const char* when) {
        desktop->step(0);
        desktop->present();
        const auto screenshot = desktop->screenshot();
        const auto reference = headless->renderFromScratch();
        auto result = shelltest::sameScreen(screenshot, reference);
        if (!result) {
            result << " (" << when << ")";
        }
        return result;
    }

    std::shared_ptr<DemoScreen> desktopScreen;
    std::unique_ptr<DesktopHost> desktop;
    std::shared_ptr<DemoScreen> headlessScreen;
    std::unique_ptr<HeadlessHost> headless;
};

TEST_P(DesktopHostTest, TheWindowShowsWhatTheHeadlessHostRenders) {
    EXPECT_EQ(desktop->videoDriver(), GetParam());
    EXPECT_EQ(desktop->scale(), kScale);
    const auto screenshot = (desktop->present(), desktop->screenshot());
    ASSERT_TRUE(screenshot);
    EXPECT_EQ(screenshot->pixelWidth(), 750);
    EXPECT_EQ(screenshot->pixelHeight(), 1624);
    EXPECT_TRUE(screensAgree("first frame"));
    // Time passing turns the spinner, which the next frame shows.
    time.advance(0.25);
    EXPECT_TRUE(screensAgree("spinner turned"));
}

TEST_P(DesktopHostTest, MousePressesAndDragsBecomeTouches) {
    desktop->present();
    // A click on the press button, as the mouse gives it.
    const gfx::Point button =
        desktopScreen->pressButton()->convertPoint(desktopScreen->pressButton()->bounds().center(), nullptr);
    mouse(SDL_MOUSEBUTTONDOWN, button);
    desktop->step(0);
    EXPECT_TRUE(desktopScreen->pressButton()->isHighlighted());
    mouse(SDL_MOUSEBUTTONUP, button);
    desktop->step(0);
    EXPECT_EQ(desktopScreen->presses(), 1);
    headless->tap(*headlessScreen->pressButton());

    // A drag of the slider's knob to its left end.
    auto& slider = *desktopScreen->slider();
    const gfx::Point from = slider.convertPoint(slider.knob()->frame().center(), nullptr);
    const gfx::Point to = slider.convertPoint({0, from.y}, nullptr);
    mouse(SDL_MOUSEBUTTONDOWN, from);
    mouse(SDL_MOUSEMOTION, {(from.x + to.x) / 2, from.y});
    mouse(SDL_MOUSEMOTION, {to.x, from.y});
    mouse(SDL_MOUSEBUTTONUP, {to.x, from.y});
    desktop->step(0);
    EXPECT_EQ(slider.value(), 0);
    headless->drag(*headlessScreen->slider(), headlessScreen->slider()->knob()->frame().center(),
                   {0, headlessScreen->slider()->knob()->frame().center().y});

    // Keys arrive as key events: the right arrow moves the slider on.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    desktop->step(0);
    EXPECT_NEAR(slider.value(), 0.1, 1e-9);
    headless->pressKey(ui::KeyEvent::kRight);

    EXPECT_TRUE(screensAgree("after the press, the drag and the key"));
    time.advance(DemoScreen::kRingAnimationDuration / 2);
    EXPECT_TRUE(screensAgree("half way through the ring's animation"));
    time.advance(DemoScreen::kRingAnimationDuration);
    EXPECT_TRUE(screensAgree("at rest"));
}

TEST_P(DesktopHostTest, TheWheelScrollsTheViewUnderThePointer) {
    auto list = ui::make<ui::ScrollView>(gfx::Rect{0, 0, 375, 812});
    list->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    list->setContentSize({375, 4000});
    desktop->window().setRootView(list);
    desktop->present();
    // Two notches towards the user, over the list, as SDL reports them.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.mouseX = static_cast<int>(100 * kScale);
    wheel.wheel.mouseY = static_cast<int>(400 * kScale);
    ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
    desktop->step(0);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 80);
    // A touchpad's natural direction reports the motion flipped, in fractions of a notch.
    wheel.wheel.y = 0;
    wheel.wheel.preciseY = 0.5;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    desktop->step(0);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 100);
    time.advance(ui::ScrollView::kWheelEndDelay + 2);
}

TEST_P(DesktopHostTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(desktop->step(0));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesktopHostTest, ::testing::Values("offscreen", "x11"));

}  // namespace
}  // namespace shell
