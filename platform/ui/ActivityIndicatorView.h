#pragma once

#include "platform/ui/View.h"

namespace ui {

// The platform's spinner styles: medium (20 points) and large (37 points) in grey, and the older
// white, white large and grey styles.
enum class ActivityIndicatorStyle { medium, large, white, whiteLarge, gray };

// A spinning wheel of fading spokes that shows work in progress. It turns in twelve steps a
// second while animating; with hidesWhenStopped (the default) it is hidden whenever it is not
// animating. Its size comes from its style. Main thread only.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

    [[nodiscard]] ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    [[nodiscard]] const gfx::Color& color() const { return color_; }
    void setColor(const gfx::Color& color);
    [[nodiscard]] bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const { return animating_; }

    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;
    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

    static constexpr int kSpokes = 12;
    static constexpr const char* kSpinAnimationKey = "spin";

private:
    [[nodiscard]] double side() const;

    ActivityIndicatorStyle style_;
    gfx::Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace ui
