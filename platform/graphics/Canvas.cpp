/*
 * Draws shapes, gradients, images, text and shadows through Cairo onto an ARGB32 surface that the
 * canvas either owns or borrows from a pixel buffer. Alpha, blend mode and interpolation live in
 * Impl::State, whose stack runs in step with Cairo's own save stack; save() and pushGroup() both
 * push onto it, and their counterparts must unwind it in the same order. Solid colours carry the
 * state's alpha in their source, while gradients, images and groups get it when painted. A group
 * redirects drawing until one of the pop methods paints or drops what it collected. Singular
 * transforms and unusable dash patterns are kept away from Cairo, because a context in an error
 * state ignores all later drawing.
 */
#include "platform/graphics/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/internal/Blur.h"
#include "platform/graphics/internal/Handles.h"
#include "platform/graphics/internal/Surfaces.h"

namespace gfx {

using internal::CairoContext;
using internal::CairoPattern;
using internal::CairoSurface;

namespace {

// NaN needs its own case: its comparisons are all false, so std::clamp would hand it back
// unchanged.
double clamp01(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::normal:
            return CAIRO_OPERATOR_OVER;
        case BlendMode::multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::screen:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::darken:
            return CAIRO_OPERATOR_DARKEN;
        case BlendMode::lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::clear:
            return CAIRO_OPERATOR_CLEAR;
        case BlendMode::copy:
            return CAIRO_OPERATOR_SOURCE;
        case BlendMode::sourceIn:
            // In Cairo the IN, OUT, DEST_IN and DEST_ATOP operators are unbounded: they also
            // change pixels outside the drawn shape, as far as the clip reaches.
            return CAIRO_OPERATOR_IN;
        case BlendMode::sourceOut:
            return CAIRO_OPERATOR_OUT;
        case BlendMode::sourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case BlendMode::destinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::destinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::destinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::destinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::xorMode:
            return CAIRO_OPERATOR_XOR;
        case BlendMode::plusLighter:
            return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value that is none of the enumerators.
    return CAIRO_OPERATOR_OVER;
}

// Replaces the context's current path rather than adding to it. Cairo does not keep the path in
// its saved state, so leftovers from an earlier call would otherwise be drawn along. Points are
// transformed by the matrix in force now, not by the one at fill time.
void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const Path::Element& e : path.elements()) {
        switch (e.verb) {
            case Path::Verb::moveTo:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::lineTo:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                break;
            case Path::Verb::cubicTo:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case Path::Verb::close:
                cairo_close_path(cr);
                break;
        }
    }
}

void applyStroke(cairo_t* cr, const StrokeStyle& style) {
    cairo_set_line_width(cr, std::max(0.0, style.lineWidth));
    switch (style.cap) {
        case LineCap::butt:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        case LineCap::round:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case LineCap::square:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
    }
    switch (style.join) {
        case LineJoin::miter:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
        case LineJoin::round:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
        case LineJoin::bevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
    }
    cairo_set_miter_limit(cr, style.miterLimit);
    // A pattern with a negative length, or of nothing but zeros, would put Cairo in an error
    // state; such a pattern draws a solid line instead.
    bool usable = !style.dashPattern.empty();
    double total = 0;
    for (double d : style.dashPattern) {
        // Written as a negated test so that NaN is refused as well. {4, 2} has total 6 and is
        // used; {0, 0} and {3, -1} give a solid line.
        if (!(d >= 0)) {
            usable = false;
        }
        total += d;
    }
    if (usable && total > 0) {
        cairo_set_dash(cr, style.dashPattern.data(), static_cast<int>(style.dashPattern.size()),
                       style.dashPhase);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Cairo takes colour components here that are not multiplied by alpha, so the extra alpha goes
// into the fourth one only: half-opaque red at alpha 0.5 is passed as (1, 0, 0, 0.25).
void setSourceColor(cairo_t* cr, const Color& color, double alpha) {
    cairo_set_source_rgba(cr, clamp01(color.red), clamp01(color.green), clamp01(color.blue),
                          clamp01(color.alpha) * alpha);
}

void addStops(cairo_pattern_t* pattern, const Gradient& gradient, double alpha) {
    for (const GradientStop& stop : gradient.stops()) {
        const Color& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern, stop.location, clamp01(c.red), clamp01(c.green),
                                          clamp01(c.blue), clamp01(c.alpha) * alpha);
    }
    // Past the first and last stop the end colours carry on, so a gradient painted over the whole
    // clip leaves no bare area along its axis.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
}

// A pattern drawing image (turned upright) into rect of user space.
CairoPattern imagePattern(const Image& image,
                          const Rect& rect,
                          cairo_filter_t filter,
                          cairo_extend_t extend) {
    // rw and rh count stored pixels, while pixelWidth() and pixelHeight() below count upright
    // ones; a quarter turn swaps the two.
    cairo_surface_t* raw = image.cairoSurface();
    const int rw = cairo_image_surface_get_width(raw);
    const int rh = cairo_image_surface_get_height(raw);
    CairoPattern pattern(cairo_pattern_create_for_surface(raw));
    // User space → upright pixels → stored pixels.
    cairo_matrix_t toUpright;
    // A pattern matrix maps user space to the pattern, the reverse of a drawing transform, so the
    // factor is pixels per point: 200 pixels across a width of 50 give 4. The divisions need a
    // rectangle that is not empty, which callers check and standardize beforehand.
    cairo_matrix_init_scale(&toUpright, image.pixelWidth() / rect.width(),
                            image.pixelHeight() / rect.height());
    cairo_matrix_translate(&toUpright, -rect.x(), -rect.y());
    cairo_matrix_t toRaw = internal::orientationMatrix(image.orientation(), rw, rh);
    // The orientation matrix leads from stored to upright pixels, and the lookup needs the way
    // back.
    cairo_matrix_invert(&toRaw);
    cairo_matrix_t m;
    // cairo_matrix_multiply() applies its second argument first and its third after it, so a point
    // becomes upright pixels before it becomes stored ones.
    cairo_matrix_multiply(&m, &toUpright, &toRaw);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), filter);
    cairo_pattern_set_extend(pattern.get(), extend);
    return pattern;
}

}  // namespace

