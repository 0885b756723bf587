#include "Extensions/NavigationControllerExtension.h"

#include <memory>
#include <string>

#include "Extensions/ViewControllerExtension.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

// A screen that may switch swipe-back off when its view loads, as the camera and quiz pages do.
class Page : public ui::ViewController {
public:
    explicit Page(bool allowSwipe = true) : allowSwipe_(allowSwipe) {}
    void viewDidLoad() override {
        if (!allowSwipe_) {
            ViewControllerExtension::setAllowGesturePop(*this, false);
        }
    }

private:
    bool allowSwipe_;
};

class NavigationControllerExtensionTest : public ExtensionsTest {
protected:
    void SetUp() override {
        ExtensionsTest::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->cancelAllTouches();
        window->setRootContent(nullptr);
    }

    std::shared_ptr<ui::NavigationController> show(std::shared_ptr<ui::ViewController> root,
                                                   bool adopt = true) {
        auto navigation = adopt ? NavigationControllerExtension::makeNavigationController(std::move(root))
                                : ui::make<ui::NavigationController>(std::move(root));
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        return navigation;
    }

    // A finger from the left edge across most of the screen, one frame a step, then past the
    // time any pop it started needs.
    void swipeBack() {
        const gfx::Point from{4, 400};
        const gfx::Point to{300, 400};
        window->sendTouch(ui::TouchPhase::began, 9, from);
        for (int i = 1; i <= 10; ++i) {
            time.advance(1.0 / 60);
            window->sendTouch(ui::TouchPhase::moved, 9, gfx::Point::lerp(from, to, i / 10.0));
        }
        time.advance(1.0 / 60);
        window->sendTouch(ui::TouchPhase::ended, 9, to);
        time.advance(0.5);
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigationControllerExtensionTest, TheRuleFollowsTheStackAndTheTopPagesSwitch) {
    auto empty = ui::make<ui::NavigationController>();
    EXPECT_TRUE(NavigationControllerExtension::gestureRecognizerShouldBegin(*empty));

    auto home = ui::make<Page>();
    auto navigation = ui::make<ui::NavigationController>(home);
    EXPECT_FALSE(NavigationControllerExtension::gestureRecognizerShouldBegin(*navigation));

    auto locked = ui::make<Page>();
    ViewControllerExtension::setAllowGesturePop(*locked, false);
    auto open = ui::make<Page>();
    navigation->pushViewController(locked, false);
    navigation->pushViewController(open, false);
    // Only the top page counts: a locked page below does not stop the swipe.
    EXPECT_TRUE(NavigationControllerExtension::gestureRecognizerShouldBegin(*navigation));
    navigation->popViewController(false);
    EXPECT_FALSE(NavigationControllerExtension::gestureRecognizerShouldBegin(*navigation));
}

TEST_F(NavigationControllerExtensionTest, SwipeFromTheEdgeDoesNothingOnTheHomeScreenAlone) {
    auto navigation = show(ui::make<Page>());
    EXPECT_TRUE(NavigationControllerExtension::hasAdoptedGesturePopRule(*navigation));
    swipeBack();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation->isTransitioning());
}

TEST_F(NavigationControllerExtensionTest, ALockedPageKeepsItsBackButtonAndUnlocksTheStackWhenPopped) {
    auto home = ui::make<Page>();
    auto list = ui::make<Page>();
    auto camera = ui::make<Page>(false);
    auto navigation = show(home);
    navigation->pushViewController(list, false);
    navigation->pushViewController(camera, false);
    window->layoutIfNeeded();
    ASSERT_FALSE(ViewControllerExtension::allowGesturePop(*camera));

    swipeBack();
    EXPECT_EQ(navigation->topViewController(), camera);

    // The back button still leaves the page.
    navigation->navigationBar().backButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    time.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), list);

    // The page below allows the swipe again.
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(NavigationControllerExtensionTest, APageThatSwitchesOffMakesItsStackFollowTheSwitch) {
    // A stack made without adopting the rule: the platform's own rule pops any page above the root.
    auto home = ui::make<Page>();
    auto navigation = show(home, false);
    EXPECT_FALSE(NavigationControllerExtension::hasAdoptedGesturePopRule(*navigation));
    navigation->pushViewController(ui::make<Page>(), false);
    window->layoutIfNeeded();
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), home);

    auto quiz = ui::make<Page>(false);
    navigation->pushViewController(quiz, false);
    window->layoutIfNeeded();
    EXPECT_TRUE(NavigationControllerExtension::hasAdoptedGesturePopRule(*navigation));
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), quiz);

    // Turned on again, the swipe pops the page; adopting once more changes nothing.
    ViewControllerExtension::setAllowGesturePop(*quiz, true);
    NavigationControllerExtension::adoptGesturePopRule(*navigation);
    swipeBack();
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(NavigationControllerExtensionTest, AdoptingBeforeTheViewLoadsSurvivesTheLoad) {
    auto navigation = ui::make<ui::NavigationController>(ui::make<Page>());
    NavigationControllerExtension::adoptGesturePopRule(*navigation);
    EXPECT_TRUE(navigation->isViewLoaded());
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    EXPECT_TRUE(NavigationControllerExtension::hasAdoptedGesturePopRule(*navigation));

    // The rule holds no controller: the stack goes with the window.
    std::weak_ptr<ui::NavigationController> weak = navigation;
    window->setRootContent(nullptr);
    navigation.reset();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
