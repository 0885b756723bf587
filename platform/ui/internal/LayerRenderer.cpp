/*
 * Draws layer trees through Cairo and keeps rasters on the layers, so that unchanged content is
 * copied instead of painted again. Compositor::renderFrame first walks the tree, compares each
 * visited layer with the state stored on it one frame earlier and collects damaged pixel
 * rectangles; it then merges these and has LayerRenderer repaint inside each. The renderer chooses
 * between direct drawing, a transparency group and one raster for a whole subtree. The walk has to
 * come before the drawing of the same frame, because culling relies on the rectangles it stores.
 */
#include "platform/ui/internal/LayerRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/foundation/DeviceInfo.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"

namespace ui::internal {

namespace {

constexpr double kEpsilon = 1e-9;

// Zero means not set: defaultScale then asks the device, and falls back to 1 if that gives nothing
// above zero. Each compositor frame stores its own scale here.
std::atomic<double> gDefaultScale{0};
// Starts at 1 because culled() reads a compositor id of 0 as drawing without a compositor.
std::atomic<std::uint64_t> gNextCompositorId{1};

// Looks at the linear part only. A shift by a fraction of a pixel still counts as a translation;
// alignedPlacement bakes that fraction into the raster.
bool isTranslation(const gfx::AffineTransform& t) {
    return std::fabs(t.a - 1) < kEpsilon && std::fabs(t.d - 1) < kEpsilon && std::fabs(t.b) < kEpsilon &&
           std::fabs(t.c) < kEpsilon;
}

gfx::CornerRadii radiiOf(const Layer& p) {
    return gfx::CornerRadii::corners(p.maskedCorners(), std::max(0.0, p.cornerRadius()));
}

// Key paths whose animation moves or fades a layer without changing the pixels of its raster.
bool isCompositingKeyPath(std::string_view k) {
    static constexpr std::string_view kPaths[] = {
        "opacity",    "position",      "transform",    "zPosition",    "anchorPoint",
        "hidden",     "shadowOpacity", "shadowOffset", "shadowRadius", "shadowColor",
        "shadowPath", "borderWidth",   "borderColor"};
    for (std::string_view p : kPaths) {
        // Matches a whole path or one continued by a dot: "transform.scale" matches "transform",
        // while "transformation" does not. A path outside the list, such as "cornerRadius", counts
        // as changing the raster's pixels.
        if (k == p || (k.size() > p.size() && k.substr(0, p.size()) == p && k[p.size()] == '.')) {
            return true;
        }
    }
    return false;
}

// A group counts as soon as one child does, however deeply nested. An animation of another kind
// than these three counts as leaving the raster alone.
bool animatesContent(const Animation& a) {
    if (const auto* basic = dynamic_cast<const BasicAnimation*>(&a)) {
        return !isCompositingKeyPath(basic->keyPath());
    }
    if (const auto* frames = dynamic_cast<const KeyframeAnimation*>(&a)) {
        return !isCompositingKeyPath(frames->keyPath());
    }
    if (const auto* group = dynamic_cast<const AnimationGroup*>(&a)) {
        return std::any_of(group->animations().begin(), group->animations().end(),
                           [](const auto& child) { return animatesContent(*child); });
    }
    return false;
}

// Depends on order: the running hash is shifted into itself, so the same values mixed in another
// order give another stamp. Callers cast bools and enums to the integer type, as a call with them
// would otherwise be ambiguous between the two overloads.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}
// Hashes the bits, not the value: 0.0 and -0.0 compare equal but stamp differently, which costs no
// more than a needless redraw.
std::uint64_t mix(std::uint64_t h, double v) {
    return mix(h, std::bit_cast<std::uint64_t>(v));
}

bool near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

gfx::Shadow shadowOf(const Layer& p) {
    return gfx::Shadow{p.shadowOffset(), p.shadowRadius(), p.shadowColor(), p.shadowOpacity()};
}

using Raster = LayerRenderState::Raster;

// Where a raster lands in device pixels: the whole-pixel device origin of the layer's space, the
// fraction of a pixel baked into the raster, and the raster's first pixel relative to that origin.
struct Placement {
    double ix = 0;
    double iy = 0;
    double fx = 0;
    double fy = 0;
    int ox = 0;
    int oy = 0;

