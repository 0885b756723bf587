/*
 * Checks the per-controller swipe-back switch, the walk to the controller the user sees, and the
 * background image placed behind a screen. The fixture gives each test a visible key window; tests
 * that need real containers or layout attach their controllers to it and call layoutIfNeeded
 * before looking at the result. Presentations also need the manual clock moved on.
 */
#include "Extensions/ViewControllerExtension.h"

#include <memory>
#include <string>

#include "Extensions/internal/AssociatedValues.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

class ViewControllerExtensionTest : public ExtensionsTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the window is created in an environment that is already
        // prepared.
        ExtensionsTest::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    // Takes the test's screens off the window before the fixture lets go of it.
    void TearDown() override { window->setRootContent(nullptr); }

    std::shared_ptr<ui::Window> window;
};

TEST_F(ViewControllerExtensionTest, SwipeBackSwitchIsOnUntilTurnedOffAndReadsOnlyABoolean) {
    auto screen = ui::make<ui::ViewController>();
    EXPECT_TRUE(ViewControllerExtension::allowGesturePop(*screen));
    ViewControllerExtension::setAllowGesturePop(*screen, false);
    EXPECT_FALSE(ViewControllerExtension::allowGesturePop(*screen));
    // The switch is per controller.
    EXPECT_TRUE(ViewControllerExtension::allowGesturePop(*ui::make<ui::ViewController>()));
    ViewControllerExtension::setAllowGesturePop(*screen, true);
    EXPECT_TRUE(ViewControllerExtension::allowGesturePop(*screen));

    // Something other than a boolean under the key reads as on.
    ViewControllerExtension::setAllowGesturePop(*screen, false);
    // Writes a string straight into the shared store under the switch's own key, going round the
    // setter, which takes a boolean. The false stored just before must not survive as the answer.
    AssociatedValues::shared().set(*screen, ViewControllerExtension::kAllowGesturePopKey, std::string("no"));
    EXPECT_TRUE(ViewControllerExtension::allowGesturePop(*screen));
}

TEST_F(ViewControllerExtensionTest, TopViewControllerWalksTabsStacksAndPresentations) {
    EXPECT_EQ(ViewControllerExtension::topViewController(nullptr), nullptr);
    auto plain = ui::make<ui::ViewController>();
    EXPECT_EQ(ViewControllerExtension::topViewController(plain), plain);

    // A tab bar whose selected tab is a navigation stack: the stack's visible page.
    auto home = ui::make<ui::ViewController>();
    auto detail = ui::make<ui::ViewController>();
    auto homeStack = ui::make<ui::NavigationController>(home);
    homeStack->pushViewController(detail, false);
    auto settings = ui::make<ui::ViewController>();
    auto tabs = ui::make<ui::TabBarController>();
    tabs->setViewControllers({settings, homeStack});
    // The stack is the second tab, so a walk that took the first tab would end at settings instead
    // of detail.
    tabs->setSelectedIndex(1);
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    EXPECT_EQ(ViewControllerExtension::topViewController(tabs), detail);

    // A page presented over the stack, itself a stack: the presented stack's top page.
    auto sheetRoot = ui::make<ui::ViewController>();
    auto sheet = ui::make<ui::NavigationController>(sheetRoot);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    detail->presentViewController(sheet, false);
    // Even a presentation without animation is given a little manual time before the walk is
    // checked.
    time.advance(0.1);
    EXPECT_EQ(ViewControllerExtension::topViewController(tabs), sheetRoot);
    // A full-screen page is presented by the topmost container, so every page below answers it.
    EXPECT_EQ(ViewControllerExtension::topViewController(home), sheetRoot);
    // settings sits in the tab that is not selected, yet the walk from it still reaches the sheet.
    EXPECT_EQ(ViewControllerExtension::topViewController(settings), sheetRoot);
    // The page on top presents nothing: itself.
    EXPECT_EQ(ViewControllerExtension::topViewController(sheetRoot), sheetRoot);
}

TEST_F(ViewControllerExtensionTest, BackgroundImageGoesBehindEverythingAndFollowsTheViewsSize) {
    auto screen = ui::make<ui::ViewController>();
    auto content = ui::make<ui::View>(gfx::Rect{20, 20, 100, 100});
    // The content is added before the background, so the background has to be inserted at the
    // bottom; simply appending it would cover the content.
    screen->view()->addSubview(content);
    ViewControllerExtension::addBackgroundImage(*screen);

    const auto& subviews = screen->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[1], content);
    // Index 0 is the lowest subview, the one drawn first.
    auto background = std::dynamic_pointer_cast<ui::ImageView>(subviews[0]);
    ASSERT_TRUE(background);
    ASSERT_TRUE(background->image());
    // The image has its own size of 375 by 812, which differs from the 320 by 480 frame used
    // below, so the last check can't pass merely because the view kept the image's size.
    EXPECT_EQ(background->image()->size(), (gfx::Size{375, 812}));

    window->setRootViewController(screen);
    window->layoutIfNeeded();
    EXPECT_EQ(background->frame(), screen->view()->bounds());
    // A second size after the first layout shows that the background follows later changes too,
    // not just the size it was first laid out with.
    screen->view()->setFrame({0, 0, 320, 480});
    screen->view()->layoutIfNeeded();
    EXPECT_EQ(background->frame(), (gfx::Rect{0, 0, 320, 480}));
}

}  // namespace
