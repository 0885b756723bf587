/*
 * Presses the effect buttons through a window and checks two things against the manual clock: the
 * look on screen and the moment the actions arrive. An action added for touchUpInside alone is
 * held back by the button; the scale and colour buttons run it one turn after their release
 * animation, 0.25 s by default. Screen objects write their names to the fixture's log, so its
 * content and order show what fired. The highlight sweep and the background image name are checked
 * without touches.
 */
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/BaseEffectButton.h"
#include "Classes/Common/UI/Widget/ColorEffectButton.h"
#include "Classes/Common/UI/Widget/HighlightButton.h"
#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "Extensions/ColorExtension.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

// A screen-like receiver: it notes each call and the button that sent it.
class Screen {
public:
    // Keeps a pointer to the caller's log, which must outlive this object. Several screens can
    // share one log, which is how the order of their calls is seen.
    Screen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(&log) {}
    void buttonTapped(ui::Control& sender) {
        log_->push_back(name_);
        lastSender = &sender;
    }
    ui::Control* lastSender = nullptr;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// Reads the horizontal scale as currently shown, part-way through an animation if one runs. The
// view's own transform() already holds the end value by then, so it can't tell how far the
// animation has come.
double shownScale(const ui::View& view) {
    return view.layer().presentationOrSelf()->transform().a;
}

double shownAlpha(const ui::View& view) {
    return view.layer().presentationOrSelf()->opacity();
}

class EffectButtonsTest : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        window = ui::make<ui::Window>();
    }

    template <typename Button>
    std::shared_ptr<Button> place() {
        auto button = ui::make<Button>(gfx::Rect{100, 100, 120, 44});
        window->addSubview(button);
        return button;
    }
    // The default point is the centre of the frame place() gives: 100 + 120 / 2 = 160 and 100 + 44
    // / 2 = 122. Change one and the other must follow.
    void press(gfx::Point at = {160, 122}) { window->sendTouch(ui::TouchPhase::began, 1, at); }
    void move(gfx::Point to) { window->sendTouch(ui::TouchPhase::moved, 1, to); }
    void release(gfx::Point at = {160, 122}) { window->sendTouch(ui::TouchPhase::ended, 1, at); }

    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

