/*
 * Puts recording controllers on screen in a window and checks which lifecycle calls they get, in
 * what order, and what state they end in. The screens write to one shared log, where "A+will" and
 * "A-did" stand for appearing and disappearing and entries with '>' report parent changes. A
 * typical test shows a root screen, clears the log so that only the step under test is left, acts,
 * and then advances the test clock by hand until the animation is over. Nothing animated finishes
 * without that advance, so checks placed before it see the transition half done.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/ui/ControllerTestSupport.h"

namespace ui {
namespace {

using Calls = std::vector<std::string>;

// Adds nothing of its own: the window, the log, the clock and helpers such as screen,
// showNavigation and swipe are inherited or come from the support header.
class ViewControllerTest : public uitest::ControllerTest {};

// Has no behaviour beyond the inherited constructors. ClassNamesAndTypeTests needs a type one
// level below RecordingController to show that className gives the most derived name while
// isKindOf still accepts the bases.
class OverlayController : public uitest::RecordingController {
public:
    using RecordingController::RecordingController;
};

TEST_F(ViewControllerTest, ARootScreenLoadsLaysOutAndAppearsInOrder) {
    auto a = screen("A");
    showNavigation(a);
    Calls all;
    // Parent-change entries are dropped because the index checks below count positions among the
    // lifecycle calls alone.
    std::copy_if(log->begin(), log->end(), std::back_inserter(all),
                 [](const std::string& line) { return line.find('>') == std::string::npos; });
    // Must be an ASSERT: the lines below index into the vector and would read past its end if the
    // log were shorter.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "A.load");
    EXPECT_EQ(all[1], "A+will");
    EXPECT_EQ(all.back(), "A+did");
    // The first layout comes between will-appear and did-appear.
    const auto layout = std::find(all.begin(), all.end(), "A.layout");
    // Without this stop a missing layout would go unnoticed, since end() minus begin() is at least
    // 4 and would pass the next check.
    ASSERT_NE(layout, all.end());
    // Index 1 is "A+will", so anything greater comes after it; "A+did" being the last entry
    // settles the other side.
    EXPECT_GT(layout - all.begin(), 1);
    EXPECT_EQ(a->appearanceState(), AppearanceState::appeared);
    EXPECT_EQ(a->view()->window(), window.get());
    EXPECT_EQ(a->navigationController(), window->rootViewController().get());
}

TEST_F(ViewControllerTest, TransitionsCallThePlatformsSequences) {
    // One row of the table: act performs the transition, wait is how far the clock must go, and
    // expected is the full list of calls, compared exactly.
    struct Case {
        const char* name;
        // A row that needs a starting position builds it first and then calls clear, so that
        // expected holds only the calls of the final step.
        std::function<void(const std::function<void()>& clear,
                           NavigationController&,
                           std::map<std::string, std::shared_ptr<uitest::RecordingController>>&)>
            act;
        // In seconds. Zero means that the calls must all have arrived by the time act returns.
        double wait;
        Calls expected;
    };
    using Screens = std::map<std::string, std::shared_ptr<uitest::RecordingController>>;
    // The rows differ in who is told and when. A push or pop finishes the outgoing screen before
    // the incoming one, while a full-screen presentation or dismissal finishes the incoming one
    // first. Where the presenter stays visible underneath, it gets no calls at all.
    const Case cases[] = {
        {"push",
         [](auto& clear, auto& nav, Screens& s) { nav.pushViewController(s["B"], false); },
         0,
         {"B.load", "A-will", "B+will", "A-did", "B+did"}},
        {"animated push",
         [](auto& clear, auto& nav, Screens& s) { nav.pushViewController(s["B"], true); },
         0.4,
         {"B.load", "A-will", "B+will", "A-did", "B+did"}},
        {"pop",
         [](auto& clear, auto& nav, Screens& s) {
             // Not animated, so B has fully appeared before the log is cleared and none of its
             // calls leak into the pop.
             nav.pushViewController(s["B"], false);
             clear();
             nav.popViewController(true);
         },
         0.4,
         {"B-will", "A+will", "B-did", "A+did"}},
        {"pop to root past a middle screen",
         [](auto& clear, auto& nav, Screens& s) {
             nav.pushViewController(s["B"], false);
             // B is now covered by C and already disappeared, which is why popping past it gives
             // it no calls.
             nav.pushViewController(s["C"], false);
             clear();
             nav.popToRootViewController(true);
         },
         0.4,
         {"C-will", "A+will", "C-did", "A+did"}},
        {"present full screen",
         [](auto& clear, auto& nav, Screens& s) {
             // This style is what makes A disappear: compare the over-current-context row, where
             // the same call leaves A alone.
             s["C"]->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
             s["A"]->presentViewController(s["C"], true);
         },
         0.4,
         {"C.load", "A-will", "C+will", "C+did", "A-did"}},
        {"dismiss full screen",
         [](auto& clear, auto& nav, Screens& s) {
             s["C"]->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
             s["A"]->presentViewController(s["C"], false);
             clear();
             // Here the presented controller dismisses itself; the sheet row below goes through
             // the presenter instead.
             s["C"]->dismissViewController(true);
         },
         0.4,
         {"C-will", "A+will", "A+did", "C-did"}},
        {"present over the current context",
         [](auto& clear, auto& nav, Screens& s) {
             s["C"]->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
             s["A"]->presentViewController(s["C"], true);
         },
         0.4,
         {"C.load", "C+will", "C+did"}},
        {"dismiss a sheet",
         [](auto& clear, auto& nav, Screens& s) {
             // No style is set, so this runs with the default one, under which A keeps its
             // appearance and is not called on dismissal either.
             s["A"]->presentViewController(s["C"], false);
             clear();
             s["A"]->dismissViewController(false);
         },
         0,
         {"C-will", "C-did"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New screens for each row, so that B and C load afresh. The rows look them up with
        // operator[], which would insert a null pointer for a name not listed here.
        Screens s{{"A", screen("A")}, {"B", screen("B")}, {"C", screen("C")}};
        auto nav = showNavigation(s["A"]);
        // Showing A has logged its own load and appearance, which no row expects.
        clearLog();
        c.act([this] { clearLog(); }, *nav, s);
        // Rows with no wait skip the clock altogether, so an unanimated transition that finished
        // late would fail the comparison below.
        if (c.wait > 0) {
            // The transition has not finished before its end on the clock.
            EXPECT_LT(calls().size(), c.expected.size());
            time.advance(c.wait);
        }
        EXPECT_EQ(calls(), c.expected);
        // Empties the window and lets a further second pass, so that anything still pending runs
        // before the next row clears the log and not in the middle of that row.
        window->setRootContent(nullptr);
        time.advance(1);
    }
}

TEST_F(ViewControllerTest, AnAnimatedPushSlidesOverThirtyFiveHundredthsOfASecond) {
    auto a = screen("A");
    auto b = screen("B");
    auto nav = showNavigation(a);
    nav->pushViewController(b, true);
    EXPECT_TRUE(nav->isTransitioning());
    // About halfway through the 0.35 seconds. The position is read from the presentation layer,
    // which holds the value in flight, and the wide bounds only demand that B is neither at its
    // start nor at its end.
    time.advance(0.17);
    const double x = b->view()->layer().presentationOrSelf()->frame().x();
    EXPECT_GT(x, 1);
    EXPECT_LT(x, 374);
    EXPECT_EQ(b->appearanceState(), AppearanceState::appearing);
    // Brings the total to 0.36 seconds, just past the end of the slide.
    time.advance(0.19);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(b->appearanceState(), AppearanceState::appeared);
    EXPECT_EQ(a->appearanceState(), AppearanceState::disappeared);
    // A stays on the stack, but its view leaves the tree once B covers it.
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(b->view()->frame().x(), 0);
    EXPECT_EQ(nav->topViewController(), b);
    // Parent changes are not among what calls() returns, so the raw log is searched. Exactly one
    // entry means that B was not told both at the start and at the end of the slide.
    EXPECT_EQ(std::count(log->begin(), log->end(), "B>parent"), 1);
}

TEST_F(ViewControllerTest, ASecondPushDuringASlideFinishesTheFirstAtOnce) {
    auto a = screen("A");
    auto b = screen("B");
    auto c = screen("C");
    auto nav = showNavigation(a);
    clearLog();
    nav->pushViewController(b, true);
    time.advance(0.1);
    // The first slide has 0.25 seconds left. It is completed inside this call, which is why
    // "A-did" and "B+did" come before "C.load" in the list below.
    nav->pushViewController(c, true);
    // B has gone through appeared to disappearing without the clock moving.
    EXPECT_EQ(b->appearanceState(), AppearanceState::disappearing);
    time.advance(0.4);
    EXPECT_EQ(calls(), (Calls{"B.load", "A-will", "B+will", "A-did", "B+did", "C.load", "B-will", "C+will",
                              "B-did", "C+did"}));
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(ViewControllerTest, PopToAControllerNotOnTheStackChangesNothing) {
    auto a = screen("A");
    auto b = screen("B");
    auto stranger = screen("X");
    auto nav = showNavigation(a);
    nav->pushViewController(b, false);
    clearLog();
    // An empty optional means that the target was not found; a target already on top gives a
    // present but empty vector, as checked further down.
    EXPECT_FALSE(nav->popToViewController(*stranger, true).has_value());
    time.advance(1);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b}));
    // Popping to the top pops nothing; popping to the root gives back what it popped.
    EXPECT_EQ(nav->popToViewController(*b, false)->size(), 0u);
    EXPECT_EQ(nav->popToRootViewController(false), (std::vector<std::shared_ptr<ViewController>>{b}));
    // Only the root is left, and it cannot be popped: the result is null.
    EXPECT_EQ(nav->popViewController(false), nullptr);
}

TEST_F(ViewControllerTest, RefusesToPushWhatIsAlreadyShown) {
    auto a = screen("A");
    auto nav = showNavigation(a);
    nav->pushViewController(a, false);
    // This controller is not on the stack, yet it is refused too: a navigation controller does not
    // go inside another. The count stays at 1 after both attempts.
    nav->pushViewController(make<NavigationController>(screen("N")), false);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ViewControllerTest, SwipeFromTheLeftEdgePopsOnTheClock) {
    auto a = screen("A");
    auto b = screen("B");
    auto nav = showNavigation(a);
    nav->pushViewController(b, false);
    clearLog();
    // The touch goes down 5 points from the left edge and travels 255 points before it is
    // released.
    swipe({5, 400}, {260, 400});
    // Released past half the width: the pop runs to its end.
    EXPECT_TRUE(nav->isTransitioning());
    time.advance(0.4);
    EXPECT_EQ(calls(), (Calls{"B-will", "A+will", "B-did", "A+did"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // B is told once that it has lost its parent, at the end of a pop that ran to completion.
    EXPECT_EQ(std::count(log->begin(), log->end(), "B>none"), 1);
}

TEST_F(ViewControllerTest, ASwipeLetGoEarlyCancelsThePop) {
    auto a = screen("A");
    auto b = screen("B");
    auto nav = showNavigation(a);
    nav->pushViewController(b, false);
    clearLog();
    // The last argument keeps the finger down, since the test sends the end of the touch itself.
    // The finger has moved from 5 to 100, so B should sit at 95.
    swipe({5, 400}, {100, 400}, 10, false);
    // The top screen follows the finger while the one below comes in.
    EXPECT_NEAR(b->view()->frame().x(), 95, 1e-6);
    EXPECT_EQ(a->view()->superview(), nav->view().get());
    time.advance(0.3);  // held still: no flick
    window->sendTouch(TouchPhase::ended, 7, {100, 400});
    time.advance(0.4);
    // The swipe starts a pop, so B begins to disappear and A to appear. Letting go turns both
    // round: A goes through will and did disappear without ever having got "A+did", and B appears
    // again without having got "B-did".
    EXPECT_EQ(calls(), (Calls{"B-will", "A+will", "A-will", "A-did", "B+will", "B+did"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(b->view()->frame().x(), 0);
    EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, TheSwipeNeedsTwoScreensTheEdgeAndTheDelegatesConsent) {
    // Vetoes the gesture at the moment it would begin.
    class Refuse : public GestureRecognizerDelegate {
    public:
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    auto a = screen("A");
    auto nav = showNavigation(a);
    clearLog();
    // With the root alone on the stack there is nothing to go back to, so even a good edge swipe
    // does nothing.
    swipe({5, 400}, {300, 400});
    time.advance(0.5);
    EXPECT_TRUE(calls().empty());

    nav->pushViewController(screen("B"), false);
    clearLog();
    swipe({120, 400}, {360, 400});  // not from the edge
    time.advance(0.5);
    EXPECT_TRUE(calls().empty());

    auto refuse = std::make_shared<Refuse>();
    // The local shared pointer keeps the delegate alive through the swipe.
    nav->interactivePopGestureRecognizer()->setDelegate(refuse);
    swipe({5, 400}, {300, 400});
    time.advance(0.5);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    nav->interactivePopGestureRecognizer()->setEnabled(false);
    // Puts the navigation controller back as delegate, so that the refusal is gone and the
    // disabled recognizer alone is what stops this last swipe.
    nav->interactivePopGestureRecognizer()->setDelegate(
        std::weak_ptr<GestureRecognizerDelegate>(std::dynamic_pointer_cast<GestureRecognizerDelegate>(nav)));
    swipe({5, 400}, {300, 400});
    time.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ViewControllerTest, PresentationsStackAndGoTogether) {
    auto a = screen("A");
    auto c = screen("C");
    auto d = screen("D");
    c->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    d->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    auto nav = showNavigation(a);
    bool presented = false;
    // The completion runs when the animation ends and not when the call returns, hence the checks
    // on both sides of the clock advance.
    a->presentViewController(c, true, [&] { presented = true; });
    EXPECT_TRUE(c->isBeingPresented());
    EXPECT_FALSE(presented);
    time.advance(0.4);
    EXPECT_TRUE(presented);
    EXPECT_FALSE(c->isBeingPresented());
    // The full-screen presentation belongs to the root and covers the window.
    EXPECT_EQ(c->presentingViewController(), nav.get());
    // A made the request and reports C as presented, although C names the navigation controller as
    // its presenter.
    EXPECT_EQ(a->presentedViewController(), c);
    EXPECT_EQ(nav->view()->superview(), nullptr);

    // Presenting while presenting is ignored; the presented one can present in turn.
    a->presentViewController(screen("Z"), false);
    c->presentViewController(d, false);
    EXPECT_EQ(c->presentedViewController(), d);
    EXPECT_EQ(ViewController::topViewController(window->rootViewController()), d);
    EXPECT_EQ(Application::shared().topViewController(), d);

    clearLog();
    bool dismissed = false;
    // Called on the controller at the bottom of the chain, this takes down both C and D in one
    // transition. C was covered by D and had already disappeared, so it does not figure in the
    // calls expected below.
    a->dismissViewController(true, [&] { dismissed = true; });
    time.advance(0.4);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(d->presentingViewController(), nullptr);
    EXPECT_EQ(c->view()->superview(), nullptr);
    EXPECT_EQ(d->view()->superview(), nullptr);
    EXPECT_EQ(nav->view()->superview(), window.get());
    EXPECT_EQ(calls(), (Calls{"D-will", "A+will", "A+did", "D-did"}));
}

TEST_F(ViewControllerTest, TopViewControllerWalksTabsNavigationAndPresentations) {
    auto inner = screen("Inner");
    auto nav = make<NavigationController>(screen("Root"));
    nav->pushViewController(inner, false);
    auto tab = make<TabBarController>();
    auto other = screen("Other");
    tab->setViewControllers({other, nav});
    // The navigation controller is the second tab; the walk goes through the selected tab only,
    // then to the top of its stack.
    tab->setSelectedIndex(1);
    window->setRootViewController(tab);
    window->layoutIfNeeded();
    EXPECT_EQ(ViewController::topViewController(tab), inner);
    EXPECT_EQ(inner->tabBarController(), tab.get());
    auto plain = screen("Plain");
    EXPECT_EQ(ViewController::topViewController(plain), plain);
    EXPECT_EQ(ViewController::topViewController(nullptr), nullptr);
    EXPECT_EQ(inner->appearanceState(), AppearanceState::appeared);
    // Other has not been in the window so far, and that counts as disappeared.
    EXPECT_EQ(other->appearanceState(), AppearanceState::disappeared);
    // Switching tabs is not animated, so both states are settled without moving the clock.
    tab->setSelectedIndex(0);
    EXPECT_EQ(inner->appearanceState(), AppearanceState::disappeared);
    EXPECT_EQ(other->appearanceState(), AppearanceState::appeared);
}

TEST_F(ViewControllerTest, ChildControllersAppearWithTheirViews) {
    auto a = screen("A");
    showNavigation(a);
    auto child = screen("Child");
    clearLog();
    a->addChildViewController(child);
    // Asking for the view loads it, and adding it under a parent already on screen makes the child
    // appear at once, with no clock advance.
    a->view()->addSubview(child->view());
    child->didMoveToParentViewController(a.get());
    EXPECT_EQ(calls(), (Calls{"Child.load", "Child+will", "Child+did"}));
    EXPECT_EQ(a->childViewControllers().size(), 1u);
    clearLog();
    // Removal mirrors the order of adding: announce it, take the view out, then cut the link to
    // the parent. The disappearance calls come with the view's removal.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(calls(), (Calls{"Child-will", "Child-did"}));
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, ClassNamesAndTypeTests) {
    auto overlay = make<OverlayController>("O", log);
    // The namespaces around the class are not part of the name.
    EXPECT_EQ(overlay->className(), "OverlayController");
    EXPECT_TRUE(overlay->isKindOf<uitest::RecordingController>());
    EXPECT_TRUE(overlay->isKindOf<ViewController>());
    EXPECT_FALSE(overlay->isKindOf<NavigationController>());
    EXPECT_EQ(make<NavigationController>()->className(), "NavigationController");
    EXPECT_EQ(lastNameComponent("Zentrova.HomeViewController"), "HomeViewController");
}

TEST_F(ViewControllerTest, StatusBarPreferencesComeFromTheScreenOnTop) {
    class Light : public ViewController {
    public:
        StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::lightContent; }
        bool prefersStatusBarHidden() const override { return hidden; }
        // Changing this field tells nobody. The application picks up the new value after
        // setNeedsStatusBarAppearanceUpdate, which the test calls for that reason.
        bool hidden = false;
    };
    auto light = make<Light>();
    auto nav = showNavigation(screen("A"));
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::standard);
    nav->pushViewController(light, false);
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::lightContent);
    light->hidden = true;
    light->setNeedsStatusBarAppearanceUpdate();
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
}

TEST_F(ViewControllerTest, AFadeTransitionWhereTheDelegateAsksForOne) {
    class Fading : public NavigationControllerDelegate {
    public:
        // The object returned here runs the push in place of the usual slide, whatever the
        // operation or the two controllers.
        std::shared_ptr<AnimatedTransitioning> animationControllerFor(NavigationController&,
                                                                      NavigationOperation,
                                                                      ViewController&,
                                                                      ViewController&) override {
            return std::make_shared<FadeTransition>();
        }
    };
    auto fading = std::make_shared<Fading>();
    auto nav = showNavigation(screen("A"));
    nav->setDelegate(fading);
    auto b = screen("B");
    nav->pushViewController(b, true);
    time.advance(0.15);
    const double alpha = b->view()->layer().presentationOrSelf()->opacity();
    EXPECT_GT(alpha, 0.05);
    EXPECT_LT(alpha, 0.95);
    // B is already in its final place while its opacity is still changing, so it does not slide in
    // as well.
    EXPECT_EQ(b->view()->frame().x(), 0);
    // Makes 0.35 seconds in all, by which time the fade must be over.
    time.advance(0.2);
    EXPECT_EQ(b->appearanceState(), AppearanceState::appeared);
    EXPECT_EQ(b->view()->alpha(), 1);
}

}  // namespace
}  // namespace ui
