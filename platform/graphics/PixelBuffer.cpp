/*
 * Holds pixels as rows of four bytes in one of three channel orders and moves them to and from
 * Cairo images. create is the gate for sizes: loading bytes, reading an image and converting
 * formats all get their storage from it. Scaling goes through Cairo, by way of toImage and back
 * through fromImage. Colours are kept premultiplied by alpha, as Cairo expects, and failure is
 * reported as an empty optional.
 */
#include "platform/graphics/PixelBuffer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/internal/Handles.h"
#include "platform/graphics/internal/Surfaces.h"

namespace gfx {

using internal::CairoContext;
using internal::CairoSurface;

namespace {

// Byte positions of R, G, B and A within a pixel of each format.
struct Layout {
    int r, g, b, a;
};

// Callers fetch this once and then index each pixel with it, so their loops need no branch on the
// format. In bgra32, red is byte 2 and alpha byte 3.
Layout layoutOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::bgra32:
            return {2, 1, 0, 3};
        case PixelFormat::rgba32:
            return {0, 1, 2, 3};
        case PixelFormat::argb32:
            return {1, 2, 3, 0};
    }
    return {2, 1, 0, 3};
}

// A row may be longer than its pixels but not shorter: 10 pixels need at least 40 bytes, and 64 is
// accepted. total is meaningful only when the result is true, as the multiplication is checked for
// overflow.
bool validBufferSize(int width, int height, int bytesPerRow, size_t& total) {
    if (!internal::isAllowedPixelSize(width, height) || bytesPerRow < width * 4) {
        return false;
    }
    return !__builtin_mul_overflow(static_cast<size_t>(bytesPerRow), static_cast<size_t>(height), &total);
}

// Reads a Cairo ARGB32 word as R, G, B, A.
RGBA8 fromWord(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)};
}

}  // namespace

std::optional<PixelBuffer> PixelBuffer::create(int width,
                                               int height,
                                               PixelFormat format,
                                               std::optional<int> bytesPerRow) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const int stride = bytesPerRow.value_or(width * 4);
    size_t total = 0;
    if (!validBufferSize(width, height, stride, total)) {
        return std::nullopt;
    }
    PixelBuffer buffer;
    buffer.width_ = width;
    buffer.height_ = height;
    buffer.bytesPerRow_ = stride;
    buffer.format_ = format;
    // All zero bytes mean transparent black in each of the formats.
    buffer.bytes_.assign(total, 0);
    return buffer;
}

std::optional<PixelBuffer> PixelBuffer::fromBytes(std::span<const std::uint8_t> bytes,
                                                  int width,
                                                  int height,
                                                  PixelFormat format,
                                                  int bytesPerRow) {
    std::optional<PixelBuffer> buffer = create(width, height, format, bytesPerRow);
    // The input must cover full rows including their padding, the last one too: 2 rows of 64 bytes
    // need 128. Checking before the copy prevents reading past the span; surplus bytes are
    // ignored.
    if (!buffer || bytes.size() < buffer->bytes_.size()) {
        return std::nullopt;
    }
    std::memcpy(buffer->bytes_.data(), bytes.data(), buffer->bytes_.size());
    return buffer;
}

std::optional<PixelBuffer> PixelBuffer::fromImage(const Image& image, PixelFormat format) {
    CairoSurface upright = internal::uprightSurface(image);
    if (!upright) {
        return std::nullopt;
    }
    const int w = cairo_image_surface_get_width(upright.get());
    const int h = cairo_image_surface_get_height(upright.get());
    std::optional<PixelBuffer> buffer = create(w, h, format);
    if (!buffer) {
        return std::nullopt;
    }
    const Layout l = layoutOf(format);
    const int stride = cairo_image_surface_get_stride(upright.get());
    const unsigned char* data = cairo_image_surface_get_data(upright.get());
    for (int y = 0; y < h; ++y) {
        // Cairo chooses its own row length, which may differ from the buffer's, so each side finds
        // its rows separately.
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::uint8_t* dst = buffer->row(y);
        for (int x = 0; x < w; ++x, dst += 4) {
            const RGBA8 p = fromWord(src[x]);
            dst[l.r] = p.r;
            dst[l.g] = p.g;
            dst[l.b] = p.b;
            dst[l.a] = p.a;
        }
    }
    return buffer;
}

