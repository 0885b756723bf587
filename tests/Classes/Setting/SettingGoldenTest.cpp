// What the settings list, the help centre and the feedback screen look like on a 375 × 812
// screen, drawn at scale 2; the terms page's image is pinned beside its own tests.

#include <memory>

#include <gtest/gtest.h>

#include "Classes/Setting/UI/ViewController/Feedback.h"
#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"
#include "Classes/Setting/UI/ViewController/Setting.h"
#include "tests/Classes/Setting/SettingTest.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using SettingGoldenTest = settingtest::SettingScreensTest;

TEST_F(SettingGoldenTest, SettingsList) {
    Setting::pushOn(*navigation);
    host->advance(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "settings-375x812@2x"));
}

TEST_F(SettingGoldenTest, HelpCentre) {
    push(ui::make<HelpCenterVC>());
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "help-centre-375x812@2x"));
}

TEST_F(SettingGoldenTest, FeedbackWithAMessage) {
    auto screen = Feedback::fromInterfaceFile();
    push(screen);
    screen->textView()->setText(
        "The palm lines were drawn beautifully, but the result took a while to load.");
    screen->textViewDidChange(*screen->textView());
    host->pump();
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "feedback-375x812@2x"));
}

}  // namespace