// The entries of saved mirror Cairo's save stack: one made by save() stands for a cairo_save(),
// one with opensGroup for a cairo_push_group(). Pushing or popping one side alone would give later
// restores the wrong state. Drawing methods that call cairo_save() directly close it before they
// return and so leave no entry here.
struct Canvas::Impl {
    struct State {
        double alpha = 1;
        BlendMode blend = BlendMode::normal;
        Interpolation interpolation = Interpolation::high;
        bool opensGroup = false;
    };

    CairoSurface surface;
    CairoContext cr;
    // False for a canvas over someone else's pixels (wrap).
    bool ownsPixels = true;
    State state;
    std::vector<State> saved;
    // The number of entries in saved that have opensGroup set.
    int groups = 0;

    [[nodiscard]] cairo_filter_t filter() const { return internal::cairoFilter(state.interpolation); }

    // Closes saves left open inside the innermost group and pops it, giving its pattern (empty
    // when no group is open).
    CairoPattern popGroup() {
        // Cairo refuses to pop a group while a save made inside it is still open and goes into an
        // error state, so those saves are undone first.
        while (!saved.empty() && !saved.back().opensGroup) {
            state = saved.back();
            saved.pop_back();
            cairo_restore(cr.get());
        }
        if (saved.empty()) {
            return {};
        }
        // The entry holds the state from before pushGroup(), so the outer alpha and blend mode are
        // current again when the caller paints the pattern. Its flag marks a stack entry only and
        // is cleared in the live state.
        state = saved.back();
        state.opensGroup = false;
        saved.pop_back();
        --groups;
        return CairoPattern(cairo_pop_group(cr.get()));
    }

    // Paints the current source through the clip with the state's alpha.
    void paint(double extraAlpha = 1) const {
        // For sources that do not carry the state's alpha yet. Solid colours get it in
        // setSourceColor() and use cairo_paint() or cairo_fill(); sent through here, they would be
        // faded twice, to 0.25 at alpha 0.5.
        const double a = state.alpha * extraAlpha;
        if (a >= 1) {
            cairo_paint(cr.get());
        } else {
            cairo_paint_with_alpha(cr.get(), a);
        }
    }
};

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The moves and the destructor are defined here because unique_ptr can destroy Impl only where the
// type is complete.
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

Canvas Canvas::create(Size size, double scale) {
    if (!(std::isfinite(scale) && scale > 0)) {
        scale = 1;
    }
    // Turns a length in points into pixels, rounding up so that a partly covered pixel is kept:
    // 33.4 points at scale 2 are 66.8 and become 67. Zero, negative, infinite and NaN lengths give
    // 0.
    auto side = [scale](double points) {
        if (!(std::isfinite(points) && points > 0)) {
            return 0;
        }
        // A hair of tolerance so that a computed 100.0000001 stays 100 pixels.
        const double pixels = std::ceil(points * scale - 1e-7);
        // Clamped while still a double, because converting a value beyond the range of int is
        // undefined.
        return static_cast<int>(std::clamp(pixels, 0.0, static_cast<double>(Image::kMaxSide)));
    };
    int w = side(size.width);
    int h = side(size.height);
    // Widened before multiplying so that the product is not computed in int. A canvas over the
    // limit becomes an empty one instead of an error.
    if (static_cast<std::int64_t>(w) * h > Image::kMaxPixels) {
        w = h = 0;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(impl->surface.get()) != CAIRO_STATUS_SUCCESS) {
        // The context needs some valid surface, so a failed allocation falls back to an empty one
        // and drawing on it has no effect.
        w = h = 0;
        impl->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    }
    // From here on one user unit is one point; at scale 2 it covers two pixels each way.
    cairo_surface_set_device_scale(impl->surface.get(), scale, scale);
    impl->cr.reset(cairo_create(impl->surface.get()));
    Canvas canvas(std::move(impl));
    canvas.size_ = {std::max(0.0, std::isfinite(size.width) ? size.width : 0.0),
                    std::max(0.0, std::isfinite(size.height) ? size.height : 0.0)};
    // Above, the size keeps the requested points, not the rounded pixels: 33.4 stays 33.4 although
    // 67 pixels span 33.5. When either side has no pixels, both go to 0 so that size and pixels
    // agree.
    if (w == 0 || h == 0) {
        canvas.size_ = {0, 0};
    }
    canvas.scale_ = scale;
    canvas.pixelWidth_ = w;
    canvas.pixelHeight_ = h;
    return canvas;
}

