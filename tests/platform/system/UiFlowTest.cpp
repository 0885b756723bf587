/*
 * Runs one sample flow from end to end: push a screen, answer an alert, share, then swipe back.
 * The screens and handlers write to a shared log, and the automated test compares the whole log,
 * so a missing, extra or misplaced callback fails it. A second test opens the same flow in a real
 * window for use by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/shell/DesktopHost.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Application.h"
#include "tests/platform/system/SampleFlow.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

class UiFlowTest : public systemtest::SystemTest {};

TEST_F(UiFlowTest, PushAlertShareAndSwipeBackInThePlatformsOrder) {
    auto log = std::make_shared<Calls>();
    std::shared_ptr<sampleflow::HomeScreen> home;
    auto nav = sampleflow::makeFlow(log, &home);
    host->window().setRootViewController(nav);
    host->pump();
    EXPECT_EQ(*log, (Calls{"Home.load", "Home+will", "Home+did"}));

    ASSERT_TRUE(host->tap(*home->openButton));
    // The push is sampled twice: at 0.2 s the detail screen has only been told it will appear, and
    // by 0.4 s the transition has finished.
    host->advance(0.2);
    EXPECT_EQ(log->back(), "Detail+will");  // still sliding in
    host->advance(0.2);
    auto detail = home->detail;
    ASSERT_TRUE(detail);
    EXPECT_EQ(nav->topViewController(), detail);

    ASSERT_TRUE(host->tap(*detail->alertButton));
    host->advance(0.3);
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(detail->presentedViewController());
    ASSERT_TRUE(alert);
    // Index 1 is the action that logs \"alert OK\".
    ASSERT_TRUE(host->tap(*alert->buttonForAction(*alert->actions()[1])));
    host->advance(0.3);

    ASSERT_TRUE(host->tap(*detail->shareButton));
    host->advance(0.3);
    auto sheet = std::dynamic_pointer_cast<sys::ActivityViewController>(detail->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(host->tap(*sheet->buttonForActivity(sys::ActivityType::postToFacebook)));
    host->advance(0.3);
    EXPECT_EQ(detail->presentedViewController(), nullptr);

    // Back by a swipe from the left edge, a frame at a time.
    ASSERT_TRUE(host->drag(host->window(), {4, 420}, {300, 420}, 12, 1.0 / 60));
    // The drag takes 12 steps of 1/60 s, about 0.2 s in all; the extra time lets the pop finish
    // after the finger lifts.
    host->advance(0.4);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The alert and the share sheet add only their own result lines: presenting over the detail
    // screen sends it no disappear or appear calls.
    EXPECT_EQ(*log,
              (Calls{"Home.load", "Home+will", "Home+did", "Detail.load", "Home-will", "Detail+will",
                     "Home-did", "Detail+did", "alert OK", "shared system.activity.PostToFacebook completed",
                     "Detail-will", "Home+will", "Detail-did", "Home+did"}));
    // What the window shows is the home screen again.
    auto image = host->renderFromScratch(1);
    ASSERT_TRUE(image);
    // A point outside the image gives a default pixel here, so the colour checks report it without
    // dereferencing an empty optional.
    const auto p = image->pixelAt(20, 700).value_or(gfx::RGBA8{});
    EXPECT_EQ(p.r, 0x2F);
    EXPECT_EQ(p.g, 0x28);
    EXPECT_EQ(p.b, 0x81);
}

// The same flow in an SDL2 window, to click through by hand:
//   ZENTROVA_UI_FLOW_WINDOW=1 zentrova_system_tests --gtest_filter=UiFlowWindow.*
// Skipped otherwise (CI has no one to click).
TEST(UiFlowWindow, ClickThrough) {
    // Only the variable's presence is tested, so any value, even 0, opens the window.
    if (!std::getenv("ZENTROVA_UI_FLOW_WINDOW")) {
        GTEST_SKIP() << "set ZENTROVA_UI_FLOW_WINDOW=1 to open the window";
    }
    auto log = std::make_shared<Calls>();
    auto window = ui::make<ui::Window>();
    window->setRootViewController(sampleflow::makeFlow(log));
    sys::installSystemServices();
    std::string error;
    auto desktop = shell::DesktopHost::open(window, {"Zentrova: UI flow"}, &error);
    ASSERT_TRUE(desktop) << error;
    desktop->run();
    // The log is printed once the window's run loop has returned.
    for (const auto& line : *log) {
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace
