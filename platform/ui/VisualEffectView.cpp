/*
 * Draws a blurred, tinted picture of whatever lies beneath a view and shows it behind the view's
 * content. Layout and a display link both lead to updateBackdrop(), which hashes the layers drawn
 * before this view into a stamp and renders again when the stamp differs or something animates.
 * Rendering walks from the root layer down to this one, paints what comes earlier at each level
 * into a canvas larger than the view, blurs it and crops the margin away. Code that changes
 * something the stamp doesn't cover has to clear hasStamp_, as setEffect() does.
 */
#include "platform/ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/LayerRenderer.h"

namespace ui {

namespace {

std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        seed ^= (value >> (8 * i)) & 0xFF;
        seed *= 1099511628211ull;
    }
    return seed;
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    // Copies the bits rather than converting the number, so any change of value, however small,
    // changes the stamp.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Sublayers of a layer in the order they are drawn: by zPosition, then as added.
std::vector<const Layer*> paintOrder(const Layer& layer) {
    std::vector<const Layer*> order;
    for (const auto& sublayer : layer.sublayers()) {
        order.push_back(sublayer.get());
    }
    // The sort must be stable: sublayers with equal zPosition keep the order they were added in,
    // and both the stamp and the rendering stop at a given sibling in this order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Layer* a, const Layer* b) { return a->zPosition() < b->zPosition(); });
    return order;
}

// A subtree's every layer, its versions and whether anything in it animates.
std::uint64_t stampOfSubtree(const Layer& layer, std::uint64_t seed, bool& animating) {
    // The address is mixed in beside the versions, so swapping one layer for another with equal
    // version numbers still changes the stamp. The animating flag is only raised here, so the
    // caller must start it at false.
    seed = mix(seed, reinterpret_cast<std::uintptr_t>(&layer));
    seed = mix(seed, layer.version());
    seed = mix(seed, layer.contentVersion());
    animating = animating || layer.hasAnimations();
    if (const auto& mask = layer.mask()) {
        seed = stampOfSubtree(*mask, seed, animating);
    }
    for (const auto& sublayer : layer.sublayers()) {
        seed = stampOfSubtree(*sublayer, seed, animating);
    }
    return seed;
}

// The layers from the root of the tree down to the layer, root first.
std::vector<const Layer*> chainTo(const Layer& layer) {
    std::vector<const Layer*> chain;
    for (const Layer* l = &layer; l; l = l->superlayer()) {
        chain.push_back(l);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

gfx::CornerRadii radiiOf(const Layer& layer) {
    // Clamping to the layer's size keeps an oversized corner radius from exceeding what the bounds
    // can hold.
    return gfx::CornerRadii::corners(layer.maskedCorners(), layer.cornerRadius())
        .clampedTo(layer.bounds().size);
}

// An ancestor's own look, drawn beneath its sublayers: background, contents and drawn content.
void drawOwnLook(gfx::Canvas& canvas, const Layer& layer) {
    const gfx::Rect bounds = layer.bounds();
    if (const auto& background = layer.backgroundColor(); background && background->alpha > 0) {
        if (layer.cornerRadius() > 0) {
            canvas.fillRoundedRect(bounds, radiiOf(layer), *background);
        } else {
            canvas.fillRect(bounds, *background);
        }
    }
    if (const auto& contents = layer.contents()) {
        canvas.drawImage(*contents, bounds, layer.contentsGravity());
    }
    if (layer.drawsContent()) {
        layer.drawInContext(canvas);
    }
}

}  // namespace

// ---- blur

double BlurEffect::radius() const {
    switch (style_) {
        case Style::extraLight:
        case Style::prominent:
            return 18;
        case Style::light:
        case Style::regular:
            return 16;
        case Style::dark:
            return 20;
    }
    return 16;
}

// The tint lies over the blur, so its alpha decides how much shows through: dark over a white
// backdrop gives about 0.11 * 0.73 + 0.27 = 0.35 grey.
gfx::Color BlurEffect::tint() const {
    switch (style_) {
        case Style::extraLight:
        case Style::prominent:
            return {0.97, 0.97, 0.97, 0.8};
        case Style::light:
        case Style::regular:
            return {1, 1, 1, 0.3};
        case Style::dark:
            return {0.11, 0.11, 0.11, 0.73};
    }
    return {1, 1, 1, 0.3};
}

std::optional<gfx::Image> boxBlurredImage(const gfx::Image& image, double radius, int passes) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    // The radius is given in the image's points and becomes whole pixels: 16 at scale 2 gives r =
    // 32 and a window of 65 pixels. A negative radius counts as 0.
    const int r = static_cast<int>(std::lround(std::max(0.0, radius) * image.scale()));
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    gfx::Image upright = image.normalized();
    if (r == 0 || passes <= 0) {
        return upright;
    }
    // Averaging premultiplied values weights each colour by its alpha, so transparent pixels don't
    // bleed their colour into their neighbours.
    foundation::Bytes pixels = upright.toRGBA(gfx::AlphaFormat::premultiplied);
    std::vector<std::uint8_t> scratch(pixels.size());
    const int window = 2 * r + 1;
    // One pass along a line of `count` pixels `stride` bytes apart: a running sum over the window,
    // the line's end pixels repeated past its ends.
    auto blurLine = [&](const std::uint8_t* in, std::uint8_t* out, int count, int stride) {
        for (int channel = 0; channel < 4; ++channel) {
            auto at = [&](int i) {
                return in[static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * stride + channel];
            };
            int sum = 0;
            for (int i = -r; i <= r; ++i) {
                sum += at(i);
            }
            for (int i = 0; i < count; ++i) {
                out[static_cast<std::size_t>(i) * stride + channel] =
                    static_cast<std::uint8_t>((sum + window / 2) / window);
                // Slides the window one pixel on, so the cost per pixel doesn't depend on the
                // radius. The pixel leaving is read from the input again, which is why in and out
                // must be different buffers.
                sum += at(i + r + 1) - at(i - r);
            }
        }
    };
    const int rowBytes = width * 4;
    // Rows go from pixels to scratch and columns back from scratch to pixels, so each pass ends
    // with its result in pixels, ready for the next pass or the return.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            blurLine(pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                     scratch.data() + static_cast<std::size_t>(y) * rowBytes, width, 4);
        }
        for (int x = 0; x < width; ++x) {
            blurLine(scratch.data() + static_cast<std::size_t>(x) * 4,
                     pixels.data() + static_cast<std::size_t>(x) * 4, height, rowBytes);
        }
    }
    return gfx::Image::fromRGBA(pixels, width, height, gfx::AlphaFormat::premultiplied, image.scale());
}

