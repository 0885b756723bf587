#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/View.h"

namespace ui {

// How a blur looks: how far it spreads and the tint laid over it.
class BlurEffect {
public:
    enum class Style { extraLight, light, dark, regular, prominent };

    explicit BlurEffect(Style style = Style::light) : style_(style) {}
    [[nodiscard]] Style style() const { return style_; }
    // In points.
    [[nodiscard]] double radius() const;
    [[nodiscard]] gfx::Color tint() const;

    friend bool operator==(const BlurEffect&, const BlurEffect&) = default;

private:
    Style style_;
};

// A copy of the image blurred by `passes` box blurs of the radius (points; the image's scale turns
// it into pixels), which together come close to a Gaussian. Edges are extended, so colours do not
// fade towards them. Works on the premultiplied pixels, so transparent areas do not darken.
[[nodiscard]] std::optional<gfx::Image> boxBlurredImage(const gfx::Image& image,
                                                        double radius,
                                                        int passes = 3);

// A view that shows what lies beneath it blurred and tinted, as frosted glass: the backdrop of
// overlays and panels. Its own content goes into contentView, which is drawn sharp on top.
//
// The backdrop is a picture of everything drawn before the view in the window (the window's and
// its ancestors' own look, and every sibling subtree beneath it at each level), drawn at half a
// point per pixel, blurred with boxBlurredImage and shown under the tint. While the view is in a
// window, a display link checks each frame whether anything beneath it or its place changed (or
// animates) and draws the picture again only then; layoutIfNeeded brings it up to date at once.
// Views above it, and its own subviews, never appear in the backdrop. Without an effect nothing is
// blurred. Main thread only.
class VisualEffectView : public View {
public:
    static constexpr double kBackdropScale = 0.5;

    explicit VisualEffectView(std::optional<BlurEffect> effect = BlurEffect(), const gfx::Rect& frame = {});
    ~VisualEffectView() override;

    [[nodiscard]] const std::optional<BlurEffect>& effect() const { return effect_; }
    void setEffect(std::optional<BlurEffect> effect);
    [[nodiscard]] const std::shared_ptr<View>& contentView() const { return contentView_; }
    // The blurred backdrop now shown (before the tint), if any.
    [[nodiscard]] const std::optional<gfx::Image>& backdropImage() const { return backdrop_; }
    // How many times the backdrop was drawn (for tests and diagnostics).
    [[nodiscard]] std::uint64_t backdropRenderCount() const { return renders_; }

    // Draws the backdrop again now if anything beneath changed.
    void updateBackdrop();

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    [[nodiscard]] std::uint64_t stampOfWhatLiesBeneath(bool& animating) const;
    void renderBackdrop();

    std::optional<BlurEffect> effect_;
    std::shared_ptr<View> backdropView_;
    std::shared_ptr<View> tintView_;
    std::shared_ptr<View> contentView_;
    std::optional<gfx::Image> backdrop_;
    std::unique_ptr<DisplayLink> displayLink_;
    std::uint64_t stamp_ = 0;
    bool hasStamp_ = false;
    std::uint64_t renders_ = 0;
};

}  // namespace ui