std::optional<Image> PixelBuffer::toImage(double scale) const {
    CairoSurface surface = internal::createSurface(width_, height_);
    if (!surface) {
        return std::nullopt;
    }
    const Layout l = layoutOf(format_);
    const int stride = cairo_image_surface_get_stride(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = row(y);
        auto* dst = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x, src += 4) {
            const std::uint8_t a = src[l.a];
            // Keep the premultiplied invariant even for buffers filled by hand.
            dst[x] =
                internal::packARGB(a, std::min(src[l.r], a), std::min(src[l.g], a), std::min(src[l.b], a));
        }
    }
    // Cairo has to be told about pixels written directly to memory, or it may go on using what it
    // cached earlier.
    cairo_surface_mark_dirty(surface.get());
    return Image::adoptCairoSurface(surface.release(), scale);
}

std::optional<PixelBuffer> PixelBuffer::scaled(const Rect& source,
                                               int width,
                                               int height,
                                               Interpolation interpolation) const {
    // The source is cut to the buffer, so a region partly outside stretches just its visible part
    // over the whole target. One entirely outside gives no result.
    const Rect region = source.standardized().intersection(Rect(0, 0, width_, height_));
    if (region.isEmpty() || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    std::optional<Image> image = toImage();
    if (!image) {
        return std::nullopt;
    }
    CairoSurface target = internal::createSurface(width, height);
    if (!target) {
        return std::nullopt;
    }
    {
        // The inner scope destroys the context, and so ends the drawing, before the surface is
        // flushed and handed over.
        CairoContext cr(cairo_create(target.get()));
        cairo_scale(cr.get(), width / region.width(), height / region.height());
        // Added after the scale, this applies to coordinates first. For a 50 by 50 region at (10,
        // 20) drawn at 100 by 100, the source point (10, 20) lands on (0, 0) and (60, 70) on (100,
        // 100).
        cairo_translate(cr.get(), -region.x(), -region.y());
        cairo_set_source_surface(cr.get(), image->cairoSurface(), 0, 0);
        // Filter and extend belong to the pattern that setting the source has just created, so
        // they must come after it.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), internal::cairoFilter(interpolation));
        // Samples beyond the image repeat its edge pixels; otherwise the borders would fade into
        // transparency.
        cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(target.get());
    std::optional<Image> scaledImage = Image::adoptCairoSurface(target.release());
    if (!scaledImage) {
        return std::nullopt;
    }
    return fromImage(*scaledImage, format_);
}

// Only reorders bytes, so values are carried over as they are, without the limit to alpha that
// toImage applies. The result has rows without padding, whatever the row length here.
std::optional<PixelBuffer> PixelBuffer::converted(PixelFormat format) const {
    std::optional<PixelBuffer> out = create(width_, height_, format);
    if (!out) {
        return std::nullopt;
    }
    const Layout from = layoutOf(format_);
    const Layout to = layoutOf(format);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = row(y);
        std::uint8_t* dst = out->row(y);
        for (int x = 0; x < width_; ++x, src += 4, dst += 4) {
            dst[to.r] = src[from.r];
            dst[to.g] = src[from.g];
            dst[to.b] = src[from.b];
            dst[to.a] = src[from.a];
        }
    }
    return out;
}

std::optional<RGBA8> PixelBuffer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return std::nullopt;
    }
    const Layout l = layoutOf(format_);
    const std::uint8_t* p = row(y) + static_cast<size_t>(x) * 4;
    return RGBA8{p[l.r], p[l.g], p[l.b], p[l.a]};
}

// Positions outside the buffer are ignored. The colour is stored as given, so it should already be
// premultiplied.
void PixelBuffer::setPixel(int x, int y, RGBA8 pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const Layout l = layoutOf(format_);
    std::uint8_t* p = row(y) + static_cast<size_t>(x) * 4;
    p[l.r] = pixel.r;
    p[l.g] = pixel.g;
    p[l.b] = pixel.b;
    p[l.a] = pixel.a;
}

}  // namespace gfx
