/*
 * Builds a one-page demo screen with a card, a progress ring, a slider, a spinner and two buttons,
 * and the slider control it uses. Views are created first, then tied together by constraints;
 * layers and shadow paths get their geometry by hand in layoutSubviews(). User input changes the
 * state of a control or the press count, and updateTexts() then derives the labels from that
 * state. Keys are turned into the same control events that touches send, so both ways of input end
 * in the same actions.
 */
#include "platform/shell/DemoScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Make.h"

namespace shell {

namespace {

using ui::layout::ConstraintMaker;

constexpr gfx::Color kPageTop = gfx::Color::fromRGBValue(0x3532A1);
constexpr gfx::Color kPageBottom = gfx::Color::fromRGBValue(0x2F2881);
constexpr gfx::Color kActionStart = gfx::Color::fromRGBValue(0x4558FF);
constexpr gfx::Color kActionEnd = gfx::Color::fromRGBValue(0xBB47FF);
constexpr gfx::Color kInk = gfx::Color::fromRGBValue(0x173264);

// A font that cannot be found by name is replaced by the system font of the same size, so the
// screen can be built without the app's fonts.
gfx::Font appFont(const char* name, double size) {
    if (auto font = gfx::Font::named(name, size)) {
        return *font;
    }
    return gfx::Font::system(size);
}

// The card's icon: a disc in the action gradient with a white four-pointed star.
std::optional<gfx::Image> drawIcon(double side, double scale) {
    return gfx::Image::render({side, side}, scale, [side](gfx::Canvas& canvas) {
        const gfx::Rect box{0, 0, side, side};
        // The clip to the disc applies to the gradient alone; restore() lifts it before the star
        // is drawn.
        canvas.save();
        canvas.clipToPath(gfx::Path::ellipse(box));
        canvas.drawLinearGradient(gfx::Gradient({kActionStart, kActionEnd}), {0, 0}, {side, side});
        canvas.restore();
        const gfx::Point c = box.center();
        // Tips lie r from the centre and the control points w from it on both axes; w being much
        // smaller than r pulls the sides inward. For side 48 the centre is 24, r is 15.36 and w is
        // 3.84, so the top tip is at (24, 8.64) and the first control point at (27.84, 20.16).
        const double r = side * 0.32;
        const double w = side * 0.08;
        gfx::Path star;
        star.moveTo({c.x, c.y - r});
        star.quadCurveTo({c.x + w, c.y - w}, {c.x + r, c.y});
        star.quadCurveTo({c.x + w, c.y + w}, {c.x, c.y + r});
        star.quadCurveTo({c.x - w, c.y + w}, {c.x - r, c.y});
        star.quadCurveTo({c.x - w, c.y - w}, {c.x, c.y - r});
        star.close();
        canvas.fillPath(star, gfx::colors::white);
    });
}

}  // namespace

// ---- slider

DemoSlider::DemoSlider() {
    // The three parts take no touches themselves, so a touch on any of them goes to the slider,
    // which does the tracking. The fill sits inside the track and is cut by its round ends; the
    // knob is added last and lies on top.
    ZENTROVA_ASSERT_MAIN_THREAD();
    track_ = ui::make<ui::View>();
    track_->setBackgroundColor(gfx::colors::white.withAlpha(0.25));
    track_->setUserInteractionEnabled(false);
    fill_ = ui::make<ui::View>();
    fill_->setBackgroundColor(kActionEnd);
    fill_->setUserInteractionEnabled(false);
    knob_ = ui::make<ui::View>();
    knob_->setBackgroundColor(gfx::colors::white);
    knob_->setUserInteractionEnabled(false);
    knob_->layer().setShadowOpacity(0.3);
    knob_->layer().setShadowRadius(3);
    knob_->layer().setShadowOffset({0, 2});
    addSubview(track_);
    track_->addSubview(fill_);
    addSubview(knob_);
}

// Anything that is not finite becomes 0 before the clamp, since clamping would let NaN through. No
// event is sent from here: a caller acting for the user has to send valueChanged itself, as
// follow() and keyDown() do.
void DemoSlider::setValue(double value) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double v = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
    if (v == value_) {
        return;
    }
    value_ = v;
    setNeedsLayout();
}

