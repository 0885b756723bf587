#include "platform/ui/Window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class WindowTest : public uitest::UiTest {};

// Logs the touches it receives, with the location in its own coordinates.
class TouchLog : public View {
public:
    explicit TouchLog(gfx::Rect frame, std::string name, std::vector<std::string>& log)
        : View(frame), name_(std::move(name)), log_(log) {}
    void touchesBegan(const TouchSet& t, const Event&) override { note("began", *t.front()); }
    void touchesMoved(const TouchSet& t, const Event&) override { note("moved", *t.front()); }
    void touchesEnded(const TouchSet& t, const Event&) override { note("ended", *t.front()); }
    void touchesCancelled(const TouchSet& t, const Event&) override { note("cancelled", *t.front()); }

private:
    void note(const char* what, const Touch& touch) {
        const gfx::Point p = touch.locationInView(this);
        log_.push_back(name_ + " " + what + " " + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y)) + " x" + std::to_string(touch.tapCount()));
    }
    std::string name_;
    std::vector<std::string>& log_;
};

// Takes keys while it is the first responder.
class KeyTaker : public View {
public:
    std::string typed;
    [[nodiscard]] bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const KeyEvent& event) override {
        typed += event.text;
        return true;
    }
};

TEST_F(WindowTest, ATouchStaysWithTheViewItBeganInUntilItEnds) {
    std::vector<std::string> log;
    auto window = make<Window>();
    auto a = make<TouchLog>(gfx::Rect{0, 100, 100, 100}, "a", log);
    auto b = make<TouchLog>(gfx::Rect{200, 100, 100, 100}, "b", log);
    window->addSubview(a);
    window->addSubview(b);

    window->sendTouch(TouchPhase::began, 7, {50, 150}, 10.0);
    // The finger moves over b, and a itself moves away: the touch still belongs to a.
    window->sendTouch(TouchPhase::moved, 7, {250, 150}, 10.1);
    a->setFrame({0, 300, 100, 100});
    window->sendTouch(TouchPhase::ended, 7, {250, 160}, 10.2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a began 50,50 x1", "a moved 250,50 x1", "a ended 250,-140 x1"}));
    EXPECT_EQ(window->activeTouchCount(), 0u);

    // A second tap soon after and near the first counts as a double tap; a late one does not.
    log.clear();
    window->sendTouch(TouchPhase::began, 8, {252, 158}, 10.4);
    window->sendTouch(TouchPhase::ended, 8, {252, 158}, 10.45);
    window->sendTouch(TouchPhase::began, 9, {252, 158}, 11.5);
    EXPECT_EQ(log, (std::vector<std::string>{"b began 52,58 x2", "b ended 52,58 x2", "b began 52,58 x1"}));

    // The host losing the pointer cancels what is down; moves of unknown touches are dropped.
    log.clear();
    window->cancelAllTouches();
    window->sendTouch(TouchPhase::moved, 9, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"b cancelled 52,58 x1"}));
}

TEST_F(WindowTest, TouchesClimbTheResponderChainAndSkipInertViews) {
    std::vector<std::string> log;
    auto window = make<Window>();
    auto parent = make<TouchLog>(gfx::Rect{0, 0, 200, 200}, "parent", log);
    auto child = make<View>(gfx::Rect{50, 50, 50, 50});
    auto inert = make<TouchLog>(gfx::Rect{120, 120, 50, 50}, "inert", log);
    window->addSubview(parent);
    parent->addSubview(child);
    parent->addSubview(inert);
    inert->setUserInteractionEnabled(false);

    // A plain view hands its touches to its superview.
    window->sendTouch(TouchPhase::began, 1, {60, 60});
    window->sendTouch(TouchPhase::ended, 1, {60, 60});
    // A view with interaction off is looked through.
    window->sendTouch(TouchPhase::began, 2, {130, 130});
    window->sendTouch(TouchPhase::ended, 2, {130, 130});
    EXPECT_EQ(log, (std::vector<std::string>{"parent began 60,60 x1", "parent ended 60,60 x1",
                                             "parent began 130,130 x1", "parent ended 130,130 x1"}));
}

