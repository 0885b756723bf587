/*
 * Turns the view's image state into layer contents, and a list of images into a keyframe animation
 * on that layer. Setters for the images, highlight and rendering mode store their value and call
 * refresh(), which picks the image to show and passes it through displayed() for tinting.
 * Animation frames take the same path through displayed(). Sizes come from the normal image, even
 * while the highlighted one is shown.
 */
#include "platform/ui/ImageView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Animation.h"

namespace ui {

ImageView::ImageView() : ImageView(gfx::Rect()) {}

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    layer().setContentsGravity(contentMode());
}

ImageView::ImageView(std::optional<gfx::Image> image) : ImageView(gfx::Rect()) {
    if (image) {
        setFrame(gfx::Rect({0, 0}, image->size()));
    }
    setImage(std::move(image));
}

std::optional<gfx::Image> ImageView::displayed(const std::optional<gfx::Image>& image) const {
    if (!image || renderingMode_ != ImageRenderingMode::alwaysTemplate) {
        return image;
    }
    const gfx::Color tint = tintColor();
    // One tinted copy is kept. It is made again when the bitmap or the tint differs, so toggling
    // the highlight between two template images tints afresh each time.
    if (!tinted_ || !tintedSource_ || !tintedSource_->sharesBitmapWith(*image) || !(tintedWith_ == tint)) {
        tintedSource_ = image;
        // The cap insets are applied again so that the tinted copy stretches like its source.
        tinted_ = image->tinted(tint).resizable(image->capInsets());
        tintedWith_ = tint;
    }
    return tinted_;
}

void ImageView::refresh() {
    // Without a highlighted image, a highlighted view goes on showing the normal one.
    const auto& shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    layer().setContents(displayed(shown));
}

void ImageView::setImage(std::optional<gfx::Image> image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Worked out before the move below, while the old image is still there to compare. Replacing a
    // 20x20 image with another 20x20 one leaves the intrinsic size valid; going from none to some,
    // or back, does not.
    const bool sizeChanges = !image_ != !image || (image && image_ && image->size() != image_->size());
    image_ = std::move(image);
    refresh();
    if (sizeChanges) {
        invalidateIntrinsicContentSize();
    }
}

void ImageView::setHighlightedImage(std::optional<gfx::Image> image) {
    highlightedImage_ = std::move(image);
    refresh();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    refresh();
}

void ImageView::setRenderingMode(ImageRenderingMode mode) {
    renderingMode_ = mode;
    refresh();
}

void ImageView::tintColorDidChange() {
    if (renderingMode_ == ImageRenderingMode::alwaysTemplate) {
        refresh();
    }
}

void ImageView::setContentMode(ContentMode mode) {
    View::setContentMode(mode);
    layer().setContentsGravity(mode);
}

gfx::Size ImageView::sizeThatFits(const gfx::Size&) const {
    return image_ ? image_->size() : gfx::Size{};
}

layout::IntrinsicSize ImageView::intrinsicContentSize() const {
    if (!image_) {
        return {};
    }
    return {image_->size().width, image_->size().height};
}

void ImageView::setAnimationImages(std::vector<gfx::Image> images) {
    // Read before stopAnimating(), which removes the animation that isAnimating() looks for. A
    // running animation holds its own list of frames, so new images need a restart; an empty list
    // leaves the view stopped.
    const bool wasAnimating = isAnimating();
    stopAnimating();
    animationImages_ = std::move(images);
    if (wasAnimating) {
        startAnimating();
    }
}

double ImageView::animationDuration() const {
    if (animationDuration_ > 0) {
        return animationDuration_;
    }
    // With no positive duration set, 12 images take 12 / 30 = 0.4 seconds a pass.
    return static_cast<double>(animationImages_.size()) / 30.0;
}

void ImageView::startAnimating() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (animationImages_.empty()) {
        return;
    }
    auto frames = KeyframeAnimation::make(kFrameAnimationKey);
    std::vector<AnimationValue> values;
    for (const auto& image : animationImages_) {
        values.emplace_back(*displayed(image));
    }
    frames->setValues(std::move(values));
    // Discrete mode switches from frame to frame without blending between them.
    frames->setCalculationMode(KeyframeAnimation::CalculationMode::discrete);
    frames->setDuration(animationDuration());
    frames->setRepeatCount(animationRepeatCount_ > 0 ? animationRepeatCount_ : Animation::kForever);
    layer().addAnimation(frames, kFrameAnimationKey);
}

void ImageView::stopAnimating() {
    layer().removeAnimation(kFrameAnimationKey);
}

bool ImageView::isAnimating() const {
    // The layer is the only record of whether frames are playing; the view keeps no flag of its
    // own.
    return layer().animationForKey(kFrameAnimationKey) != nullptr;
}

}  // namespace ui