TEST_F(EffectButtonsTest, ScaleButtonFiresOnceOneTurnAfterItsReleaseAnimation) {
    auto button = place<ScaleEffectButton>();
    auto screen = std::make_shared<Screen>("screen", log);
    button->addTarget(screen, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    EXPECT_EQ(button->targetArrays().size(), 1u);

    press();
    // Half of the 0.25 s press animation, so the scale must lie strictly between 1 and 0.9.
    time.advance(0.125);
    EXPECT_GT(shownScale(*button), 0.9);
    EXPECT_LT(shownScale(*button), 1.0);
    time.advance(0.125);
    EXPECT_DOUBLE_EQ(shownScale(*button), 0.9);

    release();
    // The screen still shows the pressed scale while the view's transform is already back to
    // identity: the release animation runs from the one to the other.
    EXPECT_DOUBLE_EQ(shownScale(*button), 0.9);
    EXPECT_TRUE(button->transform().isIdentity());
    // A view animation of the same length, started just after the release: its completion runs
    // in the same turn as the button's, before the actions the button queued for the next one.
    auto probe = ui::make<ui::View>();
    std::vector<std::string> seenByProbe;
    ui::View::animate(
        0.25, [&] { probe->setAlpha(0); }, [&](bool) { seenByProbe = log; });

    // 0.2 s is still inside the release animation; the next 0.05 s completes the 0.25 s.
    time.advance(0.2);
    EXPECT_TRUE(log.empty());
    EXPECT_GT(shownScale(*button), 0.9);
    time.advance(0.05);
    // The same advance filled the log, but the probe's completion copied it before the action ran.
    // That is the one turn between the end of the animation and the action.
    EXPECT_TRUE(seenByProbe.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
    EXPECT_EQ(screen->lastSender, button.get());
    EXPECT_DOUBLE_EQ(shownScale(*button), 1.0);

    time.advance(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EffectButtonsTest, HeldBackActionsRunInOrderAndSkipReleasedTargets) {
    auto button = place<ScaleEffectButton>();
    auto first = std::make_shared<Screen>("first", log);
    auto gone = std::make_shared<Screen>("gone", log);
    auto last = std::make_shared<Screen>("last", log);
    button->addTarget(first, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    button->addTarget(gone, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    button->addTarget(last, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    gone.reset();

    press();
    release();
    time.advance(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

TEST_F(EffectButtonsTest, ActionsForOtherEventSetsFireAtOnce) {
    auto button = place<ScaleEffectButton>();
    auto screen = std::make_shared<Screen>("mixed", log);
    button->addTarget(screen, &Screen::buttonTapped,
                      ui::ControlEvents::touchDown | ui::ControlEvents::touchUpInside);
    // The event set has to be exactly touchUpInside to be held back. With touchDown added, the
    // target stays off the button's own list and is called directly on both events, with no clock
    // step needed.
    EXPECT_TRUE(button->targetArrays().empty());

    press();
    EXPECT_EQ(log, (std::vector<std::string>{"mixed"}));
    release();
    EXPECT_EQ(log, (std::vector<std::string>{"mixed", "mixed"}));
    time.advance(1);
    EXPECT_EQ(log.size(), 2u);
}

// The base button stores the action but does not run it by itself: a full second after the release
// the log is still empty. Only the direct call to performTargetActions() delivers it, and does so
// at once.
TEST_F(EffectButtonsTest, PlainBaseButtonNeverFiresItsHeldBackActions) {
    auto button = place<BaseEffectButton>();
    auto screen = std::make_shared<Screen>("screen", log);
    button->addTarget(screen, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    press();
    release();
    time.advance(1);
    EXPECT_TRUE(log.empty());
    button->performTargetActions();
    EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
}

TEST_F(EffectButtonsTest, DurationTimesPressCancelAndRelease) {
    auto button = place<ScaleEffectButton>();
    button->setDuration(0.5);
    auto screen = std::make_shared<Screen>("screen", log);
    button->addTarget(screen, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);

    press();
    ASSERT_TRUE(button->layer().animationForKey("transform"));
    EXPECT_DOUBLE_EQ(button->layer().animationForKey("transform")->duration(), 0.5);
    time.advance(0.5);

    // Dragging far out cancels the press look; lifting outside fires nothing.
    move({160, 400});
    // The finger is at y = 400 and the button ends at y = 144. The transform resets during the
    // move itself, before the finger lifts, and the way back uses the same 0.5 s.
    EXPECT_TRUE(button->transform().isIdentity());
    EXPECT_DOUBLE_EQ(button->layer().animationForKey("transform")->duration(), 0.5);
    release({160, 400});
    time.advance(1);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(shownScale(*button), 1.0);

    press();
    release();
    // 0.45 + 0.05 = 0.5 s: the action waits for the whole duration that was set, not for the
    // default 0.25 s.
    time.advance(0.45);
    EXPECT_TRUE(log.empty());
    time.advance(0.05);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EffectButtonsTest, QuickTapSnapsToThePressedLookBeforeSpringingBack) {
    auto button = place<ScaleEffectButton>();
    press();
    time.advance(0.05);
    release();
    // Only 0.05 s of the 0.25 s press had run, yet the full 0.9 is shown. The release starts from
    // the pressed scale rather than from wherever the press had got to, so even a brief tap is
    // visible and takes the usual time to spring back.
    EXPECT_DOUBLE_EQ(shownScale(*button), 0.9);
    time.advance(0.25);
    EXPECT_DOUBLE_EQ(shownScale(*button), 1.0);
    EXPECT_FALSE(button->layer().animationForKey("transform"));
}

TEST_F(EffectButtonsTest, ButtonReleasedBeforeItsTurnFiresNothing) {
    auto button = place<ScaleEffectButton>();
    auto screen = std::make_shared<Screen>("screen", log);
    button->addTarget(screen, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    press();
    release();
    time.advance(0.1);
    button->removeFromSuperview();
    std::weak_ptr<ScaleEffectButton> weak = button;
    button.reset();
    // The release animation is still running here, 0.1 s into its 0.25 s. Neither it nor the
    // waiting action may own the button, or the button would outlive its screen and fire later.
    EXPECT_TRUE(weak.expired());
    time.advance(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EffectButtonsTest, ColorButtonShowsItsOverlayWhilePressed) {
    auto button = place<ColorEffectButton>();
    auto screen = std::make_shared<Screen>("screen", log);
    button->addTarget(screen, &Screen::buttonTapped, ui::ControlEvents::touchUpInside);
    const auto& overlay = button->selectView();
    EXPECT_EQ(button->selectColor(), ColorExtension::initWithHexAlpha("173264", 0.06));
    EXPECT_EQ(overlay->alpha(), 0);

    auto badge = ui::make<ui::View>(gfx::Rect{0, 0, 10, 10});
    button->addSubview(badge);
    // The badge was added last, but the overlay is still the frontmost subview, so its tint also
    // covers content added later.
    EXPECT_EQ(button->subviews().back(), overlay);

    button->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), (gfx::Rect{0, 0, 120, 44}));

    press();
    time.advance(0.25);
    EXPECT_DOUBLE_EQ(shownAlpha(*overlay), 1.0);
    release();
    EXPECT_DOUBLE_EQ(shownAlpha(*overlay), 1.0);
    time.advance(0.2);
    EXPECT_TRUE(log.empty());
    time.advance(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
    EXPECT_DOUBLE_EQ(shownAlpha(*overlay), 0.0);

    button->setSelectColor(gfx::colors::red);
    EXPECT_EQ(overlay->backgroundColor(), gfx::colors::red);
}

TEST_F(EffectButtonsTest, HighlightSweepStartsOnceAtTheFirstLayoutWithAHeight) {
    auto button = ui::make<HighlightButton>();
    button->enableHighlight();
    window->addSubview(button);
    button->setFrame({20, 20, 0, 0});
    button->layoutIfNeeded();
    // The sweep is enabled and a layout has run, but the height is 0, so the start is left to a
    // later layout.
    EXPECT_FALSE(button->beginAnimation());

    button->setFrame({20, 20, 200, 50});
    button->layoutIfNeeded();
    const auto& sweep = button->highlightImage();
    EXPECT_EQ(sweep->superview(), button.get());
    // The sweep waits just outside the left edge. It keeps the 183-point width of the "highlight"
    // image and takes its height, 50, from the button.
    EXPECT_EQ(sweep->frame(), (gfx::Rect{-183, 0, 183, 50}));
    ASSERT_TRUE(button->beginAnimation());
    const auto animation =
        std::dynamic_pointer_cast<const ui::BasicAnimation>(sweep->layer().animationForKey("animation"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), "position.x");
    EXPECT_EQ(std::get<double>(*animation->fromValue()), -183);
    // The button's width plus the sweep's own: 200 + 183 = 383, which is past the right edge.
    EXPECT_EQ(std::get<double>(*animation->toValue()), 383);
    EXPECT_EQ(animation->duration(), 3);
    EXPECT_EQ(animation->repeatCount(), 1000000);
    EXPECT_EQ(animation->timingFunction(), ui::TimingFunction::easeIn());
    EXPECT_FALSE(animation->isRemovedOnCompletion());
    EXPECT_EQ(animation->fillMode(), ui::FillMode::forwards);

    button->setFrame({20, 20, 300, 60});
    button->layoutIfNeeded();
    // A resize keeps the very same animation object, so the sweep does not jump back to its start.
    // Its end value also stays at 383, although a 300-point button would give 483.
    EXPECT_EQ(sweep->layer().animationForKey("animation"), animation);
    time.advance(30);
    EXPECT_TRUE(sweep->layer().animationForKey("animation"));

    auto plain = ui::make<HighlightButton>();
    plain->setFrame({0, 0, 100, 40});
    plain->layoutIfNeeded();
    // Without enableHighlight(), a layout with a height starts nothing.
    EXPECT_FALSE(plain->beginAnimation());

    // The sweep runs for the button's life and ends with it.
    const std::weak_ptr<ui::View> sweepAlive = sweep;
    // The name sweep refers to the button's own pointer and must not be used after the reset,
    // which is why the weak pointer is taken first.
    button->removeFromSuperview();
    button.reset();
    EXPECT_TRUE(sweepAlive.expired());
}

TEST_F(EffectButtonsTest, BackgroundImageNameSetsBothStates) {
    auto button = place<ScaleEffectButton>();
    button->setBackgroundImageName("highlight");
    ASSERT_TRUE(button->backgroundImage(ui::ControlState::normal));
    EXPECT_TRUE(button->backgroundImage(ui::ControlState::highlighted));
    // No name is ignored: the earlier images and name stay. An unknown name, as tried below,
    // clears the images of both states.
    button->setBackgroundImageName(std::nullopt);
    EXPECT_TRUE(button->backgroundImage(ui::ControlState::normal));
    EXPECT_EQ(button->backgroundImageName(), "highlight");
    button->setBackgroundImageName("no_such_image");
    EXPECT_FALSE(button->backgroundImage(ui::ControlState::normal));
    EXPECT_FALSE(button->backgroundImage(ui::ControlState::highlighted));
}

}  // namespace