// Places the knob's centre under the finger. With bounds 200 by 40 the knob is 24 wide and travels
// 176; a touch at x 100 gives 100 - 12 = 88, and 88 / 176 sets the value to 0.5.
void DemoSlider::follow(const ui::Touch& touch) {
    const double knobSide = bounds().height() * 0.6;
    const double travel = bounds().width() - knobSide;
    const double x = touch.locationInView(this).x - knobSide / 2;
    const double before = value_;
    // A slider no wider than its knob has no travel; the test avoids dividing by zero and gives 0.
    setValue(travel > 0 ? x / travel : 0);
    // Compares the stored value, which is already clamped, so dragging on past either end sends no
    // further events.
    if (value_ != before) {
        sendActionsForControlEvents(ui::ControlEvents::valueChanged);
    }
}

// The value jumps to the touch at once, wherever on the slider it lands; the knob itself need not
// be hit.
bool DemoSlider::beginTracking(const ui::Touch& touch, const ui::Event&) {
    follow(touch);
    return true;
}

bool DemoSlider::continueTracking(const ui::Touch& touch, const ui::Event&) {
    follow(touch);
    return true;
}

void DemoSlider::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double knobSide = std::round(b.height() * 0.6);
    const double travel = std::max(0.0, b.width() - knobSide);
    const double trackHeight = 6;
    // The track is inset by half a knob on each side, so the fill ends under the knob's centre.
    // With bounds 200 by 40 and value 0.25 the fill is 44 wide from x 12 and ends at 56; the knob
    // starts at 44 and its centre is at 56 as well.
    track_->setFrame({knobSide / 2, (b.height() - trackHeight) / 2, travel, trackHeight});
    track_->layer().setCornerRadius(trackHeight / 2);
    track_->setClipsToBounds(true);
    fill_->setFrame({0, 0, travel * value_, trackHeight});
    knob_->setFrame({travel * value_, (b.height() - knobSide) / 2, knobSide, knobSide});
    knob_->layer().setCornerRadius(knobSide / 2);
    // Depends on the knob's size, so it is set again with each layout.
    knob_->layer().setShadowPath(gfx::Path::ellipse({0, 0, knobSide, knobSide}));
}

// ---- screen

DemoScreen::DemoScreen() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The order matters: constrain() dereferences the views made by build(), and updateTexts()
    // reads the slider and the spinner.
    build();
    constrain();
    updateTexts();
}

