#pragma once

#include <memory>

#include "Classes/Common/UI/Widget/BaseEffectButton.h"

// A button that shows a tinted overlay while pressed, then fires its touch-up-inside actions.
//
// The overlay (selectView, made on first use: clear at alpha 0 over a "#173264" tint at alpha
// 0.06, covering the bounds) is always the topmost subview: a subview added later goes under it.
// Touch down fades it in over `duration`, drag exit and cancel fade it out; touch up inside shows
// it at once and fades it out over `duration`, then queues the held-back actions for the next
// main-queue turn. Made with ui::make; main thread only.
class ColorEffectButton : public BaseEffectButton {
public:
    ColorEffectButton() = default;
    explicit ColorEffectButton(const gfx::Rect& frame) : BaseEffectButton(frame) {}

    [[nodiscard]] const std::shared_ptr<ui::View>& selectView();
    // The overlay's colour.
    [[nodiscard]] std::optional<gfx::Color> selectColor();
    void setSelectColor(std::optional<gfx::Color> color);

    void addSubview(std::shared_ptr<ui::View> view) override;
    void layoutSubviews() override;

    void pressTouchDown() override;
    void pressTouchCancel() override;
    void pressTouchUpInside() override;

private:
    static constexpr const char* kOpacityKey = "opacity";

    std::shared_ptr<ui::View> selectView_;
};