std::optional<Canvas> Canvas::wrap(PixelBuffer& buffer, double scale) {
    if (!(std::isfinite(scale) && scale > 0)) {
        scale = 1;
    }
    // Cairo's ARGB32 is B, G, R, A in memory only on little-endian machines.
    if (buffer.format() != PixelFormat::bgra32 || std::endian::native != std::endian::little) {
        return std::nullopt;
    }
    auto impl = std::make_unique<Impl>();
    // No copy is made: Cairo draws straight into the buffer's memory, so the buffer has to outlive
    // the canvas and keep its storage in place.
    impl->surface.reset(cairo_image_surface_create_for_data(
        buffer.data(), CAIRO_FORMAT_ARGB32, buffer.width(), buffer.height(), buffer.bytesPerRow()));
    impl->ownsPixels = false;
    // Cairo reports a size or stride it cannot use through the surface's status, not through a
    // null pointer.
    if (cairo_surface_status(impl->surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cairo_surface_set_device_scale(impl->surface.get(), scale, scale);
    impl->cr.reset(cairo_create(impl->surface.get()));
    Canvas canvas(std::move(impl));
    canvas.size_ = {buffer.width() / scale, buffer.height() / scale};
    canvas.scale_ = scale;
    canvas.pixelWidth_ = buffer.width();
    canvas.pixelHeight_ = buffer.height();
    return canvas;
}

std::optional<Image> Canvas::makeImage() const {
    if (pixelWidth_ == 0 || pixelHeight_ == 0) {
        return std::nullopt;
    }
    // This is the base surface; whatever has been drawn into a group that is still open is not in
    // it.
    cairo_surface_t* source = impl_->surface.get();
    // Cairo may hold drawing back, so it is flushed before the bytes are read directly; the copy
    // is marked dirty below because it is written behind Cairo's back.
    cairo_surface_flush(source);
    CairoSurface copy = internal::createSurface(pixelWidth_, pixelHeight_);
    if (!copy) {
        return std::nullopt;
    }
    const int srcStride = cairo_image_surface_get_stride(source);
    const int dstStride = cairo_image_surface_get_stride(copy.get());
    const unsigned char* src = cairo_image_surface_get_data(source);
    unsigned char* dst = cairo_image_surface_get_data(copy.get());
    // Copied row by row because the two strides may differ; only the four bytes of each pixel are
    // taken, not the padding.
    for (int y = 0; y < pixelHeight_; ++y) {
        std::memcpy(dst + static_cast<size_t>(y) * dstStride, src + static_cast<size_t>(y) * srcStride,
                    static_cast<size_t>(pixelWidth_) * 4);
    }
    cairo_surface_mark_dirty(copy.get());
    return Image::adoptCairoSurface(copy.release(), scale_);
}

std::optional<Image> Canvas::takeImage() {
    if (pixelWidth_ == 0 || pixelHeight_ == 0) {
        return std::nullopt;
    }
    // Borrowed pixels cannot be handed to an image, so a wrapped canvas gives a copy and stays
    // usable.
    if (!impl_->ownsPixels) {
        return makeImage();
    }
    // The context holds a reference to the surface and is dropped first, so that nothing can draw
    // into the pixels once the image has them.
    impl_->cr.reset();
    CairoSurface surface = std::move(impl_->surface);
    // An empty surface and a new context take their place, so later calls still have something
    // valid to work on; the canvas then reports size 0.
    impl_->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    impl_->cr.reset(cairo_create(impl_->surface.get()));
    pixelWidth_ = pixelHeight_ = 0;
    size_ = {0, 0};
    return Image::adoptCairoSurface(surface.release(), scale_);
}

void Canvas::save() {
    impl_->saved.push_back(impl_->state);
    impl_->saved.back().opensGroup = false;
    cairo_save(impl_->cr.get());
}

void Canvas::restore() {
    // A restore without a save, or one that would cross an open group, is ignored rather than
    // unbalancing Cairo's own stack.
    if (impl_->saved.empty() || impl_->saved.back().opensGroup) {
        return;
    }
    // Alpha, blend mode and interpolation come back from this stack; the transform, clip, operator
    // and antialiasing come back from Cairo's.
    impl_->state = impl_->saved.back();
    impl_->saved.pop_back();
    cairo_restore(impl_->cr.get());
}

void Canvas::translate(double dx, double dy) {
    cairo_translate(impl_->cr.get(), dx, dy);
}

void Canvas::scaleBy(double sx, double sy) {
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) {
        // A singular transform would put Cairo in an error state; nothing drawn under it could
        // be seen anyway, so drawing is clipped away instead.
        cairo_reset_clip(impl_->cr.get());
        // An empty rectangle as the clip hides all that follows. The clip belongs to Cairo's saved
        // state, so the enclosing restore() ends this. concat() and setTransform() come here too
        // for matrices without an inverse.
        cairo_rectangle(impl_->cr.get(), 0, 0, 0, 0);
        cairo_clip(impl_->cr.get());
        return;
    }
    cairo_scale(impl_->cr.get(), sx, sy);
}

void Canvas::rotate(double radians) {
    if (std::isfinite(radians)) {
        cairo_rotate(impl_->cr.get(), radians);
    }
}

void Canvas::concat(const AffineTransform& t) {
    if (!t.inverted()) {
        scaleBy(0, 0);
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new matrix acts on a point before the existing one, the same order as
    // AffineTransform::translated() and its siblings.
    cairo_transform(impl_->cr.get(), &m);
}

void Canvas::setTransform(const AffineTransform& t) {
    if (!t.inverted()) {
        scaleBy(0, 0);
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // Replaces the whole user transform. The scale set on the surface is separate from it, so
    // coordinates remain in points.
    cairo_set_matrix(impl_->cr.get(), &m);
}

AffineTransform Canvas::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr.get(), &m);
    // Cairo computes x' = xx * x + xy * y + x0, so its yx is our b and its xy is our c.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Canvas::clipToRect(const Rect& rect) {
    // A null rectangle becomes an empty clip, which hides everything, rather than no clip at all.
    const Rect r = rect.isNull() ? Rect(0, 0, 0, 0) : rect.standardized();
    cairo_new_path(impl_->cr.get());
    cairo_rectangle(impl_->cr.get(), r.x(), r.y(), r.width(), r.height());
    cairo_clip(impl_->cr.get());
}

void Canvas::clipToRoundedRect(const Rect& rect, const CornerRadii& radii) {
    clipToPath(Path::roundedRect(rect, radii));
}

void Canvas::clipToPath(const Path& path, FillRule rule) {
    cairo_t* cr = impl_->cr.get();
    appendPath(cr, path);
    cairo_set_fill_rule(cr, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // Put back to winding because the other clips set no rule of their own and rely on it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

Rect Canvas::clipBounds() const {
    double x0, y0, x1, y1;
    // The extents are in the current user space; under a rotation they are the box around the
    // clip, which can be larger than the clip itself.
    cairo_clip_extents(impl_->cr.get(), &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Canvas::setAlpha(double alpha) {
    // Cairo has no overall alpha, so the value is only stored here and multiplied in by the
    // drawing methods.
    impl_->state.alpha = clamp01(alpha);
}

double Canvas::alpha() const {
    return impl_->state.alpha;
}

void Canvas::setBlendMode(BlendMode mode) {
    impl_->state.blend = mode;
    // Kept in both places: the state answers blendMode(), while the operator is what takes effect.
    // Save and restore carry the two together.
    cairo_set_operator(impl_->cr.get(), cairoOperator(mode));
}

BlendMode Canvas::blendMode() const {
    return impl_->state.blend;
}

void Canvas::setInterpolation(Interpolation interpolation) {
    impl_->state.interpolation = interpolation;
}

void Canvas::setAntialias(bool on) {
    cairo_set_antialias(impl_->cr.get(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas::clear() {
    cairo_t* cr = impl_->cr.get();
    cairo_save(cr);
    // The operator is changed inside a Cairo save so that the canvas's blend mode survives. The
    // clip still limits what is erased, and with a group open only that group is cleared.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::clearRect(const Rect& rect) {
    save();
    clipToRect(rect);
    clear();
    restore();
}

// Covers the whole clip. The alpha is already in the source colour, hence the plain cairo_paint().
void Canvas::fill(const Color& color) {
    setSourceColor(impl_->cr.get(), color, impl_->state.alpha);
    cairo_paint(impl_->cr.get());
}

// Like the other shape methods this only builds a path; the checks, fill rule and alpha are
// handled in fillPath() and strokePath().
void Canvas::fillRect(const Rect& rect, const Color& color) {
    fillPath(Path::rect(rect), color);
}

void Canvas::strokeRect(const Rect& rect, const Color& color, const StrokeStyle& style) {
    strokePath(Path::rect(rect), color, style);
}

void Canvas::fillRoundedRect(const Rect& rect, const CornerRadii& radii, const Color& color) {
    fillPath(Path::roundedRect(rect, radii), color);
}

void Canvas::strokeRoundedRect(const Rect& rect,
                               const CornerRadii& radii,
                               const Color& color,
                               const StrokeStyle& style) {
    strokePath(Path::roundedRect(rect, radii), color, style);
}

void Canvas::fillEllipse(const Rect& rect, const Color& color) {
    fillPath(Path::ellipse(rect), color);
}

void Canvas::strokeEllipse(const Rect& rect, const Color& color, const StrokeStyle& style) {
    strokePath(Path::ellipse(rect), color, style);
}

void Canvas::fillPath(const Path& path, const Color& color, FillRule rule) {
    if (path.isEmpty()) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    appendPath(cr, path);
    cairo_set_fill_rule(cr, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSourceColor(cr, color, impl_->state.alpha);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Canvas::strokePath(const Path& path, const Color& color, const StrokeStyle& style) {
    // The negated test turns away NaN as well as zero and negative widths.
    if (path.isEmpty() || !(style.lineWidth > 0)) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    // Width, caps, joins and dashes are part of Cairo's saved state, so this keeps them from
    // reaching later strokes.
    cairo_save(cr);
    appendPath(cr, path);
    applyStroke(cr, style);
    setSourceColor(cr, color, impl_->state.alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Canvas::drawLinearGradient(const Gradient& gradient, Point start, Point end) {
    if (gradient.isEmpty()) {
        return;
    }
    CairoPattern pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
    // The stops get alpha 1 because paint() applies the state's alpha to the gradient as a whole.
    addStops(pattern.get(), gradient, 1);
    cairo_set_source(impl_->cr.get(), pattern.get());
    impl_->paint();
}

void Canvas::drawRadialGradient(const Gradient& gradient,
                                Point startCenter,
                                double startRadius,
                                Point endCenter,
                                double endRadius) {
    if (gradient.isEmpty()) {
        return;
    }
    CairoPattern pattern(cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius),
                                                     endCenter.x, endCenter.y, std::max(0.0, endRadius)));
    addStops(pattern.get(), gradient, 1);
    cairo_set_source(impl_->cr.get(), pattern.get());
    impl_->paint();
}

void Canvas::fillLinearGradient(const Rect& rect, const Gradient& gradient, Point unitStart, Point unitEnd) {
    if (rect.isEmpty() || gradient.isEmpty()) {
        return;
    }
    const Rect r = rect.standardized();
    SavedState saved(*this);
    clipToRect(r);
    // Unit points are fractions of the rectangle: with x 10 and width 200, a unit x of 0.25 lands
    // at 60.
    const Point start{r.x() + unitStart.x * r.width(), r.y() + unitStart.y * r.height()};
    const Point end{r.x() + unitEnd.x * r.width(), r.y() + unitEnd.y * r.height()};
    if (nearlyEqual(start, end)) {
        // No direction to spread the colours along: the last colour covers everything.
        fill(gradient.stops().back().color);
        return;
    }
    drawLinearGradient(gradient, start, end);
}

void Canvas::fillRadialGradient(const Rect& rect,
                                const Gradient& gradient,
                                Point unitCenter,
                                Point unitEdge) {
    if (rect.isEmpty() || gradient.isEmpty()) {
        return;
    }
    const Rect r = rect.standardized();
    SavedState saved(*this);
    clipToRect(r);
    const double cx = r.x() + unitCenter.x * r.width();
    const double cy = r.y() + unitCenter.y * r.height();
    // The centre's distance from the edge point is taken per axis, so the result may be an
    // ellipse: from 0.5 to 1 across a width of 200 gives 100. If either radius is 0, its
    // reciprocal below would not exist, and the last colour fills the rectangle.
    const double rx = std::fabs(unitEdge.x - unitCenter.x) * r.width();
    const double ry = std::fabs(unitEdge.y - unitCenter.y) * r.height();
    if (!(rx > 0) || !(ry > 0)) {
        fill(gradient.stops().back().color);
        return;
    }
    // A unit circle, stretched into the ellipse by the pattern's matrix.
    CairoPattern pattern(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1));
    addStops(pattern.get(), gradient, 1);
    cairo_matrix_t m;
    // Maps user space to the circle, with the translation applied first: (cx + rx, cy) becomes
    // (rx, 0) and then (1, 0), where the last stop sits.
    cairo_matrix_init_scale(&m, 1 / rx, 1 / ry);
    cairo_matrix_translate(&m, -cx, -cy);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_set_source(impl_->cr.get(), pattern.get());
    impl_->paint();
}

void Canvas::drawImage(const Image& image, const Rect& rect, double alpha) {
    if (image.isResizable()) {
        drawImageNineSlice(image, rect, image.capInsets(), alpha);
        return;
    }
    if (rect.isEmpty()) {
        return;
    }
    const Rect r = rect.standardized();
    cairo_t* cr = impl_->cr.get();
    // Padding repeats the edge pixels, so smoothing at the border does not blend in transparency.
    // It would also go on across the canvas, which is why the paint below is clipped to the
    // rectangle.
    CairoPattern pattern = imagePattern(image, r, impl_->filter(), CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr);
    cairo_set_source(cr, pattern.get());
    impl_->paint(clamp01(alpha));
    cairo_restore(cr);
}

void Canvas::drawImage(const Image& image, const Rect& bounds, ContentMode mode, double alpha) {
    const Rect target = contentModeRect(mode, image.size(), bounds);
    // A clip is needed only when the mode lets the image reach beyond its bounds.
    if (bounds.standardized().contains(target)) {
        drawImage(image, target, alpha);
        return;
    }
    SavedState saved(*this);
    clipToRect(bounds);
    drawImage(image, target, alpha);
}

void Canvas::drawImageNineSlice(const Image& image,
                                const Rect& rect,
                                const EdgeInsets& capInsets,
                                double alpha) {
    if (rect.isEmpty()) {
        return;
    }
    const Rect r = rect.standardized();
    // Cut from the upright picture, so that left, top, right and bottom mean the sides as seen,
    // whatever way the pixels are stored.
    CairoSurface upright = internal::uprightSurface(image);
    if (!upright) {
        return;
    }
    const int pw = image.pixelWidth();
    const int ph = image.pixelHeight();
    const double s = image.scale();
    // Source caps in whole pixels, leaving at least nothing in the middle.
    auto capPixels = [s](double points, int limit) {
        return std::clamp(static_cast<int>(std::lround(std::max(0.0, points) * s)), 0, limit);
    };
    // The left and top caps are served first and the opposite ones get at most what remains: with
    // 30 pixels and caps of 20 and 20, sl is 20, sr is 10 and the middle is 0.
    const int sl = capPixels(capInsets.left, pw);
    const int sr = capPixels(capInsets.right, pw - sl);
    const int st = capPixels(capInsets.top, ph);
    const int sb = capPixels(capInsets.bottom, ph - st);
    // Destination caps in points, shrunk in proportion when they do not fit.
    double dl = sl / s, dr = sr / s, dt = st / s, db = sb / s;
    // Example: caps of 20 and 10 in a width of 15 give k = 0.5 and become 10 and 5, which leaves
    // no middle column.
    if (dl + dr > r.width()) {
        const double k = r.width() / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > r.height()) {
        const double k = r.height() / (dt + db);
        dt *= k;
        db *= k;
    }
    // Slice edges: column i runs from entry i to entry i + 1, in pixels for the source and in
    // points for the destination, and rows work the same way.
    const int sx[4] = {0, sl, pw - sr, pw};
    const int sy[4] = {0, st, ph - sb, ph};
    const double dx[4] = {r.x(), r.x() + dl, r.maxX() - dr, r.maxX()};
    const double dy[4] = {r.y(), r.y() + dt, r.maxY() - db, r.maxY()};
    cairo_t* cr = impl_->cr.get();
    const double a = clamp01(alpha);
    // Slices are collected in a group so that their shared edges do not double up at alpha < 1.
    const bool grouped = a * impl_->state.alpha < 1;
    if (grouped) {
        cairo_push_group(cr);
        // Inside the group the slices are simply laid down; popping it brings the canvas's own
        // operator back for the single paint at the end.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int sw = sx[col + 1] - sx[col];
            const int sh = sy[row + 1] - sy[row];
            const double w = dx[col + 1] - dx[col];
            const double h = dy[row + 1] - dy[row];
            // Caps of 0 or a squeezed-out middle leave slices without area, which can be neither
            // scaled nor seen.
            if (sw <= 0 || sh <= 0 || !(w > 0) || !(h > 0)) {
                continue;
            }
            // A surface of its own per slice stops the filter from sampling across the cut; with
            // padding, a stretched middle does not pick up colour from the caps.
            CairoSurface slice(cairo_surface_create_for_rectangle(upright.get(), sx[col], sy[row], sw, sh));
            CairoPattern pattern(cairo_pattern_create_for_surface(slice.get()));
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, sw / w, sh / h);
            cairo_matrix_translate(&m, -dx[col], -dy[row]);
            cairo_pattern_set_matrix(pattern.get(), &m);
            cairo_pattern_set_filter(pattern.get(), impl_->filter());
            cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, dx[col], dy[row], w, h);
            cairo_clip(cr);
            cairo_set_source(cr, pattern.get());
            // Painted without alpha: either the product is 1 here, or the group takes it in one go
            // below.
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    if (grouped) {
        cairo_pop_group_to_source(cr);
        impl_->paint(a);
    }
}

void Canvas::drawText(const TextLayout& layout, Point origin) {
    layout.draw(*this, origin);
}

void Canvas::pushGroup() {
    // A copy of the outer state, so that popping gives back the alpha and blend mode that are
    // reset below. The interpolation is not reset and applies inside the group as well.
    Impl::State marker = impl_->state;
    marker.opensGroup = true;
    impl_->saved.push_back(marker);
    ++impl_->groups;
    cairo_push_group(impl_->cr.get());
    // Inside a group drawing starts plain; the group's own alpha and blend apply when it is
    // painted back.
    impl_->state.alpha = 1;
    impl_->state.blend = BlendMode::normal;
    // Cairo carries the current operator into a new group, so it has to be reset along with the
    // state.
    cairo_set_operator(impl_->cr.get(), CAIRO_OPERATOR_OVER);
}

int Canvas::groupDepth() const {
    return impl_->groups;
}

void Canvas::popGroupAndPaint(double alpha, const std::optional<Shadow>& shadow) {
    // After this the outer state is current again, so the alpha and blend mode used below are
    // those from before pushGroup().
    CairoPattern pattern = impl_->popGroup();
    if (!pattern) {
        return;
    }
    const double a = clamp01(alpha);
    if (shadow) {
        cairo_pattern_t* p = pattern.get();
        // Painted before the group so that it lies beneath it. paintShadow() does not look at the
        // state's alpha, so it is multiplied in here.
        paintShadow(*shadow, a * impl_->state.alpha, [p](cairo_t* c) {
            // The shadow mask is usually coarser than the group; plain sampling is enough for
            // something about to be blurred, and far cheaper than filtered shrinking.
            const cairo_filter_t filter = cairo_pattern_get_filter(p);
            cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
            cairo_set_source(c, p);
            cairo_paint(c);
            // The same pattern is painted at full resolution afterwards, so its filter is put
            // back.
            cairo_pattern_set_filter(p, filter);
        });
    }
    cairo_set_source(impl_->cr.get(), pattern.get());
    impl_->paint(a);
}

void Canvas::popGroupAndPaintMasked(const Image& mask, const Rect& maskRect, double alpha) {
    // Popped before the rectangle is tested: an empty mask rectangle drops the content but still
    // leaves the stacks balanced.
    CairoPattern pattern = impl_->popGroup();
    if (!pattern || maskRect.isEmpty()) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    // Padded and clipped to its rectangle, so the mask's edges stay as sharp as the image's.
    const Rect r = maskRect.standardized();
    CairoPattern maskPattern = imagePattern(mask, r, impl_->filter(), CAIRO_EXTEND_PAD);
    const double a = clamp01(alpha) * impl_->state.alpha;
    // The masked result is put together in a group of its own, so the canvas's alpha and blend
    // mode act on it once, as one picture.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr);
    cairo_set_source(cr, pattern.get());
    // Only the mask's alpha counts here; its colours have no effect.
    cairo_mask(cr, maskPattern.get());
    // Popping also ends the clip set inside the group, so the paint that follows is bound by the
    // outer clip alone.
    cairo_pop_group_to_source(cr);
    if (a >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, a);
    }
}

void Canvas::popMaskAndPaintGroup(double alpha) {
    cairo_t* cr = impl_->cr.get();
    // Expects two open groups: the content pushed first, the mask pushed on top of it. With a
    // single one there is nothing to pair, and it is dropped.
    if (impl_->groups < 2) {
        discardGroup();
        return;
    }
    // The mask was pushed last and therefore comes off first; swapping these two lines would swap
    // their roles.
    CairoPattern mask = impl_->popGroup();
    CairoPattern content = impl_->popGroup();
    if (!mask || !content) {
        return;
    }
    // Read after both pops, so this is the alpha from before the content's group was opened.
    const double a = clamp01(alpha) * impl_->state.alpha;
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr, content.get());
    cairo_mask(cr, mask.get());
    cairo_pop_group_to_source(cr);
    if (a >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, a);
    }
}

void Canvas::discardGroup() {
    // The pattern is released on return without being painted.
    CairoPattern pattern = impl_->popGroup();
    (void)pattern;
}

void Canvas::drawShadow(const Path& path, const Shadow& shadow) {
    if (path.isEmpty()) {
        return;
    }
    // A new Cairo context starts with opaque black as its source, so the fill gives full coverage
    // inside the path.
    paintShadow(shadow, impl_->state.alpha, [&path](cairo_t* c) {
        appendPath(c, path);
        cairo_fill(c);
    });
}

// Draws the caster into an alpha-only mask, blurs it, colours it and paints the result at the
// shadow's offset. drawAlpha gets a context with the canvas's matrix and so can use the same
// coordinates. When nothing would show or a surface cannot be made, no shadow is drawn and no
// error is reported.
void Canvas::paintShadow(const Shadow& shadow, double alpha, const std::function<void(cairo_t*)>& drawAlpha) {
    const double opacity = clamp01(shadow.color.alpha) * clamp01(shadow.opacity) * alpha;
    if (opacity <= 0 || pixelWidth_ == 0 || pixelHeight_ == 0) {
        return;
    }
    cairo_t* cr = impl_->cr.get();
    // Sigma is half the blur radius, in pixels: a radius of 12 at scale 2 gives 12.
    const double sigmaPixels = std::max(0.0, shadow.blurRadius) / 2 * scale_;
    // A wide blur loses nothing when computed on a coarser grid: the mask is made at 1/k of the
    // canvas resolution (k up to 8) and smoothly scaled up when painted.
    const int k = std::clamp(static_cast<int>(sigmaPixels / 3), 1, 8);
    // Example: sigmaPixels 12 gives k = 4; at scale 2 the mask then has 0.5 pixels per point and
    // sigma falls to 3. Below 6 pixels k stays 1 and the mask has full resolution.
    const double maskScale = scale_ / k;
    const double sigma = sigmaPixels / k;
    // Beyond three sigma a Gaussian has almost nothing left, so this border holds the spread;
    // sigma 3 gives 9 + 1 = 10 pixels.
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 1;

    // What casts the shadow lies inside the clip; find it in mask pixels.
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    // The extents come in user space and are mapped to canvas points, because the mask is laid out
    // without the current transform.
    const Rect clipPoints = transform().apply(Rect(x0, y0, x1 - x0, y1 - y0));
    const Rect visible = clipPoints.intersection(bounds());
    if (visible.isEmpty()) {
        return;
    }
    const Rect content = Rect(visible.x() * maskScale, visible.y() * maskScale, visible.width() * maskScale,
                              visible.height() * maskScale)
                             .integral();
    if (content.isEmpty()) {
        return;
    }
    const int left = static_cast<int>(content.minX()) - margin;
    const int top = static_cast<int>(content.minY()) - margin;
    const int width = static_cast<int>(content.width()) + 2 * margin;
    const int height = static_cast<int>(content.height()) + 2 * margin;
    // Checked before allocating, since the margins are added on top of the visible area.
    if (!internal::isAllowedPixelSize(width, height)) {
        return;
    }
    CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_set_device_scale(mask.get(), maskScale, maskScale);
    // The offset is in mask pixels: with left = -10, canvas x 0 lands on mask column 10, which
    // leaves room for the blur on that side.
    cairo_surface_set_device_offset(mask.get(), -left, -top);
    {
        CairoContext c(cairo_create(mask.get()));
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        // The same matrix as the canvas, so a rotated or scaled caster lands in the mask as it
        // does on screen.
        cairo_set_matrix(c.get(), &ctm);
        drawAlpha(c.get());
    }
    // The blur works on the bytes directly, so Cairo has to finish its drawing before it and be
    // told of the change after it.
    cairo_surface_flush(mask.get());
    internal::blurAlpha(cairo_image_surface_get_data(mask.get()), width, height,
                        cairo_image_surface_get_stride(mask.get()), sigma);
    cairo_surface_mark_dirty(mask.get());

    // The shadow itself, coloured at the mask's resolution: Cairo scales a small colour image
    // up far faster than it scales a coverage mask.
    CairoSurface colored(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(colored.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    const Color& color = shadow.color;
    std::uint32_t palette[256];
    for (int level = 0; level < 256; ++level) {
        // ARGB32 stores colours already multiplied by alpha, so a goes into every channel. Full
        // coverage at opacity 0.5 in pure red gives 128 for both alpha and red. With a table of
        // 256 entries the rounding is done once per level instead of once per pixel.
        const double a = level / 255.0 * opacity;
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
        palette[level] = internal::packARGB(byte(a), byte(a * clamp01(color.red)),
                                            byte(a * clamp01(color.green)), byte(a * clamp01(color.blue)));
    }
    const unsigned char* coverage = cairo_image_surface_get_data(mask.get());
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    unsigned char* pixels = cairo_image_surface_get_data(colored.get());
    const int colorStride = cairo_image_surface_get_stride(colored.get());
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = coverage + static_cast<size_t>(y) * maskStride;
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<size_t>(y) * colorStride);
        for (int x = 0; x < width; ++x) {
            out[x] = palette[in[x]];
        }
    }
    cairo_surface_mark_dirty(colored.get());
    // Same scale and offset as the mask, so a coloured pixel covers the spot on the canvas that
    // its coverage came from.
    cairo_surface_set_device_scale(colored.get(), maskScale, maskScale);
    cairo_surface_set_device_offset(colored.get(), -left, -top);

    CairoPattern pattern(cairo_pattern_create_for_surface(colored.get()));
    cairo_matrix_t offset;
    // Negative because the pattern matrix leads from the canvas to the pattern: for an offset of
    // 4, canvas x 14 looks up x 10.
    cairo_matrix_init_translate(&offset, -shadow.offset.width, -shadow.offset.height);
    cairo_pattern_set_matrix(pattern.get(), &offset);
    // At k = 1 the shadow's pixels match the canvas's size and need no smoothing; a coarser mask
    // would show as blocks.
    cairo_pattern_set_filter(pattern.get(), k > 1 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_save(cr);
    // The mask already holds the transformed shape, so the matrix must not act again. It also
    // means that the offset is in canvas points and does not turn or grow with the current
    // transform, while clip and blend mode still apply.
    cairo_identity_matrix(cr);
    cairo_set_source(cr, pattern.get());
    cairo_paint(cr);
    cairo_restore(cr);
}

// The canvas keeps ownership, and the pointer ends with it or when takeImage() replaces the
// context. Code drawing through it has to close its own Cairo saves, which the stack in Impl does
// not see.
cairo_t* Canvas::cairoContext() const {
    return impl_->cr.get();
}

}  // namespace gfx
