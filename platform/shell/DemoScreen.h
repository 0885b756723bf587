#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

namespace shell {

// A horizontal slider: a track with a knob that follows the finger. It reports valueChanged while
// the value moves; a touch anywhere on it takes the knob there. Main thread only.
class DemoSlider : public ui::Control {
public:
    DemoSlider();

    [[nodiscard]] double value() const { return value_; }
    // Clamped to 0...1; no event is sent.
    void setValue(double value);
    [[nodiscard]] const std::shared_ptr<ui::View>& knob() const { return knob_; }

    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event& event) override;
    void layoutSubviews() override;
    [[nodiscard]] ui::layout::IntrinsicSize intrinsicContentSize() const override { return {{}, 44.0}; }

private:
    void follow(const ui::Touch& touch);

    std::shared_ptr<ui::View> track_;
    std::shared_ptr<ui::View> fill_;
    std::shared_ptr<ui::View> knob_;
    double value_ = 0.5;
};

// A small screen built from the views, layers and controls of the UI layer. The desktop program shows it
// until the app's own screens fill the window, and the hosts' tests drive it.
//
// A gradient page under a bar with a title; a rounded card with a shadow, a drawn icon and a
// wrapping text; a progress ring (a shape layer whose stroke end grows by one step, animated, with
// each press, back to empty after the last); a slider; a count of presses; a button that starts and
// stops a spinner; and the press button at the bottom. Everything is laid out by constraints
// against the safe area, so it fits every screen from 320 × 568 to 414 × 896 points. Space or
// return presses the button, the arrow keys move the slider. Main thread only.
class DemoScreen : public ui::View {
public:
    static constexpr int kSteps = 5;
    static constexpr double kRingAnimationDuration = 0.3;

    DemoScreen();

    [[nodiscard]] const std::shared_ptr<ui::View>& bar() const { return bar_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& card() const { return card_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& bodyLabel() const { return body_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& ring() const { return ring_; }
    [[nodiscard]] const std::shared_ptr<ui::ShapeLayer>& ringProgress() const { return ringProgress_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& percentLabel() const { return percent_; }
    [[nodiscard]] const std::shared_ptr<DemoSlider>& slider() const { return slider_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& countLabel() const { return count_; }
    [[nodiscard]] const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& spinnerButton() const { return spinnerButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& pressButton() const { return pressButton_; }

    [[nodiscard]] int presses() const { return presses_; }
    // The ring's step, 0 to kSteps.
    [[nodiscard]] int step() const { return presses_ % (kSteps + 1); }

    void layoutSubviews() override;
    bool keyDown(const ui::KeyEvent& event) override;

private:
    void build();
    void constrain();
    void press();
    void toggleSpinner();
    void updateTexts();

    std::shared_ptr<ui::GradientLayer> background_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> cardTitle_;
    std::shared_ptr<ui::Label> body_;
    std::shared_ptr<ui::View> ring_;
    std::shared_ptr<ui::ShapeLayer> ringTrack_;
    std::shared_ptr<ui::ShapeLayer> ringProgress_;
    std::shared_ptr<ui::Label> percent_;
    std::shared_ptr<DemoSlider> slider_;
    std::shared_ptr<ui::Label> count_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::Button> spinnerButton_;
    std::shared_ptr<ui::Button> pressButton_;
    std::shared_ptr<ui::GradientLayer> pressFill_;
    int presses_ = 0;
};

}  // namespace shell
