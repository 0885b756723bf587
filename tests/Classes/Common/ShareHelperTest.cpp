/*
 * Takes the share helper through presenting the system share sheet, picking a target and handling
 * the result. A completed share reports a name to the caller's callback, one that fails for want
 * of a login shows a toast on the anchor view, and closing the sheet does neither. The fixture's
 * share method starts the flow and returns the sheet, choose ends it, and the clock must be
 * advanced after both for the transitions to finish. Two tests look at what happens when the
 * anchor view has gone before the result arrives.
 */
#include "Classes/Common/Helper/ShareHelper.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DeviceInfo.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

class ShareHelperTest : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        // The sheet and the toast manager keep static state, such as the history counted below, so
        // both are reset before a test starts.
        sys::ActivityViewController::resetForTesting();
        ui::ToastManager::resetForTesting();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
        screen = ui::make<ui::ViewController>();
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        anchor = ui::make<ui::View>(gfx::Rect{40, 600, 120, 60});
        screen->view()->addSubview(anchor);
    }
    void TearDown() override {
        // The toasts are taken off while the anchor still exists, which is why anchor must never
        // be left null by a test.
        ui::Toast::hideAll(*anchor);
        window->setRootContent(nullptr);
    }

    // Shares one text and waits for the sheet to be up; nullptr when none came.
    std::shared_ptr<sys::ActivityViewController> share(std::vector<sys::ShareItem> items = {
                                                           sys::ShareItem::fromText("My result")}) {
        // Reported names collect in the fixture's list over several calls; a test that shares
        // repeatedly has to clear it.
        ShareHelper::share(*screen, anchor, std::move(items),
                           [this](const std::string& name) { names.push_back(name); });
        time.advance(0.5);
        // The cast gives nullptr both when nothing is presented and when it is another kind of
        // controller.
        return std::dynamic_pointer_cast<sys::ActivityViewController>(screen->presentedViewController());
    }

    [[nodiscard]] std::optional<std::string> toastText() const {
        // No toast and a toast without a message both come out as nullopt.
        const auto toast = ui::Toast::activeToast(*anchor);
        return toast ? toast->message() : std::nullopt;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> anchor;
    std::vector<std::string> names;
};

TEST_F(ShareHelperTest, AnEmptyListPresentsNothing) {
    EXPECT_EQ(share({}), nullptr);
    // The history also rules out a sheet that was presented and had already gone when the helper
    // looked.
    EXPECT_TRUE(sys::ActivityViewController::history().empty());
}

TEST_F(ShareHelperTest, TheSheetLeavesOutMessagesAndBooksAndIsAnchoredOnlyOnATablet) {
    auto sheet = share();
    ASSERT_TRUE(sheet);
    const auto targets = sheet->availableActivityTypes();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), sys::ActivityType::message), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), sys::ActivityType::openInIBooks), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), sys::ActivityType::postToFacebook), 1);
    EXPECT_EQ(sheet->popoverSourceView(), nullptr);
    // Closes the first sheet without a choice, so that the screen is free to present the second.
    sheet->choose(std::nullopt);
    time.advance(0.5);

    // The model is changed between the two shares, and only the second sheet is anchored: the
    // helper must look at the device when it shares.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) { facts.model = "iPad"; });
    sheet = share();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->popoverSourceView(), anchor);
    ASSERT_EQ(sys::ActivityViewController::history().size(), 2u);
    EXPECT_TRUE(sys::ActivityViewController::history()[1].anchored);
}

