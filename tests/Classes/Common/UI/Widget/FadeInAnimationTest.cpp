/*
 * Runs FadeInAnimation by three routes: a push whose navigation delegate hands it out, a
 * presentation whose screen supplies its own animator, and a transition context run by hand. The
 * first two step the test clock and read the opacity being drawn, because the view's own alpha is
 * already 1 while the fade is running. The last gives the animation no view to bring in and counts
 * the completions.
 */
#include "Classes/Common/UI/Widget/FadeInAnimation.h"

#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"
#include "platform/ui/internal/Transitions.h"
#include "tests/support/ui/ControllerTestSupport.h"

namespace {

// The navigation delegate of the app's stacks: a fade for the screens that ask for one.
class FadingNavigation : public ui::NavigationControllerDelegate {
public:
    // Gives the same fade for every operation and makes a new one per call; the recorded list lets
    // a test prove that the stack asked exactly once, and for a push.
    std::shared_ptr<ui::AnimatedTransitioning> animationControllerFor(ui::NavigationController&,
                                                                      ui::NavigationOperation operation,
                                                                      ui::ViewController&,
                                                                      ui::ViewController&) override {
        operations.push_back(operation);
        return std::make_shared<FadeInAnimation>();
    }
    std::vector<ui::NavigationOperation> operations;
};

class FadingScreen : public uitest::RecordingController {
public:
    using RecordingController::RecordingController;
    // Only the way in gets a fade: with presenting false the null leaves the dismissal without an
    // animator from this screen.
    std::shared_ptr<ui::AnimatedTransitioning> presentationAnimator(bool presenting) override {
        return presenting ? std::make_shared<FadeInAnimation>() : nullptr;
    }
};

class FadeInAnimationTest : public uitest::ControllerTest {
protected:
    // The view is dereferenced unchecked, so the screen must have loaded its view before this is
    // called.
    static double shownAlpha(const ui::ViewController& screen) {
        return screen.viewIfLoaded()->layer().presentationOrSelf()->opacity();
    }
};

TEST_F(FadeInAnimationTest, APushFadesTheNewScreenInOverThreeTenthsOfASecond) {
    auto fading = std::make_shared<FadingNavigation>();
    auto a = screen("A");
    auto nav = showNavigation(a);
    nav->setDelegate(fading);
    auto b = screen("B");
    nav->pushViewController(b, true);
    ASSERT_EQ(fading->operations, (std::vector{ui::NavigationOperation::push}));
    // In place at once, invisible, and fading in.
    EXPECT_EQ(b->view()->frame().x(), 0);
    EXPECT_EQ(b->view()->alpha(), 1);
    EXPECT_LT(shownAlpha(*b), 0.05);
    // Half of the 0.3 seconds; the wide band leaves room for an eased curve as well as a linear
    // one.
    time.advance(0.15);
    EXPECT_GT(shownAlpha(*b), 0.2);
    EXPECT_LT(shownAlpha(*b), 0.8);
    EXPECT_EQ(b->appearanceState(), ui::AppearanceState::appearing);
    // 0.15 + 0.16 = 0.31, just past the end, so both screens must have reached their final
    // appearance state.
    time.advance(0.16);
    EXPECT_EQ(b->appearanceState(), ui::AppearanceState::appeared);
    EXPECT_EQ(a->appearanceState(), ui::AppearanceState::disappeared);
    EXPECT_DOUBLE_EQ(shownAlpha(*b), 1);
}

TEST_F(FadeInAnimationTest, APresentationFadesInAndCompletesOnTime) {
    auto nav = showNavigation(screen("A"));
    auto sheet = ui::make<FadingScreen>("S", log);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    bool presented = false;
    nav->presentViewController(sheet, true, [&] { presented = true; });
    // The two steps bracket the duration: at 0.29 the completion must still be waiting, at 0.31 it
    // must have run.
    time.advance(0.29);
    EXPECT_FALSE(presented);
    EXPECT_LT(shownAlpha(*sheet), 1);
    time.advance(0.02);
    EXPECT_TRUE(presented);
    EXPECT_EQ(sheet->view()->frame(), window->bounds());
}

TEST_F(FadeInAnimationTest, ATransitionWithoutAnIncomingViewCompletesAtOnce) {
    FadeInAnimation fade;
    EXPECT_DOUBLE_EQ(fade.transitionDuration(nullptr), 0.3);
    auto container = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
    int completions = 0;
    bool completed = false;
    // Only the container, the flag and the callback are filled in, so the animation finds no
    // incoming view. Counting the calls, rather than just noting one, would also expose a second
    // completion.
    ui::internal::TransitionContextImpl::Parts parts;
    parts.container = container;
    parts.animated = true;
    parts.onComplete = [&](bool didComplete) {
        ++completions;
        completed = didComplete;
    };
    auto context = std::make_shared<ui::internal::TransitionContextImpl>(std::move(parts));
    context->run(fade, true);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(container->subviews().empty());
}

}  // namespace
