/*
 * Drives the share sheet through a headless window and checks what it offers, when it reports back
 * and what it records. The fixture shows a plain root screen, and its helper builds sheets whose
 * completion handler appends to one shared list, so the outcomes of several sheets line up in the
 * order they ended. Tests tap buttons, then move the manual clock past the transition before
 * reading results. The class-wide history and settings are read and changed through static calls,
 * not through a sheet.
 */
#include "platform/system/ShareSheet.h"

#include <gtest/gtest.h>

#include "platform/ui/ViewController.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace sys {
namespace {

class ShareSheetTest : public systemtest::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        screen = ui::make<ui::ViewController>();
        host->window().setRootViewController(screen);
        host->pump();
    }
    // Builds a sheet but does not present it. Two targets are excluded up front, so a test can
    // check that neither is offered.
    std::shared_ptr<ActivityViewController> sheet(std::vector<ShareItem> items) {
        auto s = ui::make<ActivityViewController>(std::move(items));
        s->setExcludedActivityTypes(
            {std::string(ActivityType::message), std::string(ActivityType::openInIBooks)});
        // The handler captures the fixture, so it can write to the list only while the test object
        // is alive.
        s->setCompletionWithItemsHandler([this](const std::optional<std::string>& type, bool completed) {
            outcomes.push_back({type, completed});
        });
        return s;
    }

    std::shared_ptr<ui::ViewController> screen;
    std::vector<ShareOutcome> outcomes;
};

TEST_F(ShareSheetTest, ExcludedTargetsAreLeftOutAndAChosenTargetCompletes) {
    // One text and one image: the image is what makes saving to the camera roll available, and the
    // history entry later counts both items.
    auto s = sheet({ShareItem::fromText("My reading"),
                    ShareItem::fromImage(*gfx::Image::filled(gfx::colors::red, {4, 4}))});
    screen->presentViewController(s, true);
    host->advance(0.3);
    const auto targets = s->availableActivityTypes();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), ActivityType::message), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), ActivityType::openInIBooks), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), ActivityType::saveToCameraRoll), 1);
    EXPECT_EQ(s->buttonForActivity(ActivityType::message), nullptr);
    ASSERT_TRUE(host->tap(*s->buttonForActivity(ActivityType::postToFacebook)));
    // The sheet goes first, then the completion.
    EXPECT_TRUE(outcomes.empty());
    host->advance(0.3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].activityType, std::string(ActivityType::postToFacebook));
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    ASSERT_EQ(ActivityViewController::history().size(), 1u);
    EXPECT_EQ(ActivityViewController::history()[0].items.size(), 2u);
    EXPECT_EQ(ActivityViewController::history()[0].chosen, std::string(ActivityType::postToFacebook));
}

TEST_F(ShareSheetTest, ASignedOutTargetAndCancelDoNotComplete) {
    // A signed-out target still has a button; tapping it ends the sheet with its type and
    // completed false.
    ActivityViewController::setSignedOutActivityTypes({std::string(ActivityType::postToTwitter)});
    auto s = sheet({ShareItem::fromText("text only")});
    const auto available = s->availableActivityTypes();
    EXPECT_TRUE(std::none_of(available.begin(), available.end(),
                             [](const auto& t) { return t == ActivityType::saveToCameraRoll; }));
    screen->presentViewController(s, false);
    host->tap(*s->buttonForActivity(ActivityType::postToTwitter));
    host->advance(0.3);
    auto second = sheet({ShareItem::fromText("again")});
    screen->presentViewController(second, false);
    host->tap(*second->cancelButton());
    host->advance(0.3);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].activityType, std::string(ActivityType::postToTwitter));
    EXPECT_FALSE(outcomes[0].completed);
    // Cancelling yields no type at all, which tells it apart from the signed-out target, where the
    // type is set but completed is false.
    EXPECT_FALSE(outcomes[1].activityType.has_value());
    EXPECT_FALSE(outcomes[1].completed);
    EXPECT_EQ(activityDisplayName(ActivityType::postToWeibo), "Weibo");
}

TEST_F(ShareSheetTest, AScriptedSheetAnswersByItselfAndATabletAnchorsIt) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& f) { f.model = "iPad"; });
    auto anchor = ui::make<ui::View>(gfx::Rect(300, 100, 40, 40));
    screen->view()->addSubview(anchor);
    // The scripted answer comes after 1.0 s: nothing has arrived at 0.5 s, and the second advance,
    // to 1.5 s, passes it.
    ActivityViewController::setScriptedOutcome({std::string(ActivityType::mail), false}, 1.0);
    auto s = sheet({ShareItem::fromURL("https://example.com")});
    s->setPopoverSourceView(anchor);
    screen->presentViewController(s, true);
    host->advance(0.5);
    EXPECT_TRUE(outcomes.empty());
    // The anchor starts at y 100 and is 40 high, so a panel placed below it starts at 140 or
    // lower.
    EXPECT_GE(s->panel()->frame().minY(), 140);
    EXPECT_TRUE(ActivityViewController::history().back().anchored);
    host->advance(1.0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].activityType, std::string(ActivityType::mail));
    EXPECT_FALSE(outcomes[0].completed);
}

}  // namespace
}  // namespace sys
