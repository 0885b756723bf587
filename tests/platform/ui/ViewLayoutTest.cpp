#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using layout::ConstraintMaker;
using layout::LayoutConstraint;

class ViewLayoutTest : public uitest::UiTest {};

gfx::Font pinnedFont(double size) {
    auto font = gfx::Font::named("GothamRounded-Book", size);
    return font ? *font : gfx::Font::system(size);
}

// A screen the way the app's screens are built: a bar under the status bar with a centred title,
// a card of at most 340 points centred below it whose height follows a wrapping label, and a
// button pinned above the home indicator.
struct CardScreen {
    std::shared_ptr<Window> window = make<Window>();
    std::shared_ptr<View> root = make<View>();
    std::shared_ptr<View> bar = make<View>();
    std::shared_ptr<Label> title = make<Label>();
    std::shared_ptr<View> card = make<View>();
    std::shared_ptr<Label> body = make<Label>();
    std::shared_ptr<View> button = make<View>();
    LayoutConstraint barHeight;
    LayoutConstraint cardTop;

    CardScreen() {
        window->setRootView(root);
        root->addSubview(bar);
        bar->addSubview(title);
        root->addSubview(card);
        card->addSubview(body);
        root->addSubview(button);
        title->setFont(pinnedFont(18));
        title->setText("Palm reading");
        body->setFont(pinnedFont(15));
        body->setNumberOfLines(0);
        body->setText(
            "Hold your palm flat in the frame. The lines are found on the device and drawn over your "
            "photo, with love, health and wisdom scores.");

        bar->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(root->safeAreaTop());
            make.left().right().equalTo(*root);
            barHeight = make.height().equalTo(44);
        });
        title->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*bar); });
        card->makeConstraints([&](ConstraintMaker& make) {
            cardTop = make.top().equalTo(bar->bottom()).offset(16);
            make.centerX().equalTo(*root);
            make.width().lessThanOrEqualTo(340);
            make.width().equalTo(*root).offset(-40).priorityHigh();
        });
        body->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*card).inset(16); });
        button->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(*root).offset(20);
            make.right().equalTo(*root).offset(-20);
            make.bottom().equalTo(root->safeAreaBottom()).offset(-20);
            make.height().equalTo(50);
        });
    }
};

TEST_F(ViewLayoutTest, AScreenLaysItselfOutAtEverySize) {
    struct Case {
        double width, height;
        double top, bottom;  // safe-area insets
        double cardWidth;
    };
    const Case cases[] = {
        {320, 568, 20, 0, 280},  {320, 812, 44, 34, 280}, {375, 667, 20, 0, 335},
        {375, 812, 44, 34, 335}, {414, 736, 20, 0, 340},  {414, 896, 44, 34, 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + "x" +
                     std::to_string(static_cast<int>(c.height)));
        setScreen(c.width, c.height, 3);
        CardScreen s;
        s.window->layoutIfNeeded();

        EXPECT_EQ(s.bar->frame(), (gfx::Rect{0, c.top, c.width, 44}));
        // Centred by its intrinsic size, in whole points.
        const gfx::Size titleSize = s.title->sizeThatFits({});
        EXPECT_EQ(s.title->frame().size, titleSize);
        EXPECT_NEAR(s.title->center().x, c.width / 2, 1e-9);
        EXPECT_NEAR(s.title->center().y, 22, 1e-9);

        // The card is 20 points in from each side until the at-most width wins, and centred.
        EXPECT_NEAR(s.card->frame().width(), c.cardWidth, 1e-9);
        EXPECT_NEAR(s.card->center().x, c.width / 2, 1e-9);
        EXPECT_NEAR(s.card->frame().y(), c.top + 44 + 16, 1e-9);
        // Its height follows the wrapped text at its width.
        const double textHeight = s.body->sizeThatFits({c.cardWidth - 32, 0}).height;
        EXPECT_GT(textHeight, s.body->sizeThatFits({1000, 0}).height);
        EXPECT_NEAR(s.body->frame().height(), textHeight, 1e-9);
        EXPECT_NEAR(s.card->frame().height(), textHeight + 32, 1e-9);

        EXPECT_EQ(s.button->frame(), (gfx::Rect{20, c.height - c.bottom - 70, c.width - 40, 50}));
    }
}