TEST_F(ShareHelperTest, EachWayTheSheetEndsReachesTheCallerOrTheUser) {
    // When signedOut is set, the chosen target is the one listed as having no account, so such a
    // row must have a choice.
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        bool signedOut;
        std::vector<std::string> reported;
        std::optional<std::string> toast;
    };
    const std::string mail(sys::ActivityType::mail);
    // Facebook, Weibo and Twitter have a display name, while mail has none and appears as its raw
    // type, both in the report and in the toast.
    const Case cases[] = {
        {"closed without a choice", std::nullopt, false, {}, std::nullopt},
        {"Facebook post", std::string(sys::ActivityType::postToFacebook), false, {"Facebook"}, std::nullopt},
        {"Weibo post", std::string(sys::ActivityType::postToWeibo), false, {"Weibo"}, std::nullopt},
        {"mail sent", mail, false, {mail}, std::nullopt},
        {"Twitter not signed in",
         std::string(sys::ActivityType::postToTwitter),
         true,
         {},
         "You need to login your Twitter before sharing."},
        {"mail not sent", mail, true, {}, "You need to login your " + mail + " before sharing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        names.clear();
        // The choice is dereferenced only for signed-out rows; the others pass an empty list,
        // which also clears the entry set by the row before.
        sys::ActivityViewController::setSignedOutActivityTypes(
            c.signedOut ? std::vector<std::string>{*c.chosen} : std::vector<std::string>{});
        auto sheet = share();
        ASSERT_TRUE(sheet);
        sheet->choose(c.chosen);
        time.advance(0.5);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(names, c.reported);
        // Both sides are optional, so a row without a toast passes only when none is up.
        EXPECT_EQ(toastText(), c.toast);
        // A toast stays for three seconds, longer than the time between rows, so it would
        // otherwise be found by the next one.
        ui::Toast::hideAll(*anchor);
        time.advance(0.5);
    }
}

TEST_F(ShareHelperTest, TheLoginToastSitsOnTheAnchorForThreeSeconds) {
    sys::ActivityViewController::setSignedOutActivityTypes({std::string(sys::ActivityType::postToTwitter)});
    auto sheet = share();
    ASSERT_TRUE(sheet);
    sheet->choose(std::string(sys::ActivityType::postToTwitter));
    time.advance(0.5);
    const auto toast = ui::Toast::activeToast(*anchor);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->superview(), anchor.get());
    // The anchor is 120 by 60, so its centre in its own coordinates is (60, 30).
    EXPECT_EQ(toast->center(), (gfx::Point{60, 30}));
    EXPECT_FALSE(toast->toastTitle());
    // Up since the sheet went, 0.25 s after the choice: it fades in, stays three seconds, and
    // fades out.
    time.advance(2.9);
    EXPECT_TRUE(ui::Toast::activeToast(*anchor));
    EXPECT_DOUBLE_EQ(toast->alpha(), 1);
    time.advance(0.5);
    EXPECT_FALSE(ui::Toast::activeToast(*anchor));
    EXPECT_TRUE(anchor->subviews().empty());
    EXPECT_TRUE(names.empty());
}

TEST_F(ShareHelperTest, ACompletedShareWithoutATypeReportsAnEmptyNameAndAnUnnamedOneShowsNothing) {
    std::vector<std::string> reported;
    const ShareHelper::Completion completion = [&](const std::string& name) { reported.push_back(name); };
    // The finishing step is called directly here, which allows combinations of type and result
    // without going through a sheet.
    ShareHelper::shareDidFinish(std::nullopt, true, anchor, completion);
    EXPECT_EQ(reported, (std::vector<std::string>{""}));
    ShareHelper::shareDidFinish(std::string(), false, anchor, completion);
    // With an empty type there is no name to put in the login message, so no toast is made.
    EXPECT_FALSE(toastText());
    // The anchor has gone: nothing to show the toast on.
    std::weak_ptr<ui::View> gone;
    ShareHelper::shareDidFinish(std::string(sys::ActivityType::postToTwitter), false, gone, completion);
    // Still one entry: neither of the two failed shares reached the callback.
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ShareHelperTest, TheSheetDoesNotKeepTheScreensAnchorAlive) {
    auto sheet = share();
    ASSERT_TRUE(sheet);
    std::weak_ptr<ui::View> weakAnchor = anchor;
    anchor->removeFromSuperview();
    // A local pointer carries the old anchor while the fixture's member is replaced. Letting it go
    // afterwards leaves the sheet's side as the only possible owner.
    auto keep = anchor;
    anchor = ui::make<ui::View>();  // the fixture's teardown needs one
    keep.reset();
    EXPECT_TRUE(weakAnchor.expired());
    sys::ActivityViewController::setSignedOutActivityTypes({std::string(sys::ActivityType::postToTwitter)});
    // This result would normally put a toast on the anchor, so the finishing step has to cope with
    // a weak pointer that is now empty.
    sheet->choose(std::string(sys::ActivityType::postToTwitter));
    time.advance(0.5);
    EXPECT_TRUE(names.empty());
}

}  // namespace
