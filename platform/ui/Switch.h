#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"

namespace ui {

// An on/off switch of the platform's size (51 × 31 points, whatever frame it is given): a
// rounded track, filled with onTintColor when on, and a white thumb that slides from one end to
// the other. A tap turns it over, as does a drag that ends past the middle, and sends
// valueChanged; setOn from code sends nothing. Main thread only.
class Switch : public Control {
public:
    static constexpr gfx::Size kSize{51, 31};
    static constexpr double kAnimationDuration = 0.25;

    Switch();
    explicit Switch(const gfx::Rect& frame);

    [[nodiscard]] bool isOn() const { return on_; }
    void setOn(bool on, Animated animated = Animated::No);
    [[nodiscard]] const gfx::Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& color);
    [[nodiscard]] const gfx::Color& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const gfx::Color& color);
    // The track's colour when off.
    [[nodiscard]] const gfx::Color& offTintColor() const { return offTint_; }
    void setOffTintColor(const gfx::Color& color);

    [[nodiscard]] const std::shared_ptr<View>& thumbView() const { return thumb_; }
    [[nodiscard]] const std::shared_ptr<View>& trackView() const { return track_; }

    void setFrame(const gfx::Rect& frame) override;
    void layoutSubviews() override;
    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override { return kSize; }
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override {
        return {kSize.width, kSize.height};
    }
    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event* event) override;

private:
    void applyLook();
    [[nodiscard]] gfx::Rect thumbFrame(bool on) const;

    bool on_ = false;
    gfx::Color onTint_{52.0 / 255, 199.0 / 255, 89.0 / 255, 1};
    gfx::Color offTint_{229.0 / 255, 229.0 / 255, 234.0 / 255, 1};
    gfx::Color thumbTint_ = gfx::colors::white;
    std::shared_ptr<View> track_;
    std::shared_ptr<View> thumb_;
    gfx::Point trackingStart_;
};

}  // namespace ui
