/*
 * Checks how toasts queue on a host view, end by time or by tap, and take their size and place
 * from the shared style and the call. The fixture makes a window with a root view as host, and
 * toasts are looked up through that host. Time moves only by hand, so each advance is chosen to
 * land on a known side of a fade or a stay.
 */
#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class ToastTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        window->makeKeyAndVisible();
        host = make<View>(window->bounds());
        window->setRootView(host);
        window->layoutIfNeeded();
    }
    // Gives an empty string both when no toast is up and when the one that is up has no message.
    [[nodiscard]] std::string showing() const {
        auto t = Toast::activeToast(*host);
        return t && t->message() ? *t->message() : "";
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> host;
};

TEST_F(ToastTest, ToastsOnOneViewQueueAndEachStaysItsTime) {
    std::vector<std::string> done;
    Toast::Options first;
    first.duration = 3;
    first.completion = [&](bool tapped) { done.push_back(tapped ? "first tapped" : "first"); };
    Toast::show(*host, "first", first);
    Toast::Options second;
    second.duration = 1;
    second.position = ToastPosition::top;
    second.completion = [&](bool tapped) { done.push_back(tapped ? "second tapped" : "second"); };
    Toast::show(*host, "second", second);
    EXPECT_EQ(showing(), "first");
    // The toast on screen is not counted, just the one waiting behind it.
    EXPECT_EQ(Toast::queuedCount(*host), 1u);

    time.advance(3.1);  // fade in 0.2 + 3 s: still there
    EXPECT_EQ(showing(), "first");
    time.advance(0.35);  // faded out: the next one comes
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_EQ(showing(), "second");
    // Holding the pointer keeps the toast alive after it ends, so its missing superview can be
    // checked below.
    auto toast = Toast::activeToast(*host);
    EXPECT_NEAR(toast->frame().minY(), 10 + 44, 1e-6);
    // Enough for the second toast's one second and its fades.
    time.advance(1.5);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(showing(), "");
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, ATapEndsAToastEarly) {
    bool tapped = false;
    Toast::Options o;
    o.completion = [&](bool t) { tapped = t; };
    Toast::show(*host, "tap me", o);
    // Lets the fade in of 0.2 s finish before the tap.
    time.advance(0.5);
    auto toast = Toast::activeToast(*host);
    ASSERT_TRUE(toast);
    // Converting to nullptr gives window coordinates, which are what sendTouch takes.
    const gfx::Point p = toast->convertPoint(toast->bounds().center(), nullptr);
    window->sendTouch(TouchPhase::began, 1, p);
    window->sendTouch(TouchPhase::ended, 1, p);
    time.advance(0.3);
    EXPECT_TRUE(tapped);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ToastTest, TheSharedStyleAndThePlaceShapeTheToast) {
    // Taken by reference, so the changes reach the shared style itself and must be made before the
    // toast is shown.
    auto& style = ToastManager::shared().sharedStyle();
    style.cornerRadius = 0;
    style.horizontalPadding = 20;
    style.verticalPadding = 20;
    Toast::show(*host, "You need to login your Twitter before sharing.", 3, gfx::Point{100, 200});
    auto toast = Toast::activeToast(*host);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->center(), (gfx::Point{100, 200}));
    EXPECT_EQ(toast->layer().cornerRadius(), 0);
    // Text inside the paddings, the whole no wider than 80 % of the view.
    const gfx::Rect label = toast->messageLabel()->frame();
    EXPECT_EQ(label.x(), 20);
    EXPECT_EQ(label.y(), 20);
    // The height is the label plus 20 above and 20 below.
    EXPECT_NEAR(toast->bounds().height(), label.height() + 40, 1e-9);
    EXPECT_LE(toast->bounds().width(), 375 * 0.8 + 1e-9);
    // At most 375 * 0.8 = 300 wide, the message has to wrap, so the label is taller than one line.
    EXPECT_GT(toast->messageLabel()->frame().height(), toast->messageLabel()->font().lineHeight() * 1.5);

    Toast::hideAll(*host);
    time.advance(0.3);
    Toast::show(*host, "", 3, ToastPosition::center);
    EXPECT_EQ(Toast::activeToast(*host), nullptr);
    Toast::show(*host, "centre", 3, ToastPosition::center);
    // The middle of the 375 by 812 host.
    EXPECT_EQ(Toast::activeToast(*host)->center(), (gfx::Point{187.5, 406}));
    // It stays its three seconds between the fades and is gone afterwards.
    time.advance(4);
    EXPECT_EQ(Toast::activeToast(*host), nullptr);
}

}  // namespace
}  // namespace ui