// ---- the view

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect, const gfx::Rect& frame)
    : View(frame), effect_(effect) {
    backdropView_ = make<View>();
    backdropView_->setUserInteractionEnabled(false);
    backdropView_->layer().setContentsGravity(gfx::ContentMode::scaleToFill);
    tintView_ = make<View>();
    tintView_->setUserInteractionEnabled(false);
    contentView_ = make<View>();
    // The order of adding puts the blur at the back, the tint over it and the content in front.
    View::addSubview(backdropView_);
    View::addSubview(tintView_);
    View::addSubview(contentView_);
    // Has to come after the subviews are made, because setEffect() dereferences the tint and
    // backdrop views.
    setEffect(effect);
}

VisualEffectView::~VisualEffectView() = default;

void VisualEffectView::setEffect(std::optional<BlurEffect> effect) {
    effect_ = effect;
    tintView_->setBackgroundColor(effect_ ? std::optional<gfx::Color>(effect_->tint()) : std::nullopt);
    backdropView_->setHidden(!effect_);
    // The stamp covers layers and position but not the effect, so without this a new radius over
    // an unchanged scene would keep the old blur.
    hasStamp_ = false;
    setNeedsLayout();
}

void VisualEffectView::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect area({0, 0}, bounds().size);
    for (const auto& view : {backdropView_, tintView_, contentView_}) {
        // Subviews placed by constraints are left alone, and a frame that already fits isn't set
        // again.
        if (view->translatesFrameIntoConstraints() && view->frame() != area) {
            view->setFrame(area);
        }
    }
    // Comes last so that the picture is made for the bounds just laid out.
    updateBackdrop();
}

void VisualEffectView::didMoveToWindow() {
    View::didMoveToWindow();
    if (!window()) {
        displayLink_.reset();
        return;
    }
    if (!displayLink_) {
        // The view owns the display link, so a strong capture in its callback would form a cycle
        // and keep the view alive.
        std::weak_ptr<View> weak = sharedView();
        displayLink_ = DisplayLink::create([weak](DisplayLink&) {
            if (auto self = std::static_pointer_cast<VisualEffectView>(weak.lock())) {
                self->updateBackdrop();
            }
        });
    }
    hasStamp_ = false;
    setNeedsLayout();
}

