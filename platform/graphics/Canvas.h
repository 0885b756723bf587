#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/Shadow.h"

typedef struct _cairo cairo_t;

namespace gfx {

class PixelBuffer;
class TextLayout;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
    double lineWidth = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
    // Alternating painted and skipped lengths; empty for a solid line.
    std::vector<double> dashPattern;
    double dashPhase = 0;

    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;

    [[nodiscard]] static StrokeStyle width(double lineWidth,
                                           LineCap cap = LineCap::butt,
                                           LineJoin join = LineJoin::miter) {
        StrokeStyle style;
        style.lineWidth = lineWidth;
        style.cap = cap;
        style.join = join;
        return style;
    }
};

// How what is drawn combines with what is already there (Porter-Duff and separable blends).
// sourceIn, destinationIn, destinationOut, sourceOut and copy also clear what lies outside the
// drawn shape inside the clip, so they are normally used with a shape that covers the clip.
enum class BlendMode {
    normal,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    clear,
    copy,
    sourceIn,
    sourceOut,
    sourceAtop,
    destinationOver,
    destinationIn,
    destinationOut,
    destinationAtop,
    xorMode,
    plusLighter,
};

// A drawing surface over an in-memory bitmap: views and layers draw themselves here, the window
// renders its tree into one, and screens render share cards and long screenshots with it.
//
// Drawing is in points. A canvas made for a size and a scale has size × scale pixels (each side
// rounded up) and starts with the identity transform, a clip of its bounds, alpha 1 and the
// normal blend mode; save()/restore() keep and bring back the transform, clip, alpha, blend mode
// and interpolation. Groups (pushGroup) collect drawing offscreen and paint it back as one layer,
// which is how layer opacity, masks and shadows combine correctly.
//
// Move-only; one thread draws on a canvas at a time. Cairo does the drawing.
class Canvas {
public:
    // A transparent canvas. A negative or non-finite size counts as zero; a side beyond the pixel
    // limit is cut to it. A canvas of zero pixels draws nothing and makes no image.
    [[nodiscard]] static Canvas create(Size size, double scale = 1);
    // Draws straight into a BGRA buffer (the window's texture); none for other formats. The
    // buffer must outlive the canvas and keep its size while it is drawn on.
    [[nodiscard]] static std::optional<Canvas> wrap(PixelBuffer& buffer, double scale = 1);

    Canvas(Canvas&&) noexcept;
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    [[nodiscard]] Size size() const { return size_; }
    [[nodiscard]] double scale() const { return scale_; }
    [[nodiscard]] int pixelWidth() const { return pixelWidth_; }
    [[nodiscard]] int pixelHeight() const { return pixelHeight_; }
    [[nodiscard]] Rect bounds() const { return Rect({0, 0}, size_); }

    // A copy of the pixels drawn so far (later drawing does not change it), at the canvas scale.
    [[nodiscard]] std::optional<Image> makeImage() const;
    // The same image without copying the bitmap: the canvas is empty afterwards. A canvas that
    // wraps a pixel buffer hands over a copy and keeps drawing into the buffer.
    [[nodiscard]] std::optional<Image> takeImage();

    void save();
    void restore();
    // Saves now and restores when the guard goes out of scope.
    class [[nodiscard]] SavedState {
    public:
        explicit SavedState(Canvas& canvas) : canvas_(&canvas) { canvas_->save(); }
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;
        ~SavedState() { canvas_->restore(); }