    // The offset counts from the whole-pixel origin, so a layer that moves by whole pixels changes
    // ix alone. isPlacedAt does not compare ix, so the raster is reused at the new place. With ix
    // 10 and ox -3 it lands at 7.
    [[nodiscard]] int x() const { return static_cast<int>(ix) + ox; }
    [[nodiscard]] int y() const { return static_cast<int>(iy) + oy; }
};

// A raster of the device pixels rect covers, for a space that toDevice maps.
Placement devicePlacement(const gfx::AffineTransform& toDevice, const PixelRect& rect) {
    // For tx 12.25 and a rect starting at 9 this gives ix 12, fx 0.25 and ox -3, so x() leads back
    // to 9.
    Placement at;
    at.ix = std::floor(toDevice.tx);
    at.iy = std::floor(toDevice.ty);
    at.fx = toDevice.tx - at.ix;
    at.fy = toDevice.ty - at.iy;
    at.ox = rect.x0 - static_cast<int>(at.ix);
    at.oy = rect.y0 - static_cast<int>(at.iy);
    return at;
}

// A raster of extent in a space that ctm only translates, drawn at scale s with the translation's
// fraction of a pixel baked in; ex and ey end it. A slack above zero keeps an edge that misses a
// pixel boundary only by rounding from taking in one more pixel.
struct AlignedPlacement : Placement {
    int ex = 0;
    int ey = 0;
};

AlignedPlacement alignedPlacement(const gfx::AffineTransform& ctm,
                                  double s,
                                  const gfx::Rect& extent,
                                  double slack) {
    // At scale 2, a ctm.tx of 10.2 and an extent from 0 to 5 give dx 20.4: ix is 20, fx 0.4, ox 0
    // and ex ceil(10.4) = 11, a raster 11 pixels wide at pixel 20. floor keeps the fraction in [0,
    // 1) for negative shifts too: -0.5 becomes ix -1 and fx 0.5.
    AlignedPlacement at;
    const double dx = ctm.tx * s;
    const double dy = ctm.ty * s;
    at.ix = std::floor(dx);
    at.iy = std::floor(dy);
    at.fx = dx - at.ix;
    at.fy = dy - at.iy;
    at.ox = static_cast<int>(std::floor(extent.minX() * s + at.fx + slack));
    at.oy = static_cast<int>(std::floor(extent.minY() * s + at.fy + slack));
    at.ex = static_cast<int>(std::ceil(extent.maxX() * s + at.fx - slack));
    at.ey = static_cast<int>(std::ceil(extent.maxY() * s + at.fy - slack));
    return at;
}

// Whether a kept raster was drawn at this scale and placement.
bool isPlacedAt(const Raster& r, double scale, const Placement& at) {
    return r.image && r.scale == scale && near(r.fracX, at.fx) && near(r.fracY, at.fy) &&
           r.offsetX == at.ox && r.offsetY == at.oy;
}

bool hasPixelSize(const Raster& r, int width, int height) {
    return r.image && r.image->pixelWidth() == width && r.image->pixelHeight() == height;
}

// Whether a raster in device pixels was drawn through this transform's linear part.
bool hasLinearPart(const Raster& r, const gfx::AffineTransform& toDevice) {
    return near(r.a, toDevice.a) && near(r.b, toDevice.b) && near(r.c, toDevice.c) && near(r.d, toDevice.d);
}

// The image may be empty when no raster could be made. isPlacedAt then fails, so the next draw
// tries again.
void keep(Raster& r, std::optional<gfx::Image> image, double scale, const Placement& at) {
    r.image = std::move(image);
    r.scale = scale;
    r.fracX = at.fx;
    r.fracY = at.fy;
    r.offsetX = at.ox;
    r.offsetY = at.oy;
}

void keepLinearPart(Raster& r, const gfx::AffineTransform& toDevice) {
    r.a = toDevice.a;
    r.b = toDevice.b;
    r.c = toDevice.c;
    r.d = toDevice.d;
}

std::vector<const Layer*> drawingOrder(const Layer& model, LayerRenderer& renderer) {
    std::vector<const Layer*> order;
    order.reserve(model.sublayers().size());
    bool anyZ = false;
    for (const auto& sub : model.sublayers()) {
        order.push_back(sub.get());
        anyZ = anyZ || sub->zPosition() != 0 || sub->hasAnimations();
    }
    // Sorted only when a sublayer has a z position or might be animating one. The sort is stable,
    // so equal z keeps the sublayer order, and presented() returns the same copy throughout, so
    // the keys cannot change while sorting.
    if (anyZ) {
        std::stable_sort(order.begin(), order.end(), [&](const Layer* a, const Layer* b) {
            return renderer.presented(*a).zPosition() < renderer.presented(*b).zPosition();
        });
    }
    return order;
}

}  // namespace

// ---- pixel rectangles

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty rectangle adds nothing. Without this, uniting with the default {0, 0, 0, 0} would
    // stretch the result to the top left corner.
    if (isEmpty()) {
        return o;
    }
    if (o.isEmpty()) {
        return *this;
    }
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.isEmpty()) {
        return {};
    }
    return r;
}

PixelRect PixelRect::covering(const gfx::Rect& rect, const gfx::AffineTransform& toDevice) {
    // A line, with one side of zero, still covers pixels; a rectangle with both sides zero does
    // not.
    if (rect.isNull() || !(rect.width() > 0 || rect.height() > 0)) {
        return {};
    }
    const gfx::Rect box = toDevice.apply(rect.standardized());
    if (!std::isfinite(box.minX()) || !std::isfinite(box.minY()) || !std::isfinite(box.maxX()) ||
        !std::isfinite(box.maxY())) {
        return {};
    }
    // Clamped before the cast, because converting a double outside int's range is undefined
    // behaviour.
    const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    // One pixel is added on each side for soft edges: a box from 2.3 to 5.5 covers pixels 1 to 7.
    return {clampInt(std::floor(box.minX()) - 1), clampInt(std::floor(box.minY()) - 1),
            clampInt(std::ceil(box.maxX()) + 1), clampInt(std::ceil(box.maxY()) + 1)};
}

// ---- extents

LayerRenderState& LayerRenderer::stateOf(const Layer& layer) {
    // Made on first use and kept with the layer, so it lasts from frame to frame. A layer has one
    // state, whoever draws it; the compositor id inside tells whose frame it describes.
    auto& holder = layer.renderState_.value;
    if (!holder) {
        holder = std::make_shared<LayerRenderState>();
    }
    return *holder;
}

// In the layer's own space. Contents placed by their gravity can reach past the bounds and count
// in full, unless the layer masks to its bounds.
gfx::Rect LayerRenderer::ownExtent(const Layer& p) {
    gfx::Rect e = p.contentExtent();
    if (p.contents()) {
        e = e.unionWith(gfx::contentModeRect(p.contentsGravity(), p.contents()->size(), p.bounds()));
    }
    if (p.masksToBounds() && !e.isNull()) {
        e = e.intersection(p.bounds());
    }
    return e;
}

gfx::Rect LayerRenderer::shadowExtent(const Layer& p, const gfx::Rect& casting) {
    if (casting.isNull()) {
        return casting;
    }
    // The blur is taken to reach twice its radius, plus one. A radius of 4 and an offset of (0, 3)
    // under a casting rect from 0 to 10 give y from 3 - 9 = -6 to 13 + 9 = 22.
    const double grow = 2 * std::max(0.0, p.shadowRadius()) + 1;
    return casting.offsetBy(p.shadowOffset().width, p.shadowOffset().height).insetBy(-grow, -grow);
}

bool LayerRenderer::drawsAsOneRaster(const Layer& p) {
    // A shadow without a path takes its shape from the drawn subtree, which therefore has to exist
    // as one picture first. With a path the shadow can be drawn alone.
    return p.shouldRasterize() || (p.hasShadow() && !p.shadowPath());
}

