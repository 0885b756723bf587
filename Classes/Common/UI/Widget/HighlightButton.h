#pragma once

#include <memory>

#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "platform/ui/ImageView.h"

// A ScaleEffectButton with a light that sweeps across it again and again: the image "highlight"
// enters from beyond the left edge and leaves beyond the right edge every 3 seconds.
//
// From a layout file, awakeFromNib turns the sweep on (isAnimation) and adds highlightImage;
// code that makes one does the same itself (enableHighlight). The sweep starts at the first layout
// pass with a non-zero height, once per button, and never stops while the button exists; it stays
// inside the button only when the button clips to its bounds (the screens round and clip it).
// Made with ui::make; main thread only.
class HighlightButton : public ScaleEffectButton {
public:
    static constexpr double kHighlightWidth = 183;
    static constexpr double kSweepDuration = 3;
    static constexpr const char* kSweepAnimationKey = "animation";

    HighlightButton() = default;

    [[nodiscard]] bool isAnimation() const { return isAnimation_; }
    void setIsAnimation(bool on) { isAnimation_ = on; }
    [[nodiscard]] bool beginAnimation() const { return beginAnimation_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& highlightImage();

    // What awakeFromNib does, for buttons made in code.
    void enableHighlight();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    void startAnimation();

    bool isAnimation_ = false;
    bool beginAnimation_ = false;
    std::shared_ptr<ui::ImageView> highlightImage_;
};
