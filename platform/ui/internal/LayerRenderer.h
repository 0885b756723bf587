#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/Shadow.h"

namespace ui {
class Layer;
}

namespace ui::internal {

// A rectangle of whole device pixels, [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    [[nodiscard]] bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] int width() const { return x1 - x0; }
    [[nodiscard]] int height() const { return y1 - y0; }
    [[nodiscard]] long long area() const {
        return isEmpty() ? 0 : static_cast<long long>(width()) * height();
    }
    [[nodiscard]] PixelRect united(const PixelRect& o) const;
    [[nodiscard]] PixelRect intersected(const PixelRect& o) const;
    [[nodiscard]] bool intersects(const PixelRect& o) const { return !intersected(o).isEmpty(); }
    [[nodiscard]] PixelRect inflated(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    // The pixels a rectangle of points covers under a transform to device pixels, grown by one
    // pixel for antialiasing.
    [[nodiscard]] static PixelRect covering(const gfx::Rect& rect, const gfx::AffineTransform& toDevice);
};

// What the renderer keeps on a layer between frames: its own content as a raster, the rasters of
// its shadow and of its whole subtree when it is drawn as one raster, and what the last frame of the
// compositor drew of it.
struct LayerRenderState {
    struct Raster {
        std::optional<gfx::Image> image;
        std::uint64_t version = 0;
        double scale = 0;
        bool aligned = false;
        // Aligned rasters: the fractional device offset baked in, and the pixel origin of the
        // raster relative to the layer's whole-pixel device origin.
        double fracX = 0;
        double fracY = 0;
        int offsetX = 0;
        int offsetY = 0;
        // Unaligned rasters: the rectangle of the layer's space it covers and the transform's
        // linear part it was made for.
        gfx::Rect extent;
        double a = 1, b = 0, c = 0, d = 1;
        // Subtree and shadow rasters: a stamp of what they show.
        std::uint64_t stamp = 0;
    };
    Raster content;
    // The content raster drawn through a turning or scaling transform, in device pixels.
    Raster transformed;
    Raster shadow;
    Raster subtree;

    // The compositor's records of the last frame this layer took part in.
    std::uint64_t compositor = 0;
    std::uint64_t frame = 0;
    std::uint64_t version = 0;
    std::uint64_t contentVersion = 0;
    bool animated = false;
    PixelRect ownRect;
    PixelRect subtreeRect;
};

// Draws layer trees onto a canvas, reusing each layer's rasters while they are current.
//
// Everything drawn is a pure function of the layer tree's presentation at one clock time, and
// every drawing step is local to the pixels it covers except blurs, which are drawn whole into
// their own rasters. So drawing only inside a damaged rectangle gives exactly the pixels that
// drawing everything would give there: the compositor relies on this.
class LayerRenderer {
public:
    struct Options {
        double scale = 1;
        // Rasters are reused and kept; without it each is drawn afresh and dropped.
        bool useCache = true;
        // Device pixels outside this rectangle need not be drawn.
        std::optional<PixelRect> cull;
        // The compositor whose last walk recorded the rectangles used for culling.
        std::uint64_t compositor = 0;
        std::uint64_t frame = 0;
    };

    explicit LayerRenderer(Options options) : options_(options) {}

    // Draws the layer at its place in its superlayer's space, which the canvas's current
    // transform maps.
    void draw(gfx::Canvas& canvas, const Layer& layer, double alpha = 1);
    // Draws the layer in its own bounds space (its position, transform and the anchor ignored).
    void drawInOwnSpace(gfx::Canvas& canvas, const Layer& layer, bool clipToBounds);

    // Culling for the next draw calls (the compositor sets it per damaged rectangle).
    void setCull(const PixelRect& rect) { options_.cull = rect; }
    // What a layer drawn as one raster's raster shows, for the compositor's change check.
    [[nodiscard]] std::uint64_t subtreeStampForWalk(const Layer& model) { return subtreeStamp(model); }

    // The presentation used for a layer during this renderer's life (computed once).
    [[nodiscard]] const Layer& presented(const Layer& layer);