gfx::Rect LayerRenderer::subtreeExtent(const Layer& layer) {
    if (layer.isHidden()) {
        return gfx::Rect::null();
    }
    gfx::Rect e = ownExtent(layer);
    for (const auto& sub : layer.sublayers()) {
        const gfx::Rect child = subtreeExtent(*sub);
        if (!child.isNull()) {
            e = e.unionWith(sub->transformToSuperlayer().apply(child));
        }
    }
    if (layer.masksToBounds() && !e.isNull()) {
        e = e.intersection(layer.bounds());
    }
    // Added after the masking: the bounds clip the body, not the shadow around it.
    if (layer.hasShadow()) {
        e = e.unionWith(shadowExtent(layer, layer.shadowPath() ? layer.shadowPath()->bounds() : e));
    }
    return e;
}

double LayerRenderer::defaultScale() {
    const double s = gDefaultScale.load();
    if (s > 0) {
        return s;
    }
    const double screen = foundation::DeviceInfo::current().screenScale();
    return screen > 0 ? screen : 1;
}

void LayerRenderer::setDefaultScale(double scale) {
    gDefaultScale.store(scale);
}

std::optional<gfx::Image> LayerRenderer::renderToImage(const Layer& layer,
                                                       double scale,
                                                       std::optional<gfx::Rect> area,
                                                       bool clipToBounds) {
    const gfx::Rect target = area ? area->standardized() : layer.bounds();
    if (target.isEmpty()) {
        return std::nullopt;
    }
    gfx::Canvas canvas = gfx::Canvas::create(target.size, scale);
    // Moves the target's origin to the canvas's first pixel, so an area that starts at (20, 30)
    // fills the image from its corner.
    canvas.translate(-target.x(), -target.y());
    Options options;
    options.scale = scale;
    // Rasters kept on the layers belong to the window's scale and placement. Without the cache
    // this picture neither reads nor replaces them.
    options.useCache = false;
    LayerRenderer renderer(options);
    renderer.drawInOwnSpace(canvas, layer, clipToBounds);
    return canvas.takeImage();
}

// ---- drawing

const Layer& LayerRenderer::presented(const Layer& layer) {
    if (!layer.hasAnimations()) {
        return layer;
    }
    // One copy per layer for the renderer's life: the walk and the repainting of each damaged
    // rectangle then see the same moment of an animation. The map is keyed by address, so the tree
    // must not change while the renderer is in use.
    auto it = presented_.find(&layer);
    if (it == presented_.end()) {
        it = presented_.emplace(&layer, layer.presentation()).first;
    }
    return *it->second;
}

bool LayerRenderer::culled(const Layer& model) const {
    // Nothing is culled inside a raster, since it is kept for later frames with other damage.
    if (insideRaster_ > 0 || !options_.cull || options_.compositor == 0) {
        return false;
    }
    const auto& holder = model.renderState_.value;
    // The stored rectangle counts only if this compositor's walk wrote it in this frame. The walk
    // does not descend into masks, so a layer reached only through a mask fails this test and is
    // drawn.
    if (!holder || holder->compositor != options_.compositor || holder->frame != options_.frame) {
        return false;
    }
    return !holder->subtreeRect.intersects(*options_.cull);
}

void LayerRenderer::draw(gfx::Canvas& canvas, const Layer& model, double alpha) {
    const Layer& p = presented(model);
    // Written as !(x > 0) so that a NaN opacity is skipped as well.
    if (p.isHidden() || !(p.opacity() > 0) || !(alpha > 0)) {
        return;
    }
    if (culled(model)) {
        return;
    }
    const double opacity = std::min(1.0, p.opacity());
    if (drawsAsOneRaster(p)) {
        gfx::Canvas::SavedState saved(canvas);
        canvas.concat(p.transformToSuperlayer());
        drawAsOneRaster(canvas, model, p, alpha * opacity);
        return;
    }
    gfx::Canvas::SavedState saved(canvas);
    canvas.concat(p.transformToSuperlayer());
    if (p.hasShadow() && p.shadowPath()) {
        drawPathShadow(canvas, model, p, alpha * opacity);
    }
    // A translucent layer with sublayers or a border is flattened before it fades. Drawn piece by
    // piece at 0.5, a blue child over its red parent would let 0.5 × 0.5 = 25% red through; the
    // group shows only blue there, at half strength. Without such overlap the alpha can go
    // straight into the drawing.
    const bool needsGroup =
        model.mask() || p.transition_ ||
        (opacity < 1 && (!model.sublayers().empty() || (p.borderWidth() > 0 && p.borderColor().alpha > 0)));
    if (!needsGroup) {
        drawBody(canvas, model, p, alpha * opacity, true);
        return;
    }
    drawBodyInGroup(canvas, model, p, alpha * opacity, true);
}

// Leaves out the layer's own transform, so the canvas must already map its bounds space; its
// opacity still applies.
void LayerRenderer::drawInOwnSpace(gfx::Canvas& canvas, const Layer& model, bool clipToBounds) {
    const Layer& p = presented(model);
    if (p.isHidden() || !(p.opacity() > 0)) {
        return;
    }
    const double opacity = std::min(1.0, p.opacity());
    gfx::Canvas::SavedState saved(canvas);
    if (p.hasShadow()) {
        // Drawn through the one-raster path so the shadow matches what the window shows.
        if (p.shadowPath() && !p.shouldRasterize()) {
            drawPathShadow(canvas, model, p, opacity);
        } else {
            drawAsOneRaster(canvas, model, p, opacity);
            return;
        }
    }
    drawBodyInGroup(canvas, model, p, opacity, clipToBounds);
}

// The body is drawn at full alpha inside the group, and alpha is applied once when the group is
// painted. Applying it in both places would fade the layer twice.
void LayerRenderer::drawBodyInGroup(gfx::Canvas& canvas,
                                    const Layer& model,
                                    const Layer& p,
                                    double alpha,
                                    bool clip,
                                    const std::optional<gfx::Shadow>& shadow) {
    canvas.pushGroup();
    drawBody(canvas, model, p, 1, clip);
    if (model.mask()) {
        // A masked body is painted without the group's shadow.
        canvas.pushGroup();
        draw(canvas, *model.mask(), 1);
        canvas.popMaskAndPaintGroup(alpha);
    } else {
        canvas.popGroupAndPaint(alpha, shadow);
    }
}

