/*
 * Drives the shared loading indicator and the shared loading view inside a 375 by 812 root view
 * and checks where they attach, how they are laid out and whether they animate. The fixture builds
 * a new window and screen for each test, but the two widgets outlive the tests, so state left on
 * them would reach the next one. For that reason each test ends by hiding the widget it showed.
 * Animation state is read from the widgets themselves, and the return to the foreground is played
 * by posting its notification by hand.
 */
#include <memory>

#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/LoadingView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

class LoadingViewsTest : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
        screen = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
        window->setRootView(screen);
    }

    // Counts direct children only, so an indicator nested deeper in the tree would not be found.
    static int taggedSubviews(const ui::View& view) {
        int count = 0;
        for (const auto& sub : view.subviews()) {
            count += sub->tag() == LoadingIndicator::kTag ? 1 : 0;
        }
        return count;
    }
    // The tests read the animation state straight after this call, without advancing the clock, so
    // the indicator has to react before post returns.
    static void becomeActive() {
        foundation::NotificationCenter::defaultCenter().post(
            foundation::UIApplicationDidBecomeActiveNotification);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> screen;
};

TEST_F(LoadingViewsTest, IndicatorIsShownOncePerContainer) {
    const auto& indicator = LoadingIndicator::shared();
    EXPECT_EQ(indicator, LoadingIndicator::shared());
    EXPECT_EQ(indicator->tag(), LoadingIndicator::kTag);

    auto card = ui::make<ui::View>(gfx::Rect{20, 100, 200, 300});
    screen->addSubview(card);
    // A leftover view with the indicator's tag goes when the indicator comes.
    auto stale = ui::make<ui::View>();
    stale->setTag(LoadingIndicator::kTag);
    card->addSubview(stale);
    // This untagged child is added last, so the check on the back of the list below passes only if
    // the indicator was really put on top of it.
    card->addSubview(ui::make<ui::View>());

    indicator->showInView(card);
    // The second call has the same container and must leave one indicator there, not two.
    indicator->showInView(card);
    EXPECT_EQ(taggedSubviews(*card), 1);
    EXPECT_EQ(card->subviews().back(), indicator);
    EXPECT_FALSE(stale->superview());
    EXPECT_EQ(indicator->contaier(), card);
    EXPECT_EQ(indicator->frame(), (gfx::Rect{0, 0, 200, 300}));
    // The panel is a 105-point square centred in the 200 by 300 card: (200 - 105) / 2 = 47.5 and
    // (300 - 105) / 2 = 97.5.
    EXPECT_EQ(indicator->effectView()->frame(), (gfx::Rect{47.5, 97.5, 105, 105}));
    EXPECT_EQ(indicator->animationView()->frame(), (gfx::Rect{47.5, 97.5, 105, 105}));
    EXPECT_EQ(indicator->subviews().back(), indicator->animationView());
    EXPECT_TRUE(indicator->animationView()->isAnimationPlaying());
    EXPECT_EQ(indicator->animationView()->loopMode(), ui::LottieLoopMode::loop);

    // Shown in another view it moves there.
    indicator->showInView(screen);
    // A view has one superview, so showing the shared indicator elsewhere must leave nothing
    // behind in the card.
    EXPECT_EQ(taggedSubviews(*card), 0);
    EXPECT_EQ(taggedSubviews(*screen), 1);
    EXPECT_EQ(indicator->frame(), (gfx::Rect{0, 0, 375, 812}));

    indicator->hide();
    EXPECT_FALSE(indicator->superview());
    EXPECT_FALSE(indicator->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, IndicatorDrawsItsPanelAndSpinnerInTheMiddle) {
    LoadingIndicator::shared()->showInView(screen);
    window->layoutIfNeeded();
    const auto image = screen->renderToImage(1);
    ASSERT_TRUE(image);
    // In the 375 by 812 screen the panel runs from x 135 to 240 and from y 353.5 to 458.5, so this
    // point is 5 points in from the left edge and well below the centre.
    const auto panel = image->pixelAt(140, 440);  // inside the panel, away from the spinner
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->a, 150);
    EXPECT_LT(panel->r, 60);
    // Alpha 0 near the corner shows that the indicator draws its panel only and does not dim the
    // rest of the container.
    EXPECT_EQ(image->pixelAt(10, 10)->a, 0);
    // The spinner's arc starts at twelve o'clock: bright just right of the top of its ring.
    const auto arc = image->pixelAt(198, 386);
    ASSERT_TRUE(arc);
    // The sampled point is about 10 points right of and 20 above the centre (187.5, 406). The
    // panel there would read below 60, so a value over 200 has to come from the arc.
    EXPECT_GT(arc->r, 200);
    // The shared indicator spins until it is hidden.
    LoadingIndicator::shared()->hide();
    EXPECT_FALSE(LoadingIndicator::shared()->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, IndicatorRestartsWhenTheAppBecomesActive) {
    const auto& indicator = LoadingIndicator::shared();
    indicator->showInView(screen);
    time.advance(0.5);
    // The system stops animations in the background.
    indicator->animationView()->stop();
    becomeActive();
    EXPECT_TRUE(indicator->animationView()->isAnimationPlaying());

    // Shown twice, it still restarts once per notification and stops listening when hidden.
    indicator->showInView(screen);
    // One hide has to undo two shows: an observer left over from the first would start the
    // animation again at the next post.
    indicator->hide();
    becomeActive();
    EXPECT_FALSE(indicator->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, IndicatorOverTheKeyWindowReplacesTheOneInAScreen) {
    const auto& indicator = LoadingIndicator::shared();
    auto card = ui::make<ui::View>(gfx::Rect{0, 0, 100, 100});
    // The card hangs directly on the window, so the indicator has to move from a child of the
    // window to the window itself.
    window->addSubview(card);
    indicator->showInView(card);
    indicator->showInKeyWindow();
    EXPECT_EQ(indicator->superview(), window.get());
    EXPECT_EQ(taggedSubviews(*card), 0);
    EXPECT_EQ(indicator->frame(), (gfx::Rect{0, 0, 375, 812}));
    // Showing over the key window leaves the remembered container alone: it still names the card
    // although the superview is now the window.
    EXPECT_EQ(indicator->contaier(), card);

    indicator->animationView()->pause();
    becomeActive();
    EXPECT_TRUE(indicator->animationView()->isAnimationPlaying());
    indicator->hide();
    EXPECT_FALSE(indicator->superview());
    EXPECT_FALSE(indicator->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, IndicatorWithoutAKeyWindowOnlyPlays) {
    // The window holds the root view and the fixture holds both, so both pointers are dropped; the
    // assertion below stops the test if something still keeps a key window.
    window.reset();
    screen.reset();
    ASSERT_FALSE(ui::Window::keyWindow());
    const auto& indicator = LoadingIndicator::shared();
    indicator->showInKeyWindow();
    EXPECT_FALSE(indicator->superview());
    // The animation starts even with nothing to attach to, so hide is still needed to stop it.
    EXPECT_TRUE(indicator->animationView()->isAnimationPlaying());
    indicator->hide();
    EXPECT_FALSE(indicator->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, IndicatorDoesNotKeepItsContainer) {
    const auto& indicator = LoadingIndicator::shared();
    auto card = ui::make<ui::View>(gfx::Rect{0, 0, 100, 100});
    indicator->showInView(card);
    // The card was never added to a parent, so after the reset a strong reference could only come
    // from the indicator. An expired pointer shows that it holds none.
    std::weak_ptr<ui::View> weak = card;
    card.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(indicator->contaier());
    becomeActive();  // a gone container is skipped
    indicator->hide();
    EXPECT_FALSE(indicator->animationView()->isAnimationPlaying());
}

TEST_F(LoadingViewsTest, LoadingViewCoversTheScreenWithACentredBox) {
    const auto& loading = LoadingView::shared();
    EXPECT_EQ(loading, LoadingView::shared());
    // Unhidden on purpose: the check after showInView then proves that showing hides the label,
    // whatever state it was in before.
    loading->messageLabel()->setHidden(false);
    loading->showInView(screen);
    EXPECT_EQ(screen->subviews().back(), loading);
    EXPECT_EQ(loading->frame(), (gfx::Rect{0, 0, 375, 812}));
    EXPECT_TRUE(loading->messageLabel()->isHidden());
    EXPECT_TRUE(loading->activityIndicator()->isAnimating());
    EXPECT_FALSE(loading->activityIndicator()->isHidden());

    // The message has to be set and unhidden after showInView, which hides the label each time it
    // runs.
    loading->messageLabel()->setText("Analysing");
    loading->messageLabel()->setHidden(false);
    window->layoutIfNeeded();
    const auto box = loading->backgroundView()->frame();
    // A 120-point box centred in the screen: (375 - 120) / 2 = 127.5 and (812 - 120) / 2 = 346.
    EXPECT_EQ(box, (gfx::Rect{127.5, 346, 120, 120}));
    const auto wheel = loading->activityIndicator()->frame();
    // The wheel's frame is in the box's coordinates, so 60 is the middle across, while 50 is 10
    // points above the middle and leaves room for the message.
    EXPECT_DOUBLE_EQ(wheel.midX(), 60);
    EXPECT_DOUBLE_EQ(wheel.midY(), 50);
    const auto message = loading->messageLabel()->frame();
    EXPECT_DOUBLE_EQ(message.y(), wheel.maxY() + 12);
    EXPECT_DOUBLE_EQ(message.x(), 8);
    // Margins of 8 points on both sides leave 120 - 16 = 104 for the text.
    EXPECT_DOUBLE_EQ(message.width(), 104);

    loading->hide();
    EXPECT_FALSE(loading->superview());
    EXPECT_FALSE(loading->activityIndicator()->isAnimating());
    EXPECT_TRUE(loading->activityIndicator()->isHidden());
}

}  // namespace