void DemoScreen::build() {
    background_ = ui::GradientLayer::make();
    background_->setColors({kPageTop, kPageBottom});
    // Index 0 keeps the gradient beneath the layers of the subviews.
    layer().insertSublayer(background_, 0);

    bar_ = ui::make<ui::View>();
    title_ = ui::make<ui::Label>();
    title_->setFont(appFont("GothamRounded-Bold", 18));
    title_->setTextColor(gfx::colors::white);
    title_->setText("Zentrova");
    addSubview(bar_);
    bar_->addSubview(title_);

    card_ = ui::make<ui::View>();
    card_->setBackgroundColor(gfx::colors::white);
    card_->layer().setCornerRadius(16);
    card_->layer().setShadowOpacity(0.25);
    card_->layer().setShadowRadius(12);
    card_->layer().setShadowOffset({0, 6});
    addSubview(card_);
    icon_ = ui::make<ui::ImageView>(drawIcon(48, 3));
    icon_->setAccessibilityIdentifier("icon");
    cardTitle_ = ui::make<ui::Label>();
    cardTitle_->setFont(appFont("GothamRounded-Medium", 17));
    cardTitle_->setTextColor(kInk);
    cardTitle_->setText("Playful self-discovery");
    body_ = ui::make<ui::Label>();
    body_->setFont(appFont("GothamRounded-Book", 14));
    body_->setTextColor(kInk.withAlpha(0.7));
    body_->setNumberOfLines(0);
    body_->setText("Palm lines, faces and quizzes: drawn with Cairo and Pango, laid out by constraints.");
    card_->addSubview(icon_);
    card_->addSubview(cardTitle_);
    card_->addSubview(body_);

    ring_ = ui::make<ui::View>();
    ringTrack_ = ui::ShapeLayer::make();
    // Without a fill the shape is just its stroke, which makes it a ring and not a disc.
    ringTrack_->setFillColor(std::nullopt);
    ringTrack_->setStrokeColor(gfx::colors::white.withAlpha(0.2));
    ringTrack_->setLineWidth(8);
    ringProgress_ = ui::ShapeLayer::make();
    ringProgress_->setFillColor(std::nullopt);
    ringProgress_->setStrokeColor(kActionEnd);
    ringProgress_->setLineWidth(8);
    ringProgress_->setLineCap(gfx::LineCap::round);
    ringProgress_->setStrokeEnd(0);
    // Track first, so that the progress stroke is drawn over it.
    ring_->layer().addSublayer(ringTrack_);
    ring_->layer().addSublayer(ringProgress_);
    percent_ = ui::make<ui::Label>();
    percent_->setFont(appFont("GothamRounded-Bold", 20));
    percent_->setTextColor(gfx::colors::white);
    addSubview(ring_);
    ring_->addSubview(percent_);

    slider_ = ui::make<DemoSlider>();
    addSubview(slider_);
    // The controls are this screen's own and die with it, so their actions may name it directly.
    slider_->addAction([this](ui::Control&) { updateTexts(); }, ui::ControlEvents::valueChanged);

    count_ = ui::make<ui::Label>();
    count_->setFont(appFont("GothamRounded-Book", 15));
    count_->setTextColor(gfx::colors::white.withAlpha(0.85));
    addSubview(count_);

    spinner_ = ui::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::medium);
    spinner_->setColor(gfx::colors::white);
    addSubview(spinner_);
    // Runs before the constructor calls updateTexts(), so the button's first title is "Stop
    // spinner".
    spinner_->startAnimating();
    spinnerButton_ = ui::make<ui::Button>(ui::ButtonType::system);
    spinnerButton_->setTintColor(gfx::colors::white);
    spinnerButton_->titleLabel()->setFont(appFont("GothamRounded-Medium", 15));
    spinnerButton_->setContentEdgeInsets({8, 12, 8, 12});
    addSubview(spinnerButton_);
    spinnerButton_->addAction([this](ui::Control&) { toggleSpinner(); }, ui::ControlEvents::touchUpInside);

    pressButton_ = ui::make<ui::Button>();
    pressButton_->setTitle("Press");
    pressButton_->setTitleColor(gfx::colors::white.withAlpha(0.6), ui::ControlState::highlighted);
    pressButton_->titleLabel()->setFont(appFont("GothamRounded-Bold", 18));
    // Half of the height of 50 set in constrain(), which gives fully round ends; change both
    // together.
    pressButton_->layer().setCornerRadius(25);
    pressButton_->setClipsToBounds(true);
    pressFill_ = ui::GradientLayer::make();
    pressFill_->setColors({kActionStart, kActionEnd});
    // Start and end at mid-height make the gradient run from left to right, unlike the icon's
    // diagonal one.
    pressFill_->setStartPoint({0, 0.5});
    pressFill_->setEndPoint({1, 0.5});
    // Goes to the bottom of the button's layers, so that it does not cover the title.
    pressButton_->layer().insertSublayer(pressFill_, 0);
    addSubview(pressButton_);
    pressButton_->addAction([this](ui::Control&) { press(); }, ui::ControlEvents::touchUpInside);
}

// The content hangs in two chains: bar, card, ring, slider and count run down from the top safe
// area, while the two buttons and the spinner are stacked up from the bottom one. No constraint
// links the chains, so the space between them takes up differences in screen height.
void DemoScreen::constrain() {
    bar_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(safeAreaTop());
        make.left().right().equalTo(*this);
        make.height().equalTo(44);
    });
    title_->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*bar_); });

    card_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(bar_->bottom()).offset(16);
        make.centerX().equalTo(*this);
        // The limit of 340 is required and the wish for the screen's width less 40 is weaker, so
        // the limit wins on a conflict. A screen 320 wide gives a card of 280; one 390 wide asks
        // for 350 and gets 340.
        make.width().lessThanOrEqualTo(340);
        make.width().equalTo(*this).offset(-40).priorityHigh();
    });
    icon_->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*card_).offset(16);
        make.size().equalTo(gfx::Size{48, 48});
    });
    cardTitle_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon_->right()).offset(12);
        make.right().lessThanOrEqualTo(card_->right()).offset(-16);
        make.centerY().equalTo(*icon_);
    });
    body_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(icon_->bottom()).offset(12);
        make.left().right().equalTo(*card_).insets({0, 16, 0, 16});
        // Ties the card's height to its text, as the card has no height constraint of its own: 16
        // + 48 for the icon, 12 between, the body, and 16 below, so 92 plus the body's height.
        make.bottom().equalTo(card_->bottom()).offset(-16);
    });

    ring_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(card_->bottom()).offset(24);
        make.centerX().equalTo(*this);
        make.size().equalTo(gfx::Size{88, 88});
    });
    percent_->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*ring_); });
    slider_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(ring_->bottom()).offset(20);
        make.left().right().equalTo(*card_);
    });
    count_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(slider_->bottom()).offset(4);
        make.centerX().equalTo(*this);
    });

    pressButton_->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*card_);
        make.bottom().equalTo(safeAreaBottom()).offset(-16);
        make.height().equalTo(50);
    });
    spinnerButton_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(pressButton_->top()).offset(-8);
        // The shift to the right makes room for the spinner, which hangs on the button's left
        // edge, so that the pair sits roughly in the middle.
        make.centerX().equalTo(*this).offset(14);
    });
    spinner_->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(spinnerButton_->left()).offset(-4);
        make.centerY().equalTo(*spinnerButton_);
    });
}