void LayerRenderer::drawSublayers(gfx::Canvas& canvas,
                                  const Layer& model,
                                  const Layer& p,
                                  double alpha,
                                  bool clip) {
    if (model.sublayers().empty()) {
        return;
    }
    // The clip is for the sublayers alone: paintContent clips the layer's own content by itself,
    // and drawBody strokes the border after the clip is gone.
    const bool clipping = clip && p.masksToBounds();
    if (clipping) {
        canvas.save();
        canvas.clipToRoundedRect(p.bounds(), radiiOf(p));
    }
    for (const Layer* child : drawingOrder(model, *this)) {
        draw(canvas, *child, alpha);
    }
    if (clipping) {
        canvas.restore();
    }
}

void LayerRenderer::drawBody(gfx::Canvas& canvas,
                             const Layer& model,
                             const Layer& p,
                             double alpha,
                             bool clip) {
    if (p.transition_ && p.transition_->snapshot) {
        drawTransition(canvas, model, p, alpha, clip);
        return;
    }
    drawOwnContent(canvas, model, p, alpha);
    drawSublayers(canvas, model, p, alpha, clip);
    // The border comes last and so lies over the sublayers. A stroke is centred on its path, so
    // the path is inset by half the width to keep the border within the bounds: width 4 on bounds
    // 0 to 100 strokes along 2 and 98. The radii shrink by the same half, 10 to 8, which leaves
    // the outer curve at 10.
    const double bw = p.borderWidth();
    if (bw > 0 && p.borderColor().alpha > 0 && !p.bounds().isEmpty()) {
        gfx::StrokeStyle style;
        style.lineWidth = bw;
        gfx::CornerRadii radii = radiiOf(p);
        radii.topLeft = std::max(0.0, radii.topLeft - bw / 2);
        radii.topRight = std::max(0.0, radii.topRight - bw / 2);
        radii.bottomLeft = std::max(0.0, radii.bottomLeft - bw / 2);
        radii.bottomRight = std::max(0.0, radii.bottomRight - bw / 2);
        canvas.setAlpha(alpha);
        canvas.strokeRoundedRect(p.bounds().insetBy(bw / 2, bw / 2), radii, p.borderColor(), style);
        canvas.setAlpha(1);
    }
}

void LayerRenderer::drawTransition(gfx::Canvas& canvas,
                                   const Layer& model,
                                   const Layer& p,
                                   double alpha,
                                   bool clip) {
    const auto& t = *p.transition_;
    const double progress = std::clamp(t.progress, 0.0, 1.0);
    const auto type = static_cast<Transition::Type>(t.type);
    const auto subtype = static_cast<Transition::Subtype>(t.subtype);
    // Where the new content starts relative to its final place. For a push from the right on a
    // layer 300 wide, progress 0.25 puts the old picture at -75 and the new content at 300 × 0.75
    // = 225, edge to edge.
    gfx::Point dir;
    switch (subtype) {
        case Transition::Subtype::fromRight:
            dir = {p.bounds().width(), 0};
            break;
        case Transition::Subtype::fromLeft:
            dir = {-p.bounds().width(), 0};
            break;
        case Transition::Subtype::fromTop:
            dir = {0, -p.bounds().height()};
            break;
        case Transition::Subtype::fromBottom:
            dir = {0, p.bounds().height()};
            break;
    }
    // Goes to the content and sublayers directly, because drawBody would lead back to
    // drawTransition. The group lets the blend mode and alpha act on the finished picture rather
    // than on each piece of it.
    const auto drawNew = [&](gfx::Point offset, double a, gfx::BlendMode blend) {
        gfx::Canvas::SavedState saved(canvas);
        canvas.translate(offset.x, offset.y);
        canvas.setBlendMode(blend);
        canvas.pushGroup();
        // The layer as it is now, without the transition.
        drawOwnContent(canvas, model, p, 1);
        drawSublayers(canvas, model, p, 1, clip);
        canvas.popGroupAndPaint(a);
    };
    const auto drawOld = [&](gfx::Point offset, double a) {
        canvas.drawImage(*t.snapshot, t.snapshotRect.offsetBy(offset.x, offset.y), a);
    };
    switch (type) {
        case Transition::Type::fade:
            // A true cross-dissolve: old × (1 − p) + new × p, added inside the layer's group.
            drawOld({}, alpha * (1 - progress));
            drawNew({}, alpha * progress, gfx::BlendMode::plusLighter);
            break;
        case Transition::Type::push:
            drawOld(dir * -progress, alpha);
            drawNew(dir * (1 - progress), alpha, gfx::BlendMode::normal);
            break;
        case Transition::Type::moveIn:
            drawOld({}, alpha);
            drawNew(dir * (1 - progress), alpha, gfx::BlendMode::normal);
            break;
        // The reverse stacking of moveIn: the new content lies still underneath while the old
        // picture slides off it.
        case Transition::Type::reveal:
            drawNew({}, alpha, gfx::BlendMode::normal);
            drawOld(dir * -progress, alpha);
            break;
        case Transition::Type::oglFlip: {
            // A turn by progress × 180 degrees seen without perspective: the width follows the
            // cosine, and the side the turn starts from leans a little toward the viewer.
            const double c = std::cos(progress * M_PI);
            // Kept above zero, because a scale of 0 at the halfway point has no inverse and Cairo
            // treats such a matrix as an error.
            const double width = std::max(std::abs(c), 1e-3);
            // At progress 0.25 from the right, cos 45° gives a width of 0.707 and the lean is
            // -0.15 × 0.707 = -0.106, so the height becomes 1 - 0.021 = 0.979. Past the halfway
            // point the cosine turns negative and the new content is shown; the width uses its
            // absolute value, so it is not mirrored.
            const double lean = (subtype == Transition::Subtype::fromLeft ? 1 : -1) * 0.15 *
                                std::sin(progress * M_PI) * (c >= 0 ? 1 : -1);
            const gfx::Point centre{p.bounds().midX(), p.bounds().midY()};
            gfx::Canvas::SavedState saved(canvas);
            canvas.translate(centre.x, centre.y);
            canvas.scaleBy(width, 1 + lean * 0.2);
            canvas.translate(-centre.x, -centre.y);
            if (c >= 0) {
                drawOld({}, alpha);
            } else {
                drawNew({}, alpha, gfx::BlendMode::normal);
            }
            break;
        }
    }
}

