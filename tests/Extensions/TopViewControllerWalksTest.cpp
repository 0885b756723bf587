#include <memory>

#include "Extensions/ViewControllerExtension.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

// The usage events (analytics) and the screens (ViewControllerExtension) walk to the screen the user
// sees each in their own order; on the app's usual trees they must meet.
class TopViewControllerWalksTest : public ExtensionsTest {
protected:
    void TearDown() override {
        if (window) {
            window->setRootContent(nullptr);
        }
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(TopViewControllerWalksTest, TheUsageEventsSeeTheSameTopControllerAsTheScreens) {
    // No key window yet: nothing to walk.
    EXPECT_EQ(topViewController(), nullptr);

    window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    auto home = ui::make<ui::ViewController>();
    auto detail = ui::make<ui::ViewController>();
    auto stack = ui::make<ui::NavigationController>(home);
    stack->pushViewController(detail, false);
    auto tabs = ui::make<ui::TabBarController>();
    tabs->setViewControllers({ui::make<ui::ViewController>(), stack});
    tabs->setSelectedIndex(1);
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    EXPECT_EQ(topViewController(), detail);

    auto sheetRoot = ui::make<ui::ViewController>();
    auto sheet = ui::make<ui::NavigationController>(sheetRoot);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    detail->presentViewController(sheet, false);
    time.advance(0.1);
    EXPECT_EQ(topViewController(), sheetRoot);
    EXPECT_EQ(topViewController(), ViewControllerExtension::topViewController(tabs));

    // The cached key window is this window's.
    const auto key = ::keyWindow();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->rootViewController(), tabs);
}

}  // namespace