// The gradients and shapes are bare layers that no constraint here positions, so they are fitted
// to their views' bounds at each layout.
void DemoScreen::layoutSubviews() {
    background_->setFrame(bounds());
    const gfx::Rect cardBounds = card_->bounds();
    // The radius has to match the card's corner radius of 16, or the shadow would not follow its
    // outline.
    card_->layer().setShadowPath(gfx::Path::roundedRect(cardBounds, 16));
    pressFill_->setFrame(pressButton_->bounds());

    const gfx::Rect ringBounds = ring_->bounds();
    // The path is the middle of the stroke. A ring of 88 gives 44 - 6 = 38, and half the line
    // width of 8 takes the outer edge to 42, which stays inside the view. The outer max keeps the
    // radius from going negative while the view is still tiny or empty.
    const double radius = std::max(0.0, std::min(ringBounds.width(), ringBounds.height()) / 2 - 6);
    // From the top, clockwise on screen, so that the stroke end grows like a clock hand.
    const gfx::Path circle =
        gfx::Path::arc(ringBounds.center(), radius, -std::numbers::pi / 2, 3 * std::numbers::pi / 2, true);
    // Both shapes share one path, so the progress covers the track exactly and differs just in its
    // stroke end.
    for (const auto& shape : {ringTrack_, ringProgress_}) {
        shape->setFrame(ringBounds);
        shape->setPath(circle);
    }
}

void DemoScreen::press() {
    ++presses_;
    // Has to be read before setStrokeEnd() below, or the animation would start at its own target.
    const double from = ringProgress_->strokeEnd();
    // The cast comes before the division; with integers, step 1 of 4 would give 0 instead of 0.25.
    const double to = static_cast<double>(step()) / kSteps;
    // The model takes the new value at once; the animation shows the way there.
    ringProgress_->setStrokeEnd(to);
    auto grow = ui::BasicAnimation::make("strokeEnd");
    grow->setFromValue(from);
    grow->setToValue(to);
    grow->setDuration(kRingAnimationDuration);
    grow->setTimingFunction(ui::TimingFunction::easeOut());
    ringProgress_->addAnimation(grow, "progress");
    updateTexts();
}

void DemoScreen::toggleSpinner() {
    if (spinner_->isAnimating()) {
        spinner_->stopAnimating();
    } else {
        spinner_->startAnimating();
    }
    // After the switch, because the button's title is chosen by isAnimating().
    updateTexts();
}

// Recomputes the percentage, the count line and the button title from current state, so it can be
// called at any time once build() has run.
void DemoScreen::updateTexts() {
    // Multiplying first keeps the integer division useful: step 1 of 3 shows 33%, whereas 1 / 3
    // would already be 0.
    percent_->setText(std::to_string(step() * 100 / kSteps) + "%");
    // Rounding hides binary fractions: 0.29 * 100 comes out just below 29, and a bare cast would
    // show 28.
    count_->setText("Presses: " + std::to_string(presses_) + "   Slider: " +
                    std::to_string(static_cast<int>(std::lround(slider_->value() * 100))) + "%");
    spinnerButton_->setTitle(spinner_->isAnimating() ? "Stop spinner" : "Start spinner");
}

bool DemoScreen::keyDown(const ui::KeyEvent& event) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    switch (event.key) {
        case ui::KeyEvent::kSpace:
        case ui::KeyEvent::kReturn:
            // Goes through the button's event and not straight to press(), so other actions added
            // to the button would run for keys too.
            pressButton_->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
            return true;
        case ui::KeyEvent::kLeft:
        case ui::KeyEvent::kRight:
            // setValue() clamps the step, so 0.95 + 0.1 ends at 1. It sends no event, hence the
            // next line, which fires even when the value was already at its end; updateTexts()
            // then just writes the same texts again.
            slider_->setValue(slider_->value() + (event.key == ui::KeyEvent::kLeft ? -0.1 : 0.1));
            slider_->sendActionsForControlEvents(ui::ControlEvents::valueChanged);
            return true;
        default:
            // Other keys are left to the base class, whose answer is passed on.
            return View::keyDown(event);
    }
}

}  // namespace shell
