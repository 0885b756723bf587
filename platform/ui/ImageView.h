#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

// How an image is drawn: as its own colours, or as a template whose shape is filled with the
// tint colour (icons that follow a theme).
enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// A view that shows an image, placed by its content mode (scale to fill by default; aspect fit,
// aspect fill, centre and the edges), or plays a list of images as frames. A resizable image
// (cap insets) stretches as a nine-slice image. Its intrinsic content size is the image's size in points.
// The image becomes the layer's contents, so it is drawn through the layer's raster and costs
// nothing while it stays. User interaction is off by default. Main thread only.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const gfx::Rect& frame);
    explicit ImageView(std::optional<gfx::Image> image);

    [[nodiscard]] const std::optional<gfx::Image>& image() const { return image_; }
    void setImage(std::optional<gfx::Image> image);
    [[nodiscard]] const std::optional<gfx::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<gfx::Image> image);
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    [[nodiscard]] ImageRenderingMode renderingMode() const { return renderingMode_; }
    void setRenderingMode(ImageRenderingMode mode);

    // ---- frame animation
    void setAnimationImages(std::vector<gfx::Image> images);
    [[nodiscard]] const std::vector<gfx::Image>& animationImages() const { return animationImages_; }
    // Seconds for one pass over the frames; 0 means 1/30 s a frame.
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    [[nodiscard]] double animationDuration() const;
    // Passes to play; 0 plays until stopped.
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    [[nodiscard]] int animationRepeatCount() const { return animationRepeatCount_; }
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const;

    void setContentMode(ContentMode mode) override;
    void tintColorDidChange() override;
    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;

    static constexpr const char* kFrameAnimationKey = "contents";

private:
    void refresh();
    [[nodiscard]] std::optional<gfx::Image> displayed(const std::optional<gfx::Image>& image) const;

    std::optional<gfx::Image> image_;
    std::optional<gfx::Image> highlightedImage_;
    bool highlighted_ = false;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
    std::vector<gfx::Image> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    // The tinted copy of the template image, kept while image and tint stay.
    mutable std::optional<gfx::Image> tintedSource_;
    mutable std::optional<gfx::Image> tinted_;
    mutable gfx::Color tintedWith_;
};

}  // namespace ui