void LayerRenderer::blitDevice(gfx::Canvas& canvas, const gfx::Image& image, int x, int y, double alpha) {
    cairo_t* cr = canvas.cairoContext();
    cairo_surface_t* surface = image.cairoSurface();
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const double s = options_.scale;
    cairo_save(cr);
    // Drops the canvas's transform, since x and y are already device pixels; the clip set earlier
    // still holds. One unit then stands for s pixels, hence the divisions by s.
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t m;
    // A pattern matrix maps from the canvas to the image: with s 2 and x 20, position 10 gives
    // image pixel 0. Image pixels thus fall exactly on device pixels, and the nearest filter
    // copies them unchanged.
    cairo_matrix_init(&m, s, 0, 0, s, -x, -y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, x / s, y / s, w / s, h / s);
    cairo_clip(cr);
    if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

namespace {

// The clip is never undone, so c has to be a canvas made for this raster alone. Background,
// contents and custom drawing are painted in that order, each over the last.
void paintContent(gfx::Canvas& c, const Layer& p) {
    if (p.masksToBounds()) {
        c.clipToRoundedRect(p.bounds(), radiiOf(p));
    }
    if (p.backgroundColor() && p.backgroundColor()->alpha > 0) {
        c.fillRoundedRect(p.bounds(), radiiOf(p), *p.backgroundColor());
    }
    if (p.contents()) {
        const gfx::Rect r = gfx::contentModeRect(p.contentsGravity(), p.contents()->size(), p.bounds());
        c.drawImage(*p.contents(), r);
    }
    p.drawInContext(c);
}

}  // namespace

void LayerRenderer::drawOwnContent(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha) {
    const bool background = p.backgroundColor() && p.backgroundColor()->alpha > 0;
    const bool rastered = p.contents().has_value() || p.drawsContent();
    // A plain background is filled directly, as keeping a raster of it would gain nothing.
    if (!rastered) {
        if (background && !p.bounds().isEmpty()) {
            canvas.setAlpha(alpha);
            const gfx::CornerRadii radii = radiiOf(p);
            if (radii.isZero()) {
                canvas.fillRect(p.bounds(), *p.backgroundColor());
            } else {
                canvas.fillRoundedRect(p.bounds(), radii, *p.backgroundColor());
            }
            canvas.setAlpha(1);
        }
        return;
    }
    const gfx::Rect extent = ownExtent(p);
    if (extent.isEmpty()) {
        return;
    }
    // contentVersion describes the model, not the values an animation shows in between, so a layer
    // whose pixels are being animated must not keep or reuse a raster. It draws into a scratch one
    // instead. An opacity or position animation still uses the cache.
    const bool cacheable =
        options_.useCache &&
        !(model.hasAnimations() &&
          std::any_of(model.tree_.value.animations.begin(), model.tree_.value.animations.end(),
                      [](const auto& e) { return animatesContent(*e.animation); }));
    const std::uint64_t version = model.contentVersion();
    Raster scratch;
    Raster& r = cacheable ? stateOf(model).content : scratch;
    const double s = options_.scale;
    const gfx::AffineTransform ctm = canvas.transform();
    if (isTranslation(ctm)) {
        const AlignedPlacement at = alignedPlacement(ctm, s, extent, kEpsilon);
        if (at.ex <= at.ox || at.ey <= at.oy) {
            return;
        }
        const bool valid = r.aligned && r.version == version && isPlacedAt(r, s, at) &&
                           hasPixelSize(r, at.ex - at.ox, at.ey - at.oy);
        if (!valid) {
            gfx::Canvas rc = gfx::Canvas::create({(at.ex - at.ox) / s, (at.ey - at.oy) / s}, s);
            // Puts the layer's origin at (fx - ox) pixels within the raster: with fx 0.4 and ox -3
            // it lies 3.4 pixels in, leaving room for what reaches left of it.
            rc.translate((at.fx - at.ox) / s, (at.fy - at.oy) / s);
            paintContent(rc, p);
            keep(r, rc.takeImage(), s, at);
            r.aligned = true;
            r.version = version;
        }
        if (r.image) {
            blitDevice(canvas, *r.image, at.x(), at.y(), alpha);
        }
        return;
    }
    // Turned or scaled: one raster in the layer's own space, drawn through the transform.
    const double k = std::sqrt(std::fabs(ctm.determinant()));
    // The layer is drawn finer when enlarged, in quarter steps, so a zoom does not repaint it at
    // each small change. With s 2 and k 1.3, ceil(5.2) / 4 = 1.5 gives scale 3; with k 0.5 it
    // stays at 2. The epsilon keeps a k just above 1.25 by rounding from going up a step.
    const double rs = s * std::max(1.0, std::ceil(k * 4 - kEpsilon) / 4);
    // Both branches share this raster, and the aligned flag tells their use apart. The extent has
    // to match because it says where the raster's corner lies.
    const bool valid = r.image && !r.aligned && r.version == version && r.scale == rs && r.extent == extent;
    if (!valid) {
        gfx::Canvas rc = gfx::Canvas::create(extent.size, rs);
        rc.translate(-extent.x(), -extent.y());
        paintContent(rc, p);
        r.image = rc.takeImage();
        r.aligned = false;
        r.version = version;
        r.scale = rs;
        r.extent = extent;
    }
    if (!r.image) {
        return;
    }
    // Resampled once into device pixels, whole, so that drawing only inside a damaged rectangle
    // gives the very pixels a full redraw gives.
    const gfx::AffineTransform toDevice = ctm.concatenating(gfx::AffineTransform::scale(s, s));
    // Takes the size from the image, because a raster has whole pixels and its size can differ a
    // little from the extent's; using the extent would stretch it.
    const gfx::Rect dest(extent.origin, {r.image->pixelWidth() / rs, r.image->pixelHeight() / rs});
    // Bounds the memory a greatly enlarged layer can take. The limit is the canvas and not the
    // damaged rectangle, so the raster stays usable for later damage elsewhere.
    const PixelRect limit = PixelRect{0, 0, canvas.pixelWidth(), canvas.pixelHeight()}.inflated(2);
    const PixelRect rect = PixelRect::covering(dest, toDevice).intersected(limit);
    if (rect.isEmpty()) {
        return;
    }
    const Placement at = devicePlacement(toDevice, rect);
    Raster scratchDevice;
    Raster& d = cacheable ? stateOf(model).transformed : scratchDevice;
    // The device raster stays good while the layer moves by whole pixels under the same turn and
    // scale. If the limit cuts it differently, its offset or size changes and it is drawn again.
    const bool deviceValid = d.version == version && isPlacedAt(d, rs, at) && hasLinearPart(d, toDevice) &&
                             hasPixelSize(d, rect.width(), rect.height());
    if (!deviceValid) {
        gfx::Canvas dc = gfx::Canvas::create({rect.width() / s, rect.height() / s}, s);
        dc.translate(-rect.x0 / s, -rect.y0 / s);
        dc.concat(ctm);
        dc.setInterpolation(gfx::Interpolation::linear);
        dc.drawImage(r.image->withScale(1), dest);
        keep(d, dc.takeImage(), rs, at);
        keepLinearPart(d, toDevice);
        d.version = version;
    }
    if (d.image) {
        blitDevice(canvas, *d.image, at.x(), at.y(), alpha);
    }
}

void LayerRenderer::drawPathShadow(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha) {
    const gfx::Shadow shadow = shadowOf(p);
    const gfx::Path& path = *p.shadowPath();
    const gfx::AffineTransform ctm = canvas.transform();
    const gfx::Rect extent = shadowExtent(p, path.bounds());
    if (extent.isEmpty()) {
        return;
    }
    // A turned or scaled shadow is drawn afresh each time, in a group so that alpha applies to the
    // finished shadow.
    if (!isTranslation(ctm)) {
        canvas.pushGroup();
        canvas.drawShadow(path, shadow);
        canvas.popGroupAndPaint(alpha);
        return;
    }
    const double s = options_.scale;
    const AlignedPlacement at = alignedPlacement(ctm, s, extent, 0);
    // Stamped by value from whatever shapes the shadow: offset, blur, colour, opacity, and the
    // verbs and points of the path. The verbs tell apart paths that share their points but join
    // them differently.
    std::uint64_t stamp = mix(mix(mix(0, shadow.offset.width), shadow.offset.height), shadow.blurRadius);
    stamp = mix(mix(mix(mix(mix(stamp, shadow.color.red), shadow.color.green), shadow.color.blue),
                    shadow.color.alpha),
                shadow.opacity);
    for (const auto& e : path.elements()) {
        stamp = mix(stamp, static_cast<std::uint64_t>(e.verb));
        for (const auto& pt : e.points) {
            stamp = mix(mix(stamp, pt.x), pt.y);
        }
    }
    Raster scratch;
    Raster& r = options_.useCache ? stateOf(model).shadow : scratch;
    if (!(r.stamp == stamp && isPlacedAt(r, s, at))) {
        gfx::Canvas rc = gfx::Canvas::create({(at.ex - at.ox) / s, (at.ey - at.oy) / s}, s);
        rc.translate((at.fx - at.ox) / s, (at.fy - at.oy) / s);
        rc.drawShadow(path, shadow);
        keep(r, rc.takeImage(), s, at);
        r.stamp = stamp;
    }
    if (r.image) {
        blitDevice(canvas, *r.image, at.x(), at.y(), alpha);
    }
}

std::uint64_t LayerRenderer::subtreeStamp(const Layer& model) {
    // The root's look is stamped by value: its own position lives in the transform the raster
    // is keyed on, so moving it (or scrolling its parent) reuses the raster.
    const Layer& p = presented(model);
    std::uint64_t h = mix(0, model.contentVersion());
    h = mix(mix(mix(mix(h, p.bounds().x()), p.bounds().y()), p.bounds().width()), p.bounds().height());
    h = mix(mix(mix(h, p.cornerRadius()), static_cast<std::uint64_t>(p.maskedCorners())),
            static_cast<std::uint64_t>(p.masksToBounds()));
    h = mix(mix(h, p.borderWidth()), p.borderColor().alpha + p.borderColor().red * 3 +
                                         p.borderColor().green * 5 + p.borderColor().blue * 7);
    h = mix(mix(mix(mix(h, p.shadowOpacity()), p.shadowRadius()), p.shadowOffset().width),
            p.shadowOffset().height);
    h = mix(h, p.shadowColor().red + p.shadowColor().green * 3 + p.shadowColor().blue * 5 +
                   p.shadowColor().alpha * 7);
    // The versions do not follow a running animation, so the time goes in and the stamp changes as
    // the clock does.
    if (model.hasAnimations()) {
        h = mix(h, currentMediaTime());
    }
    // Descendants are stamped by version, so moving one of them counts, unlike moving the root.
    // Masks are followed too, because they shape the pixels. The order of this walk is fixed by
    // the tree, which keeps the stamp of an unchanged tree the same.
    std::vector<const Layer*> stack;
    for (const auto& sub : model.sublayers()) {
        stack.push_back(sub.get());
    }
    if (model.mask()) {
        stack.push_back(model.mask().get());
    }
    while (!stack.empty()) {
        const Layer* l = stack.back();
        stack.pop_back();
        h = mix(mix(h, l->version()), l->contentVersion());
        if (l->hasAnimations()) {
            h = mix(h, currentMediaTime());
        }
        for (const auto& sub : l->sublayers()) {
            stack.push_back(sub.get());
        }
        if (l->mask()) {
            stack.push_back(l->mask().get());
        }
    }
    return h;
}

void LayerRenderer::drawAsOneRaster(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha) {
    // The canvas maps the layer's bounds space here.
    const double s = options_.scale;
    const gfx::AffineTransform ctm = canvas.transform();
    const gfx::AffineTransform toDevice = ctm.concatenating(gfx::AffineTransform::scale(s, s));

    // The body's extent without the layer's own shadow, then with it.
    gfx::Rect body = ownExtent(p);
    for (const auto& sub : model.sublayers()) {
        const gfx::Rect child = subtreeExtent(*sub);
        if (!child.isNull()) {
            body = body.unionWith(presented(*sub).transformToSuperlayer().apply(child));
        }
    }
    if (p.masksToBounds() && !body.isNull()) {
        body = body.intersection(p.bounds());
    }
    gfx::Rect extent = body;
    if (p.hasShadow()) {
        extent = extent.unionWith(shadowExtent(p, p.shadowPath() ? p.shadowPath()->bounds() : body));
    }
    PixelRect rect = PixelRect::covering(extent, toDevice);
    // Never larger than the canvas itself, with room for the blur at its edges.
    const int margin = static_cast<int>(std::ceil((2 * p.shadowRadius() + 2) * s)) + 2;
    const PixelRect limit = PixelRect{0, 0, canvas.pixelWidth(), canvas.pixelHeight()}.inflated(margin);
    rect = rect.intersected(limit);
    if (rect.isEmpty()) {
        return;
    }
    const Placement at = devicePlacement(toDevice, rect);
    const std::uint64_t stamp = subtreeStamp(model);

    Raster scratch;
    Raster& r = options_.useCache ? stateOf(model).subtree : scratch;
    const bool valid = r.stamp == stamp && isPlacedAt(r, s, at) && hasLinearPart(r, toDevice) &&
                       hasPixelSize(r, rect.width(), rect.height());
    if (!valid) {
        // Turns culling off while the raster is filled. With it on, sublayers outside the current
        // damaged rectangle would be left out and the kept raster would have holes in later
        // frames. It has to be lowered again once the body is drawn.
        ++insideRaster_;
        gfx::Canvas rc = gfx::Canvas::create({rect.width() / s, rect.height() / s}, s);
        rc.translate(-rect.x0 / s, -rect.y0 / s);
        rc.concat(ctm);
        if (p.hasShadow() && p.shadowPath()) {
            drawPathShadow(rc, model, p, 1);
        }
        std::optional<gfx::Shadow> shadow;
        // Without a path the shadow is handed to the group, which casts it from the finished body.
        // With a path it was already drawn beneath, and passing it again would double it.
        if (p.hasShadow() && !p.shadowPath()) {
            shadow = shadowOf(p);
        }
        drawBodyInGroup(rc, model, p, 1, true, shadow);
        --insideRaster_;
        keep(r, rc.takeImage(), s, at);
        keepLinearPart(r, toDevice);
        r.stamp = stamp;
    }
    if (r.image) {
        // Opacity is applied only while copying and the stamp leaves it out, so the raster itself
        // holds the subtree at full strength.
        blitDevice(canvas, *r.image, at.x(), at.y(), alpha);
    }
}

// ---- compositor

Compositor::Compositor(gfx::Size size, double scale)
    : id_(gNextCompositorId.fetch_add(1)), size_(size), scale_(scale) {
    resize(size, scale);
}

void Compositor::resize(gfx::Size size, double scale) {
    size_ = size;
    scale_ = scale > 0 ? scale : 1;
    // The small subtraction keeps a rounding error from adding a pixel: 300.00000001 gives 300,
    // not 301. At least one pixel is kept, so a window without size still has a buffer.
    const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale_ - 1e-7)));
    const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale_ - 1e-7)));
    auto buffer = gfx::PixelBuffer::create(w, h, gfx::PixelFormat::bgra32);
    buffer_ = std::make_unique<gfx::PixelBuffer>(std::move(*buffer));
    // The new buffer holds none of the old picture, so damage alone would leave the rest of it
    // undrawn.
    fullRedraw_ = true;
}