std::uint64_t VisualEffectView::stampOfWhatLiesBeneath(bool& animating) const {
    std::uint64_t seed = 1469598103934665603ull;
    const std::vector<const Layer*> chain = chainTo(layer());
    // Stops one short of the end: the last entry is this view's own layer, whose subtree is left
    // out because it is not part of what lies beneath. Siblings from the next chain layer onwards
    // are drawn above and are skipped too.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const Layer& level = *chain[i];
        seed = mix(seed, reinterpret_cast<std::uintptr_t>(&level));
        seed = mix(seed, level.version());
        seed = mix(seed, level.contentVersion());
        animating = animating || level.hasAnimations();
        for (const Layer* sublayer : paintOrder(level)) {
            if (sublayer == chain[i + 1]) {
                break;
            }
            seed = stampOfSubtree(*sublayer, seed, animating);
        }
    }
    // Where the view is, and how big.
    const gfx::Rect place = layer().convertRectTo(layer().bounds(), nullptr);
    for (double value : {place.x(), place.y(), place.width(), place.height()}) {
        seed = mix(seed, bitsOf(value));
    }
    animating = animating || layer().hasAnimations();
    return seed;
}

void VisualEffectView::updateBackdrop() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!effect_ || !window() || bounds().size.isEmpty()) {
        return;
    }
    bool animating = false;
    const std::uint64_t stamp = stampOfWhatLiesBeneath(animating);
    // During an animation the layers can look different from frame to frame while their versions
    // stay the same, so an equal stamp isn't enough to skip the work.
    if (hasStamp_ && stamp == stamp_ && !animating) {
        return;
    }
    stamp_ = stamp;
    hasStamp_ = true;
    renderBackdrop();
}

void VisualEffectView::renderBackdrop() {
    // Relies on updateBackdrop() having checked that there is an effect and a size that isn't
    // empty.
    const double radius = effect_->radius();
    // The picture reaches a blur radius beyond the view on every side, so its edges blur with
    // what lies beside them.
    const gfx::Rect area = bounds();
    // For a 100 by 50 view at origin 0 and radius 16 this is (-16, -16, 132, 82); the crop at the
    // end takes (16, 16, 100, 50) back out.
    const gfx::Rect extended(area.x() - radius, area.y() - radius, area.width() + 2 * radius,
                             area.height() + 2 * radius);
    gfx::Canvas canvas = gfx::Canvas::create(extended.size, kBackdropScale);
    internal::LayerRenderer::Options options;
    options.scale = kBackdropScale;
    options.useCache = false;
    internal::LayerRenderer renderer(options);

    const std::vector<const Layer*> chain = chainTo(layer());
    // The canvas shows the view's extended bounds; step from the root down, drawing what comes
    // before the next layer of the chain at each level.
    const gfx::AffineTransform rootToView =
        layer().transformToAncestor(chain.front()).inverted().value_or(gfx::AffineTransform());
    canvas.save();
    canvas.translate(-extended.x(), -extended.y());
    canvas.concat(rootToView);
    // Counts the open saves, since the loop may break early. A chain of three layers reaches 3:
    // one from above and one for each of the two ancestors.
    int saved = 1;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        std::shared_ptr<const Layer> level = chain[i]->presentationOrSelf();
        if (level->isHidden()) {
            // A hidden ancestor hides its whole subtree, so nothing deeper is drawn; what outer
            // levels have painted stays.
            break;
        }
        canvas.save();
        ++saved;
        // Saves stay open while descending, so opacities multiply: two nested ancestors at 0.5
        // draw the inner one's content at 0.25.
        canvas.setAlpha(canvas.alpha() * level->opacity());
        drawOwnLook(canvas, *level);
        if (level->masksToBounds()) {
            // Set after the level's own look, so the clip applies to its sublayers and to all
            // deeper levels.
            canvas.clipToRoundedRect(level->bounds(), radiiOf(*level));
        }
        // Takes the sublayers of the chain's layer rather than of its presentation, because the
        // stop test compares pointers with the next chain entry.
        for (const Layer* sublayer : paintOrder(*chain[i])) {
            if (sublayer == chain[i + 1]) {
                break;
            }
            renderer.draw(canvas, *sublayer);
        }
        // Moves the canvas into the next layer's coordinates, which the next round expects when it
        // draws that layer's bounds.
        canvas.concat(chain[i + 1]->presentationOrSelf()->transformToSuperlayer());
    }
    for (; saved > 0; --saved) {
        canvas.restore();
    }
    ++renders_;
    std::optional<gfx::Image> picture = canvas.takeImage();
    std::optional<gfx::Image> blurred = picture ? boxBlurredImage(*picture, radius) : std::nullopt;
    // Without a picture or a blur result the backdrop is emptied, so no outdated image stays on
    // screen.
    backdrop_ =
        blurred ? blurred->cropped(gfx::Rect(radius, radius, area.width(), area.height())) : std::nullopt;
    backdropView_->layer().setContents(backdrop_);
}

}  // namespace ui
