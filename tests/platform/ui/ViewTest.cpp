/*
 * Builds small view trees and compares their order, hooks, hit results and rectangles with values
 * worked out by hand. Changes are read back straight away, and where a layout pass matters it is
 * forced with layoutIfNeeded instead of being left to a later turn. A recording subclass serves
 * the tests that need to see hooks or count passes, and a helper reduces the subviews to raw
 * pointers so that order is compared by identity. The safe-area test sets the screen before it
 * makes each window, because the window takes its size from the screen.
 */
#include "platform/ui/View.h"

#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class ViewTest : public uitest::UiTest {};

// Records the tree hooks and layout passes it sees.
class Probe : public View {
public:
    explicit Probe(gfx::Rect frame = {}) : View(frame) {}
    std::vector<std::string> events;
    int layouts = 0;
    // Only counts; a rise of one between two readings means exactly one pass in between.
    void layoutSubviews() override { ++layouts; }
    // A null superview means that the view is being taken out, which gets an event name of its
    // own.
    void willMoveToSuperview(View* s) override { events.push_back(s ? "willMove" : "willLeave"); }
    // This hook has no argument, so entering and leaving both record "didMove"; only the
    // will-event before it tells them apart.
    void didMoveToSuperview() override { events.push_back("didMove"); }
    void willMoveToWindow(Window* w) override { events.push_back(w ? "willEnterWindow" : "willLeaveWindow"); }
    void didMoveToWindow() override { events.push_back("didMoveToWindow"); }
};

// Lists the subviews from back to front. The pointers do not own the views, so the result is good
// only while those views live.
std::vector<const View*> order(const View& parent) {
    std::vector<const View*> out;
    for (const auto& v : parent.subviews()) {
        out.push_back(v.get());
    }
    return out;
}

TEST_F(ViewTest, SubviewOrderIsDrawingOrderAndLayerOrder) {
    auto parent = make<View>();
    auto a = make<View>();
    auto b = make<View>();
    auto c = make<View>();
    auto d = make<View>();
    parent->addSubview(a);
    parent->addSubview(c);
    // Index 1 falls between a and c, which gives a, b, c.
    parent->insertSubview(b, 1);
    EXPECT_EQ(order(*parent), (std::vector<const View*>{a.get(), b.get(), c.get()}));
    parent->insertSubviewBelow(d, a.get());
    EXPECT_EQ(order(*parent), (std::vector<const View*>{d.get(), a.get(), b.get(), c.get()}));
    parent->bringSubviewToFront(d.get());
    // Bringing d to the front gave a, b, c, d; sending c to the back then gives c, a, b, d.
    parent->sendSubviewToBack(c.get());
    EXPECT_EQ(order(*parent), (std::vector<const View*>{c.get(), a.get(), b.get(), d.get()}));
    // c is already a subview, so it is moved and not added twice: it leaves index 0 and lands just
    // above b.
    parent->insertSubviewAbove(c, b.get());
    EXPECT_EQ(order(*parent), (std::vector<const View*>{a.get(), b.get(), c.get(), d.get()}));
    parent->exchangeSubviews(0, 3);
    EXPECT_EQ(order(*parent), (std::vector<const View*>{d.get(), b.get(), c.get(), a.get()}));

    // The layers follow, with layers of no view (a background gradient) staying where put.
    auto extra = Layer::make();
    // A bare layer at index 0 shifts the views' layers by one, so from here on subview and
    // sublayer indices differ.
    parent->layer().insertSublayer(extra, 0);
    auto e = make<View>();
    parent->addSubview(e);
    const auto& layers = parent->layer().sublayers();
    // Five views and the extra layer. The sizes must agree before the elements below are indexed.
    ASSERT_EQ(layers.size(), 6u);
    EXPECT_EQ(layers[0], extra);
    EXPECT_EQ(layers[1], d->layerPtr());
    EXPECT_EQ(layers[4], a->layerPtr());
    EXPECT_EQ(layers[5], e->layerPtr());

    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(a->layer().superlayer(), nullptr);
    EXPECT_EQ(parent->subviews().size(), 4u);
}