std::optional<gfx::Image> Compositor::image() const {
    return buffer_->toImage(scale_);
}

void Compositor::damage(const PixelRect& rect) {
    if (!rect.isEmpty()) {
        damage_.push_back(rect);
    }
}

// Returns the device pixels the subtree can touch, shadow included, cut to the masking ancestors.
// It measures the presented layers but compares the model's versions, and it visits the sublayers
// before judging the layer itself. It only collects damage and draws nothing.
PixelRect Compositor::walk(LayerRenderer& renderer,
                           const Layer& model,
                           const gfx::AffineTransform& parentToDevice,
                           const PixelRect& clip) {
    LayerRenderState& st = LayerRenderer::stateOf(model);
    const Layer& p = renderer.presented(model);
    const bool animated = model.hasAnimations();
    // Only layers reached by the walk count, so an animation below a hidden layer does not keep
    // frames coming.
    hadAnimations_ = hadAnimations_ || animated;
    PixelRect own;
    PixelRect subtree;
    bool oneRasterChanged = false;
    if (!p.isHidden() && p.opacity() > 0) {
        const gfx::AffineTransform toDevice = p.transformToSuperlayer().concatenating(parentToDevice);
        gfx::Rect ownLocal = LayerRenderer::ownExtent(p);
        if (p.transition_) {
            const gfx::Rect b = p.bounds();
            // A sliding transition moves content by up to one width or height, so the extent grows
            // by that much on each side: a layer 300 wide is taken to reach from -300 to 600.
            ownLocal =
                ownLocal.unionWith(b.insetBy(-b.width(), -b.height())).unionWith(p.transition_->snapshotRect);
        }
        own = PixelRect::covering(ownLocal, toDevice).intersected(clip);
        const PixelRect childClip =
            p.masksToBounds() ? clip.intersected(PixelRect::covering(p.bounds(), toDevice)) : clip;
        PixelRect kids;
        for (const auto& sub : model.sublayers()) {
            kids = kids.united(walk(renderer, *sub, toDevice, childClip));
        }
        subtree = own.united(kids);
        if (p.hasShadow()) {
            const PixelRect casting =
                p.shadowPath() ? PixelRect::covering(p.shadowPath()->bounds(), toDevice) : subtree;
            if (!casting.isEmpty()) {
                // The offset is a distance, not a position, so it goes through the linear part
                // without the translation.
                const gfx::Size off =
                    gfx::AffineTransform{toDevice.a, toDevice.b, toDevice.c, toDevice.d, 0, 0}.apply(
                        p.shadowOffset());
                const double k = std::sqrt(std::fabs(toDevice.determinant()));
                // The blur's reach in device pixels: radius 4 under a scale of 2 gives ceil(9 × 2)
                // + 2 = 20. The offset is floored, so the far edges below take one pixel more.
                const int grow = static_cast<int>(std::ceil((2 * p.shadowRadius() + 1) * k)) + 2;
                const int ox = static_cast<int>(std::floor(off.width));
                const int oy = static_cast<int>(std::floor(off.height));
                PixelRect shadow{casting.x0 + ox, casting.y0 + oy, casting.x1 + ox + 1, casting.y1 + oy + 1};
                subtree = subtree.united(shadow.inflated(grow).intersected(clip));
            }
        }
        if (LayerRenderer::drawsAsOneRaster(p)) {
            // Anything below changes the shadow around it, not only its own pixels.
            const std::uint64_t stamp = renderer.subtreeStampForWalk(model);
            // Compared with the stamp stored when the raster was last drawn. The walk does not
            // write that stamp; drawAsOneRaster does.
            oneRasterChanged = stamp != st.subtree.stamp || animated;
        }
    }
    // True only if this compositor visited the layer in the frame just before. A new layer, or one
    // that comes back from below a hidden parent, is unknown and has its whole area redrawn. A
    // removed layer is not visited at all, so its old place is redrawn only if its parent's
    // version changes.
    const bool known = st.compositor == id_ && st.frame + 1 == frame_;
    if (!known) {
        damage(subtree);
    } else if (st.version != model.version() || animated || st.animated || oneRasterChanged) {
        // Both the old and the new place are needed: the first to erase, the second to draw.
        // st.animated adds one more frame after an animation ends, which replaces its last
        // position with the final one. If only the content changed, the layer's own rectangles are
        // enough and its sublayers' areas are left out.
        damage(st.subtreeRect);
        damage(subtree);
    } else if (st.contentVersion != model.contentVersion()) {
        damage(st.ownRect);
        damage(own);
    }
    // Stored only after the comparisons above, which need last frame's values. culled() reads the
    // frame number and subtreeRect while this frame is drawn.
    st.compositor = id_;
    st.frame = frame_;
    st.version = model.version();
    st.contentVersion = model.contentVersion();
    st.animated = animated;
    st.ownRect = own;
    st.subtreeRect = subtree;
    return subtree;
}