    // The local rectangle the layer and its sublayers may draw into.
    [[nodiscard]] static gfx::Rect subtreeExtent(const Layer& layer);
    [[nodiscard]] static std::optional<gfx::Image> renderToImage(const Layer& layer,
                                                                 double scale,
                                                                 std::optional<gfx::Rect> area,
                                                                 bool clipToBounds);
    // The scale snapshots for transitions are taken at: the last compositor's, else the screen's.
    [[nodiscard]] static double defaultScale();
    static void setDefaultScale(double scale);

    // The rectangle the layer's own drawing covers (content, background, border, contents image
    // overflow) in its bounds space; null when it draws nothing itself.
    [[nodiscard]] static gfx::Rect ownExtent(const Layer& presentation);
    // How far a shadow reaches beyond what casts it.
    [[nodiscard]] static gfx::Rect shadowExtent(const Layer& presentation, const gfx::Rect& casting);
    [[nodiscard]] static bool drawsAsOneRaster(const Layer& presentation);
    [[nodiscard]] static LayerRenderState& stateOf(const Layer& layer);

private:
    void drawBody(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha, bool clip);
    // The body drawn into a group painted at alpha, through the layer's mask if it has one.
    void drawBodyInGroup(gfx::Canvas& canvas,
                         const Layer& model,
                         const Layer& p,
                         double alpha,
                         bool clip,
                         const std::optional<gfx::Shadow>& shadow = std::nullopt);
    void drawSublayers(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha, bool clip);
    void drawOwnContent(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha);
    void drawTransition(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha, bool clip);
    void drawPathShadow(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha);
    void drawAsOneRaster(gfx::Canvas& canvas, const Layer& model, const Layer& p, double alpha);
    void blitDevice(gfx::Canvas& canvas, const gfx::Image& image, int x, int y, double alpha);
    [[nodiscard]] std::uint64_t subtreeStamp(const Layer& model);
    [[nodiscard]] bool culled(const Layer& model) const;

    Options options_;
    // Inside a raster of its own the frame's culling rectangle does not apply.
    int insideRaster_ = 0;
    std::unordered_map<const Layer*, std::shared_ptr<const Layer>> presented_;
};

// Keeps a window's frame buffer and redraws only what changed between frames.
//
// Each frame starts with a walk over the tree's presentation that computes every layer's device
// rectangles and compares each layer's change counters with what the last frame recorded: a
// changed look damages the layer's own rectangle, a changed geometry or structure (and any running
// animation) its whole subtree's, old and new. The damaged rectangles are merged, cleared and
// redrawn through the LayerRenderer with culling; all else keeps last frame's pixels.
class Compositor {
public:
    Compositor(gfx::Size size, double scale);

    void resize(gfx::Size size, double scale);
    [[nodiscard]] double scale() const { return scale_; }
    [[nodiscard]] gfx::Size size() const { return size_; }

    // Redraws what changed; returns the rectangles redrawn (device pixels).
    std::vector<PixelRect> renderFrame(const Layer& root);
    // The next frame redraws everything.
    void invalidate() { fullRedraw_ = true; }

    [[nodiscard]] const gfx::PixelBuffer& framebuffer() const { return *buffer_; }
    [[nodiscard]] std::optional<gfx::Image> image() const;
    // Whether the last frame drew a running animation (so another frame will differ).
    [[nodiscard]] bool hadAnimations() const { return hadAnimations_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frame_; }

    // Draws the whole tree afresh into a new image, with no raster reused: the reference the
    // incremental frames must match.
    [[nodiscard]] static std::optional<gfx::Image> renderFromScratch(const Layer& root,
                                                                     gfx::Size size,
                                                                     double scale);

private:
    PixelRect walk(LayerRenderer& renderer,
                   const Layer& model,
                   const gfx::AffineTransform& parentToDevice,
                   const PixelRect& clip);
    void damage(const PixelRect& rect);

    std::uint64_t id_;
    gfx::Size size_;
    double scale_;
    std::unique_ptr<gfx::PixelBuffer> buffer_;
    std::uint64_t frame_ = 0;
    bool fullRedraw_ = true;
    bool hadAnimations_ = false;
    std::vector<PixelRect> damage_;
};

}  // namespace ui::internal