TEST_F(ViewTest, MovingBetweenParentsAndWindowsRunsTheHooks) {
    auto window = make<Window>();
    auto first = make<View>();
    auto probe = make<Probe>();
    first->addSubview(probe);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"willMove", "didMove"}));
    probe->events.clear();
    // The probe goes straight from one parent to the other without being removed first. It gets no
    // "willLeave", and the window hooks run because its first parent was in no window.
    window->addSubview(probe);
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"willMove", "willEnterWindow", "didMove", "didMoveToWindow"}));
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(probe->window(), window.get());
    probe->events.clear();
    probe->removeFromSuperview();
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"willLeave", "willLeaveWindow", "didMove", "didMoveToWindow"}));
    EXPECT_EQ(probe->window(), nullptr);
    // A view cannot hold its own ancestor.
    probe->addSubview(first);
    first->addSubview(probe);
    EXPECT_TRUE(first->subviews().empty());
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = make<View>();
    root->setTag(1);
    auto a = make<View>();
    a->setTag(2);
    auto deep = make<View>();
    deep->setTag(3);
    auto b = make<View>();
    b->setTag(3);
    root->addSubview(a);
    a->addSubview(deep);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(1), root);
    // Two views carry tag 3. The search goes down through a to deep before it reaches b, though b
    // is closer to the root.
    EXPECT_EQ(root->viewWithTag(3), deep);
    EXPECT_EQ(root->viewWithTag(4), nullptr);
}

TEST_F(ViewTest, HitTestingSeesTransformsAndSkipsHiddenAndInertViews) {
    auto root = make<View>(gfx::Rect{0, 0, 300, 300});
    auto turned = make<View>(gfx::Rect{100, 100, 100, 20});
    // A quarter turn about its centre (150, 110): it now covers x 140...160, y 60...160.
    turned->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    root->addSubview(turned);
    auto child = make<View>(gfx::Rect{0, 0, 20, 20});
    turned->addSubview(child);

    // This point is 40 below the centre: inside the turned view, but well outside the 100...120 it
    // covered before the turn.
    EXPECT_EQ(root->hitTest({150, 150}, nullptr), turned);
    EXPECT_EQ(root->hitTest({190, 110}, nullptr), root);  // in the frame it had before turning
    // The child's top-left corner lands at the top right of the turned view.
    EXPECT_EQ(root->hitTest({155, 65}, nullptr), child);
    // The point is (5, -45) from the centre. Undoing the quarter turn makes that (-45, -5), and
    // adding the view's own centre (50, 10) gives (5, 5).
    const gfx::Point inChild = child->convertPointFrom({155, 65}, root.get());
    EXPECT_NEAR(inChild.x, 5, 1e-9);
    EXPECT_NEAR(inChild.y, 5, 1e-9);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change is made to the parent alone, yet the child under the point is passed over with
    // it, so the hit falls through to the root. An alpha of 0.005 is not quite zero but already
    // counts as transparent.
    const Case cases[] = {
        {"hidden", [&] { turned->setHidden(true); }},
        {"interaction off", [&] { turned->setUserInteractionEnabled(false); }},
        {"transparent", [&] { turned->setAlpha(0.005); }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(root->hitTest({155, 65}, nullptr), root) << c.what;
        // All three properties are restored after each row, so that a row tests its own change
        // only.
        turned->setHidden(false);
        turned->setUserInteractionEnabled(true);
        turned->setAlpha(1);
    }
    // Outside the root nothing is hit, even where a subview reaches.
    auto sticking = make<View>(gfx::Rect{280, 280, 50, 50});
    // It covers 280...330 and so contains (310, 310), but the root ends at 300 and the search does
    // not get past it.
    root->addSubview(sticking);
    EXPECT_EQ(root->hitTest({310, 310}, nullptr), nullptr);
}

TEST_F(ViewTest, CoordinatesConvertThroughBoundsOriginsAndToTheWindow) {
    auto window = make<Window>();
    auto scroller = make<View>(gfx::Rect{10, 20, 100, 100});
    scroller->setBounds({0, 50, 100, 100});  // scrolled down by 50
    window->addSubview(scroller);
    auto item = make<View>(gfx::Rect{5, 60, 10, 10});
    scroller->addSubview(item);
    // A null target stands for the window. The item's origin (5, 60) loses the bounds offset of 50
    // and gains the scroller's origin (10, 20): x is 5 + 10 = 15 and y is 60 - 50 + 20 = 30.
    EXPECT_EQ(item->convertPoint({0, 0}, nullptr), (gfx::Point{15, 30}));
    EXPECT_EQ(item->convertPoint({0, 0}, scroller.get()), (gfx::Point{5, 60}));
    EXPECT_EQ(scroller->convertRect({5, 60, 10, 10}, nullptr), (gfx::Rect{15, 30, 10, 10}));
    EXPECT_EQ(item->convertPointFrom({15, 30}, nullptr), (gfx::Point{0, 0}));
}

TEST_F(ViewTest, ResizingMarksLayoutAndMovesAutoresizingSubviews) {
    auto parent = make<Probe>(gfx::Rect{0, 0, 100, 100});
    auto fill = make<View>(gfx::Rect{10, 10, 80, 80});
    fill->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
    auto pinned = make<View>(gfx::Rect{70, 70, 20, 20});
    // Flexible left and top margins keep the distances to the right and bottom edges, here 10
    // points each.
    pinned->setAutoresizingMask(AutoresizingMask::flexibleLeftMargin | AutoresizingMask::flexibleTopMargin);
    parent->addSubview(fill);
    parent->addSubview(pinned);
    parent->layoutIfNeeded();
    // Taken after the first layout, so the check does not depend on how many passes that needed.
    const int before = parent->layouts;
    // Adds 100 to the width and 50 to the height. fill takes both into its size, 80 + 100 and 80 +
    // 50, while pinned takes them into its origin, 70 + 100 and 70 + 50.
    parent->setFrame({0, 0, 200, 150});
    EXPECT_TRUE(parent->needsLayout());
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, before + 1);
    EXPECT_EQ(fill->frame(), (gfx::Rect{10, 10, 180, 130}));
    EXPECT_EQ(pinned->frame(), (gfx::Rect{170, 120, 20, 20}));
    // Moving without resizing lays nothing out again.
    parent->setFrame({5, 5, 200, 150});
    EXPECT_FALSE(parent->needsLayout());
}

