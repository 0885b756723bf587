#pragma once

#include <optional>
#include <string>

#include "Classes/Common/UI/Widget/BaseEffectButton.h"

// A button that shrinks while pressed and springs back on release, then fires its touch-up-inside
// actions.
//
// Touch down animates over `duration` to the scale `scale` (both axes); drag exit and cancel
// animate back to full size. Touch up inside (playEffect) snaps to the pressed scale, animates
// back to full size over `duration`, and when that animation ends (finished or interrupted) queues
// the held-back actions for the next main-queue turn. Made with ui::make; main thread only.
class ScaleEffectButton : public BaseEffectButton {
public:
    static constexpr double kDefaultScale = 0.9;

    ScaleEffectButton() = default;
    explicit ScaleEffectButton(const gfx::Rect& frame) : BaseEffectButton(frame) {}

    [[nodiscard]] double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // Setting a name shows the app image of that name as the background of the normal and
    // highlighted states (none when the app has no such image); setting no name changes nothing.
    [[nodiscard]] const std::optional<std::string>& backgroundImageName() const {
        return backgroundImageName_;
    }
    void setBackgroundImageName(std::optional<std::string> name);

    void playEffect();

    void pressTouchDown() override;
    void pressTouchCancel() override;
    void pressTouchUpInside() override { playEffect(); }

private:
    static constexpr const char* kTransformKey = "transform";

    double scale_ = kDefaultScale;
    std::optional<std::string> backgroundImageName_;
};