TEST_F(WindowTest, KeysGoToTheFirstResponderElseTheUnhandledHandler) {
    auto window = make<Window>();
    auto root = make<View>();
    window->setRootView(root);
    auto field = make<KeyTaker>();
    root->addSubview(field);
    std::vector<int> unhandled;
    window->setUnhandledKeyHandler([&](const KeyEvent& e) { unhandled.push_back(e.key); });

    KeyEvent key;
    key.key = 'a';
    key.text = "a";
    EXPECT_FALSE(window->sendKeyEvent(key));
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->sendKeyEvent(key));
    EXPECT_EQ(field->typed, "a");
    // A first responder that leaves the window gives up its place.
    field->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(window->sendKeyEvent(key));
    EXPECT_EQ(unhandled, (std::vector<int>{'a', 'a'}));
    // A plain view cannot become first responder, and a view outside any window cannot either.
    EXPECT_FALSE(root->becomeFirstResponder());
    EXPECT_FALSE(field->becomeFirstResponder());
}

TEST_F(WindowTest, TheRootViewFillsTheScreenAndFollowsItsMetrics) {
    struct Case {
        double width, height;
        gfx::EdgeInsets safeArea;
    };
    const Case cases[] = {
        {320, 568, {20, 0, 0, 0}}, {375, 667, {20, 0, 0, 0}},  {375, 812, {44, 0, 34, 0}},
        {414, 736, {20, 0, 0, 0}}, {414, 896, {44, 0, 34, 0}},
    };
    auto window = make<Window>();
    auto root = make<View>();
    window->setRootView(root);
    for (const auto& c : cases) {
        setScreen(c.width, c.height, 3);
        window->updateScreenMetrics();
        window->layoutIfNeeded();
        EXPECT_EQ(root->frame(), (gfx::Rect{0, 0, c.width, c.height})) << c.width << "x" << c.height;
        EXPECT_EQ(root->safeAreaInsets(), c.safeArea) << c.width << "x" << c.height;
    }
    // Tests may force insets of their own.
    window->setScreenSafeAreaInsets(gfx::EdgeInsets{10, 0, 5, 0});
    EXPECT_EQ(root->safeAreaInsets(), (gfx::EdgeInsets{10, 0, 5, 0}));
    // A new root replaces the old one.
    auto next = make<View>();
    window->setRootView(next);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(next->superview(), window.get());
}

// Tells the window when it enters and leaves, the seam the controller layer builds on.
class Content : public RootContent {
public:
    std::shared_ptr<View> view = make<View>();
    std::vector<std::string> events;
    std::shared_ptr<View> rootContentView() override { return view; }
    void rootContentDidEnterWindow(Window&) override { events.push_back("enter"); }
    void rootContentWillLeaveWindow(Window&) override { events.push_back("leave"); }
};

TEST_F(WindowTest, RootContentAndKeyWindow) {
    auto first = make<Window>();
    auto second = make<Window>();
    first->makeKeyAndVisible();
    EXPECT_EQ(Window::keyWindow(), first);
    second->makeKeyAndVisible();
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(first->isKeyWindow());

    auto content = std::make_shared<Content>();
    first->setRootContent(content);
    EXPECT_EQ(first->rootView(), content->view);
    EXPECT_EQ(content->view->window(), first.get());
    first->setRootContent(nullptr);
    EXPECT_EQ(content->events, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(content->view->window(), nullptr);
    second.reset();
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

// Counts its layout passes.
class Counting : public View {
public:
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(WindowTest, ChangesAreLaidOutOnTheNextTurnAndAskForAFrame) {
    auto window = make<Window>();
    auto view = make<Counting>();
    window->setRootView(view);
    int requests = 0;
    window->setDisplayRequestHandler([&] { ++requests; });
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(view->layouts, 1);
    window->renderFrame();
    EXPECT_FALSE(window->needsDisplay());

    // Several changes in one turn give one layout pass.
    requests = 0;
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_TRUE(window->needsDisplay());
    EXPECT_GT(requests, 0);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(view->layouts, 2);

    // A change of look asks for a frame and the frame shows it.
    window->renderFrame();
    requests = 0;
    view->setBackgroundColor(gfx::colors::red);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window->needsDisplay());
    const auto rects = window->renderFrame();
    EXPECT_FALSE(rects.empty());
    EXPECT_TRUE(uitest::colorIs(window->frameImage(), 10, 10, uitest::kRed));
    EXPECT_TRUE(uitest::sameBytes(window->frameImage(), window->renderImage()));
    // Nothing changed: nothing is redrawn.
    EXPECT_TRUE(window->renderFrame().empty());
}

}  // namespace
}  // namespace ui
