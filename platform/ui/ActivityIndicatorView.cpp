/*
 * Draws a wheel of twelve spokes and lets a layer animation turn it; draw() itself knows nothing
 * of the turn. The style gives the side length and the default color. Starting and stopping add or
 * remove the animation under one key, and animating_ and hidesWhenStopped_ together decide whether
 * the view is hidden.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Animation.h"

namespace ui {

namespace {

gfx::Color defaultColor(ActivityIndicatorStyle style) {
    switch (style) {
        case ActivityIndicatorStyle::white:
        case ActivityIndicatorStyle::whiteLarge:
            return gfx::colors::white;
        default:
            return gfx::Color::gray(0.55);
    }
}

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : style_(style), color_(defaultColor(style)) {
    setFrame(gfx::Rect(0, 0, side(), side()));
    setUserInteractionEnabled(false);
    // Matches the initial state: not animating, with hidesWhenStopped_ true.
    setHidden(true);
}

double ActivityIndicatorView::side() const {
    return style_ == ActivityIndicatorStyle::large || style_ == ActivityIndicatorStyle::whiteLarge ? 37 : 20;
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    // Replaces a color set earlier with setColor, so a custom color has to be set after the style.
    color_ = defaultColor(style);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const gfx::Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays visible and the new setting takes effect in stopAnimating.
    if (!animating_) {
        setHidden(hides);
    }
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) {
        return;
    }
    animating_ = true;
    setHidden(false);
    auto spin = KeyframeAnimation::make("transform.rotation.z");
    std::vector<AnimationValue> steps;
    for (int i = 0; i < kSpokes; ++i) {
        // Step i is i * 30 degrees, from 0 to 330; 360 is left out because it looks the same as
        // the 0 the next round starts with.
        steps.emplace_back(2 * std::numbers::pi * i / kSpokes);
    }
    spin->setValues(std::move(steps));
    // Discrete holds each angle for 1/12 s and then jumps, so the spokes always land on spoke
    // positions instead of sliding between them.
    spin->setCalculationMode(KeyframeAnimation::CalculationMode::discrete);
    spin->setDuration(1);
    spin->setRepeatCount(Animation::kForever);
    layer().addAnimation(spin, kSpinAnimationKey);
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) {
        return;
    }
    animating_ = false;
    layer().removeAnimation(kSpinAnimationKey);
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

gfx::Size ActivityIndicatorView::sizeThatFits(const gfx::Size&) const {
    return {side(), side()};
}

layout::IntrinsicSize ActivityIndicatorView::intrinsicContentSize() const {
    return {side(), side()};
}

void ActivityIndicatorView::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    const double s = std::min(rect.width(), rect.height());
    if (s <= 0) {
        return;
    }
    const gfx::Point c = rect.center();
    gfx::StrokeStyle style;
    style.lineWidth = s * 0.09;
    style.cap = gfx::LineCap::round;
    const double inner = s * 0.25;
    const double outer = s * 0.46;
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the top is the head of the turn; the ones behind it fade.
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / kSpokes;
        // Runs from 0.25 at i = 0 to 1 at i = 11 and scales the color's own alpha, so a
        // translucent color stays translucent.
        const double alpha = 1.0 - 0.75 * (kSpokes - 1 - i) / (kSpokes - 1);
        gfx::Path spoke;
        spoke.moveTo({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)});
        spoke.lineTo({c.x + outer * std::cos(angle), c.y + outer * std::sin(angle)});
        canvas.strokePath(spoke, color_.withAlpha(color_.alpha * alpha), style);
    }
}

}  // namespace ui