    private:
        Canvas* canvas_;
    };

    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    void setTransform(const AffineTransform& transform);
    // From the current user space to the canvas's points.
    [[nodiscard]] AffineTransform transform() const;

    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, const CornerRadii& radii);
    void clipToPath(const Path& path, FillRule rule = FillRule::nonZero);
    // The clip's bounding box in user space.
    [[nodiscard]] Rect clipBounds() const;

    // Multiplies into everything drawn after it (until restore); 1 is opaque.
    void setAlpha(double alpha);
    [[nodiscard]] double alpha() const;
    void setBlendMode(BlendMode mode);
    [[nodiscard]] BlendMode blendMode() const;
    void setInterpolation(Interpolation interpolation);
    void setAntialias(bool on);

    // Clears to transparent, through the clip.
    void clear();
    void clearRect(const Rect& rect);
    // Covers the whole clip.
    void fill(const Color& color);

    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, const Color& color, const StrokeStyle& style = {});
    void fillRoundedRect(const Rect& rect, const CornerRadii& radii, const Color& color);
    void strokeRoundedRect(const Rect& rect,
                           const CornerRadii& radii,
                           const Color& color,
                           const StrokeStyle& style = {});
    void fillEllipse(const Rect& rect, const Color& color);
    void strokeEllipse(const Rect& rect, const Color& color, const StrokeStyle& style = {});
    void fillPath(const Path& path, const Color& color, FillRule rule = FillRule::nonZero);
    void strokePath(const Path& path, const Color& color, const StrokeStyle& style = {});

    // Gradients fill the whole clip, padding beyond their ends with the end colours; clip first
    // to paint a shape with one.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end);
    void drawRadialGradient(const Gradient& gradient,
                            Point startCenter,
                            double startRadius,
                            Point endCenter,
                            double endRadius);
    // A gradient layer's geometry: start and end in unit coordinates of rect ((0, 0) is its
    // top-left corner, (1, 1) its bottom-right), painted inside rect only.
    void fillLinearGradient(const Rect& rect,
                            const Gradient& gradient,
                            Point unitStart = {0.5, 0},
                            Point unitEnd = {0.5, 1});
    // Elliptical, centred at unitCenter; unitEdge lies on the outermost ellipse (the distances in
    // x and y, scaled by the rect's sides, are its radii).
    void fillRadialGradient(const Rect& rect,
                            const Gradient& gradient,
                            Point unitCenter = {0.5, 0.5},
                            Point unitEdge = {1, 1});

    // Draws the image (turned by its orientation) into rect, scaled to fill it; a resizable image
    // is drawn in nine slices.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1);
    // Places the image in bounds by mode; the part outside bounds is cut off.
    void drawImage(const Image& image, const Rect& bounds, ContentMode mode, double alpha = 1);
    // Nine-slice drawing with explicit cap insets (points of the image). Insets larger than rect
    // shrink in proportion.
    void drawImageNineSlice(const Image& image,
                            const Rect& rect,
                            const EdgeInsets& capInsets,
                            double alpha = 1);

    // Text laid out by TextLayout, its top-left corner at origin.
    void drawText(const TextLayout& layout, Point origin);

    // Starts collecting drawing offscreen (saving the state as save() does).
    void pushGroup();
    // Ends the innermost group and paints it at alpha, with an optional shadow under it (the
    // shadow takes the group's alpha too, as a layer's shadow does).
    void popGroupAndPaint(double alpha = 1, const std::optional<Shadow>& shadow = std::nullopt);
    // Ends the innermost group and paints it where the mask image, drawn into maskRect, is
    // opaque (by its alpha).
    void popGroupAndPaintMasked(const Image& mask, const Rect& maskRect, double alpha = 1);
    // Ends two groups: the innermost is the mask (only its alpha counts), the one below it the
    // content, which is painted through the mask. This is a layer with a mask layer.
    void popMaskAndPaintGroup(double alpha = 1);
    // Ends the innermost group without painting it.
    void discardGroup();
    [[nodiscard]] int groupDepth() const;

    // A shadow cast by a shape alone (a layer's shadow path), in the shadow's colour.
    void drawShadow(const Path& path, const Shadow& shadow);

    // The underlying Cairo context for code that speaks Cairo itself (the web view's container,
    // the vector animation player). Its user space is this canvas's; leave its state as found.
    [[nodiscard]] cairo_t* cairoContext() const;

private:
    struct Impl;
    explicit Canvas(std::unique_ptr<Impl> impl);
    // Paints shadow where drawAlpha, run on an offscreen context with this canvas's transform,
    // leaves alpha.
    void paintShadow(const Shadow& shadow, double alpha, const std::function<void(cairo_t*)>& drawAlpha);

    std::unique_ptr<Impl> impl_;
    Size size_;
    double scale_ = 1;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;

    friend class Image;
    friend class TextLayout;
};

}  // namespace gfx