TEST_F(ViewLayoutTest, ChangedConstantsRemakesAndUpdatesAreLaidOutOnTheNextTurn) {
    CardScreen s;
    s.window->layoutIfNeeded();
    const double cardY = s.card->frame().y();

    // Changing a constant from, say, a touch handler needs no call: the window lays out on its turn.
    ASSERT_TRUE(s.barHeight.setConstant(64).isOk());
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(s.bar->frame().height(), 64);
    EXPECT_EQ(s.card->frame().y(), cardY + 20);

    // updateConstraints changes the matching constraint instead of adding one.
    s.card->updateConstraints([&](ConstraintMaker& make) { make.top().equalTo(s.bar->bottom()).offset(30); });
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(s.card->frame().y(), cardY + 20 + 14);
    EXPECT_EQ(s.cardTop.constant(), 30);

    // remakeConstraints replaces them all.
    s.card->remakeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*s.root);
        make.bottom().equalTo(s.button->top()).offset(-10);
        make.height().equalTo(100);
    });
    foundation::RunLoop::main().runPending();
    EXPECT_FALSE(s.cardTop.isActive());
    EXPECT_EQ(s.card->frame(), (gfx::Rect{0, s.button->frame().y() - 110, 375, 100}));

    // A longer text grows the label and the bar's title re-centres itself.
    const double titleWidth = s.title->frame().width();
    s.title->setText("Palm reading, longer");
    foundation::RunLoop::main().runPending();
    EXPECT_GT(s.title->frame().width(), titleWidth);
    EXPECT_NEAR(s.title->center().x, 375 / 2.0, 1e-9);
}

TEST_F(ViewLayoutTest, PrioritiesAndMultipliersDecideBetweenWishes) {
    auto window = make<Window>();
    auto root = make<View>();
    window->setRootView(root);
    auto half = make<View>();
    auto wish = make<View>();
    root->addSubview(half);
    root->addSubview(wish);
    half->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*root);
        make.width().equalTo(*root).multipliedBy(0.5);
        make.height().equalTo(half->width()).multipliedBy(0.5);
    });
    LayoutConstraint weak;
    wish->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*root);
        make.height().equalTo(10);
        weak = make.width().equalTo(300).priorityLow();
        make.width().equalTo(200).priorityMedium();
        make.width().lessThanOrEqualTo(250);
    });
    window->layoutIfNeeded();
    EXPECT_EQ(half->frame(), (gfx::Rect{0, 0, 187.5, 93.75}));
    EXPECT_EQ(wish->frame().width(), 200);
    ASSERT_TRUE(weak.setPriority(900).isOk());
    window->layoutIfNeeded();
    // The stronger wish now asks for 300, and the required at-most bound stops it at 250.
    EXPECT_EQ(wish->frame().width(), 250);
}

// Sizes a layer from a subview's frame in its layout pass, as screens size gradients and masks.
class Framing : public View {
public:
    std::shared_ptr<Label> label = make<Label>();
    std::shared_ptr<Layer> underline = Layer::make();
    Framing() {
        addSubview(label);
        layer().addSublayer(underline);
        label->setNumberOfLines(0);
        label->setFont(pinnedFont(15));
        label->makeConstraints([&](ConstraintMaker& make) {
            make.left().top().equalTo(*this);
            make.width().equalTo(120);
        });
    }
    void layoutSubviews() override {
        const gfx::Rect f = label->frame();
        underline->setFrame({f.x(), f.maxY(), f.width(), 1});
    }
};

TEST_F(ViewLayoutTest, ASuperviewSeesTheFramesItsSubviewsEndUpWith) {
    auto window = make<Window>();
    auto view = make<Framing>();
    window->setRootView(view);
    // A wrapping label's height is known only once its width is: the pass that learns it runs the
    // superview's layout again.
    view->label->setText("A text long enough to wrap over several lines at this width.");
    window->layoutIfNeeded();
    EXPECT_GT(view->label->frame().height(), 40);
    EXPECT_EQ(view->underline->frame().y(), view->label->frame().maxY());
    view->label->setText("Short");
    foundation::RunLoop::main().runPending();
    EXPECT_LT(view->label->frame().height(), 40);
    EXPECT_EQ(view->underline->frame().y(), view->label->frame().maxY());
}

}  // namespace
}  // namespace ui