std::vector<PixelRect> Compositor::renderFrame(const Layer& root) {
    // Counted up before the walk, which recognises last frame's state by st.frame + 1 == frame_.
    ++frame_;
    damage_.clear();
    hadAnimations_ = false;
    LayerRenderer::Options options;
    options.scale = scale_;
    options.useCache = true;
    options.compositor = id_;
    options.frame = frame_;
    LayerRenderer renderer(options);
    const PixelRect screen{0, 0, buffer_->width(), buffer_->height()};
    // Runs for a full redraw too, since culling and the next frame's comparison need the state it
    // stores.
    walk(renderer, root, gfx::AffineTransform::scale(scale_, scale_), screen);

    std::vector<PixelRect> rects;
    if (fullRedraw_) {
        rects.push_back(screen);
        fullRedraw_ = false;
    } else {
        for (const PixelRect& d : damage_) {
            PixelRect r = d.intersected(screen);
            if (r.isEmpty()) {
                continue;
            }
            // Merge with anything it touches until nothing more does.
            bool merged = true;
            // A union can reach rectangles that were passed over before, so the search starts
            // again after each merge. Those left lie more than a few pixels apart, and no pixel is
            // painted twice.
            while (merged) {
                merged = false;
                for (std::size_t i = 0; i < rects.size(); ++i) {
                    if (rects[i].inflated(4).intersects(r)) {
                        r = r.united(rects[i]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                        merged = true;
                        break;
                    }
                }
            }
            rects.push_back(r);
        }
        long long area = 0;
        for (const auto& r : rects) {
            area += r.area();
        }
        // Many small passes or a large share of the screen cost more than one pass over their
        // union. On a screen of 1,000,000 pixels the second test holds above 700,000.
        if (rects.size() > 12 || area * 10 > screen.area() * 7) {
            PixelRect all;
            for (const auto& r : rects) {
                all = all.united(r);
            }
            rects = {all};
        }
    }
    if (!rects.empty()) {
        std::optional<gfx::Canvas> canvas = gfx::Canvas::wrap(*buffer_, scale_);
        if (canvas) {
            for (const PixelRect& r : rects) {
                canvas->save();
                canvas->clipToRect(
                    gfx::Rect(r.x0 / scale_, r.y0 / scale_, r.width() / scale_, r.height() / scale_));
                // Layers are blended over what is there, so the old pixels have to go first;
                // otherwise translucent parts would build up from frame to frame. The clip keeps
                // both the clearing and the drawing within this rectangle.
                canvas->clear();
                renderer.setCull(r);
                renderer.draw(*canvas, root);
                canvas->restore();
            }
            // Cairo may hold drawing back, and the buffer's memory is read directly afterwards, so
            // it has to be flushed first.
            cairo_surface_flush(cairo_get_target(canvas->cairoContext()));
        }
    }
    LayerRenderer::setDefaultScale(scale_);
    return rects;
}

// With no compositor id and no cache, nothing is culled and the layers' kept state is left alone,
// so the next frame's damage is not affected.
std::optional<gfx::Image> Compositor::renderFromScratch(const Layer& root, gfx::Size size, double scale) {
    gfx::Canvas canvas = gfx::Canvas::create(size, scale);
    LayerRenderer::Options options;
    options.scale = scale;
    options.useCache = false;
    LayerRenderer renderer(options);
    renderer.draw(canvas, root);
    return canvas.takeImage();
}

}  // namespace ui::internal