TEST_F(ViewTest, SafeAreaInsetsFollowTheScreenAndThePlaceInIt) {
    struct Case {
        double width;
        double height;
        gfx::EdgeInsets window;
    };
    // The second row is one point shorter than the first and gets the plain 20-point top inset
    // with no bottom one, which pins the height at which the larger insets start.
    const Case cases[] = {
        {375, 812, {44, 0, 34, 0}},
        {375, 811, {20, 0, 0, 0}},
        {414, 896, {44, 0, 34, 0}},
        {320, 568, {20, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        setScreen(c.width, c.height, 2);
        auto window = make<Window>();
        EXPECT_EQ(window->frame(), (gfx::Rect{0, 0, c.width, c.height}));
        EXPECT_EQ(window->safeAreaInsets(), c.window) << c.height;
        // The bar starts 10 points down, so only the rest of the top inset still reaches into it:
        // 44 - 10 = 34, or 20 - 10 = 10. It ends at 110, far above the bottom inset.
        auto bar = make<View>(gfx::Rect{0, 10, c.width, 100});
        window->addSubview(bar);
        EXPECT_EQ(bar->safeAreaInsets().top, c.window.top - 10) << c.height;
        EXPECT_EQ(bar->safeAreaInsets().bottom, 0);
    }
}

TEST_F(ViewTest, BackgroundAlphaAndTransformLiveOnTheLayer) {
    auto view = make<View>(gfx::Rect{0, 0, 10, 10});
    view->setBackgroundColor(gfx::colors::red);
    view->setAlpha(0.5);
    view->setClipsToBounds(true);
    // Scaling works about the centre (5, 5), so the 10-point square becomes 20 points wide from
    // -5. Only the frame shows this; bounds and center keep their values.
    view->setTransform(gfx::AffineTransform::scale(2, 2));
    EXPECT_EQ(view->layer().backgroundColor(), gfx::colors::red);
    EXPECT_EQ(view->layer().opacity(), 0.5);
    EXPECT_TRUE(view->layer().masksToBounds());
    EXPECT_EQ(view->frame(), (gfx::Rect{-5, -5, 20, 20}));
    EXPECT_EQ(view->bounds(), (gfx::Rect{0, 0, 10, 10}));
    EXPECT_EQ(view->center(), (gfx::Point{5, 5}));
}

}  // namespace
}  // namespace ui
