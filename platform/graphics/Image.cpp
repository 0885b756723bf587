/*
 * Creates, transforms and reads pictures whose pixels sit in one shared Cairo bitmap, while scale,
 * orientation and cap insets are plain values in each copy. Decoded files, raw pixels, crops and
 * upright redraws go through adoptCairoSurface, which checks a surface before it becomes storage.
 * Resizing, tinting and fading instead draw the picture on a new Canvas through render. Whatever
 * reads or encodes pixels first accounts for the orientation, either by redrawing the bitmap
 * upright or by mapping a single coordinate back.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/internal/Codecs.h"
#include "platform/graphics/internal/Surfaces.h"

namespace gfx {

using internal::CairoContext;
using internal::CairoSurface;

// Shared read-only by the copies of an image. Width and height are those of the bitmap as stored,
// before the orientation turns it, so code that wants the visible size must go through
// pixelWidth() and pixelHeight().
struct Image::Storage {
    CairoSurface surface;  // ARGB32, premultiplied, never drawn into once stored
    int width = 0;
    int height = 0;
};

ImageOrientation imageOrientationFromExif(int value) {
    switch (value) {
        case 2:
            return ImageOrientation::upMirrored;
        case 3:
            return ImageOrientation::down;
        case 4:
            return ImageOrientation::downMirrored;
        case 5:
            return ImageOrientation::leftMirrored;
        case 6:
            return ImageOrientation::right;
        case 7:
            return ImageOrientation::rightMirrored;
        case 8:
            return ImageOrientation::left;
        default:
            return ImageOrientation::up;
    }
}

// The two transposed orientations count as well, because they also swap width and height;
// pixelWidth() and pixelHeight() depend on this.
bool isQuarterTurn(ImageOrientation orientation) {
    switch (orientation) {
        case ImageOrientation::left:
        case ImageOrientation::right:
        case ImageOrientation::leftMirrored:
        case ImageOrientation::rightMirrored:
            return true;
        default:
            return false;
    }
}

namespace {

// Zero, negative, infinite and NaN scales become 1, so size() can divide by the scale without a
// check.
double sanitizedScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// "name@2x.png" → 2; the bundle's images carry their scale in the file name.
double scaleFromFileName(const std::filesystem::path& path) {
    static const std::regex pattern(R"(@([1-9])x$)");
    const std::string stem = path.stem().string();
    std::smatch match;
    if (std::regex_search(stem, match, pattern)) {
        return std::stod(match[1].str());
    }
    return 1;
}

}  // namespace

// The storage must not be null: the accessors dereference it unchecked.
Image::Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation)
    : storage_(std::move(storage)), scale_(sanitizedScale(scale)), orientation_(orientation) {}

std::optional<Image> Image::adoptCairoSurface(cairo_surface_t* surfaceIn,
                                              double scale,
                                              ImageOrientation orientation) {
    // Ownership is taken before the first check, so each early return below releases the surface.
    CairoSurface surface(surfaceIn);
    // The pixel readers address the data as 32-bit ARGB words, so another surface type or format
    // must not get past this point.
    if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface.get()) != CAIRO_FORMAT_ARGB32) {
        return std::nullopt;
    }
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    if (!internal::isAllowedPixelSize(w, h)) {
        return std::nullopt;
    }
    // Finishes pending drawing, as the stored pixels are later read directly from memory.
    cairo_surface_flush(surface.get());
    // Stored bitmaps are addressed in pixels, whatever scale the surface was drawn at.
    cairo_surface_set_device_scale(surface.get(), 1, 1);
    cairo_surface_set_device_offset(surface.get(), 0, 0);
    auto storage = std::make_shared<Storage>();
    storage->surface = std::move(surface);
    storage->width = w;
    storage->height = h;
    return Image(std::move(storage), scale, orientation);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, double scale) {
    std::optional<internal::DecodedBitmap> decoded;
    if (internal::looksLikePNG(bytes)) {
        decoded = internal::decodePNG(bytes);
    } else if (internal::looksLikeJPEG(bytes)) {
        decoded = internal::decodeJPEG(bytes);
    }
    if (!decoded) {
        return std::nullopt;
    }
    // release() hands the surface over, so it has one owner throughout. The pixels are not turned
    // here; the decoded orientation travels beside them.
    return adoptCairoSurface(decoded->surface.release(), scale, decoded->orientation);
}

std::optional<Image> Image::fromFile(const std::filesystem::path& path, std::optional<double> scale) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    // A scale given by the caller wins over the one in the file name.
    return decode(bytes, scale.value_or(scaleFromFileName(path)));
}

std::optional<Image> Image::fromRGBA(std::span<const std::uint8_t> data,
                                     int width,
                                     int height,
                                     AlphaFormat format,
                                     double scale) {
    // Must come before the casts below, which would turn a negative side into a huge unsigned
    // number.
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // 10 × 20 pixels need 800 bytes. Longer data is accepted and the rest ignored.
    size_t needed = 0;
    if (__builtin_mul_overflow(static_cast<size_t>(width), static_cast<size_t>(height), &needed) ||
        __builtin_mul_overflow(needed, size_t{4}, &needed) || data.size() < needed) {
        return std::nullopt;
    }
    CairoSurface surface = internal::createSurface(width, height);
    if (!surface) {
        return std::nullopt;
    }
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = data.data() + static_cast<size_t>(y) * width * 4;
        // Source rows are packed at width × 4 bytes, but Cairo chooses its own stride, so the two
        // row starts are computed separately.
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x, src += 4) {
            const std::uint8_t a = src[3];
            std::uint8_t r = src[0], g = src[1], b = src[2];
            if (format == AlphaFormat::straight) {
                r = internal::premultiply(r, a);
                g = internal::premultiply(g, a);
                b = internal::premultiply(b, a);
            } else {
                // A premultiplied channel cannot exceed its alpha: red 200 with alpha 128 is
                // stored as 128.
                r = std::min(r, a);
                g = std::min(g, a);
                b = std::min(b, a);
            }
            row[x] = internal::packARGB(a, r, g, b);
        }
    }
    // Tells Cairo that the pixels were changed behind its back; it has to follow the last write.
    cairo_surface_mark_dirty(surface.get());
    return adoptCairoSurface(surface.release(), scale);
}

std::optional<Image> Image::filled(const Color& color, Size size, double scale) {
    return render(size, scale, [&color](Canvas& canvas) {
        canvas.setBlendMode(BlendMode::copy);
        canvas.fill(color);
    });
}

std::optional<Image> Image::render(Size size, double scale, const std::function<void(Canvas&)>& draw) {
    Canvas canvas = Canvas::create(size, scale);
    // An empty canvas means the bitmap could not be had, and draw is then not called at all.
    if (canvas.pixelWidth() == 0 || canvas.pixelHeight() == 0) {
        return std::nullopt;
    }
    draw(canvas);
    return canvas.takeImage();
}

// A stored bitmap of 400 × 300 with orientation right reports 300 wide and 400 high; at scale 2,
// size() then gives 150 × 200 points.
int Image::pixelWidth() const {
    return isQuarterTurn(orientation_) ? storage_->height : storage_->width;
}

int Image::pixelHeight() const {
    return isQuarterTurn(orientation_) ? storage_->width : storage_->height;
}

Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

Image Image::withScale(double scale) const {
    Image copy = *this;
    copy.scale_ = sanitizedScale(scale);
    return copy;
}

Image Image::withOrientation(ImageOrientation orientation) const {
    Image copy = *this;
    copy.orientation_ = orientation;
    return copy;
}

Image Image::normalized() const {
    if (orientation_ == ImageOrientation::up) {
        return *this;
    }
    CairoSurface upright = internal::uprightSurface(*this);
    std::optional<Image> image = adoptCairoSurface(upright.release(), scale_);
    // On failure the receiver is returned with its orientation still set, so it is drawn the same
    // way but is not upright in memory.
    if (!image) {
        return *this;
    }
    // Adoption makes an image without cap insets, so they are carried over by hand.
    image->capInsets_ = capInsets_;
    return *image;
}

// Only the upright pixels reach the encoder; scale and cap insets are not passed on.
std::optional<Bytes> Image::encodePNG() const {
    CairoSurface upright = internal::uprightSurface(*this);
    if (!upright) {
        return std::nullopt;
    }
    return internal::encodePNG(upright.get());
}

std::optional<Bytes> Image::encodeJPEG(double quality) const {
    CairoSurface upright = internal::uprightSurface(*this);
    if (!upright) {
        return std::nullopt;
    }
    return internal::encodeJPEG(upright.get(), quality);
}

std::optional<RGBA8> Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return std::nullopt;
    }
    // Map the upright pixel's centre back into the stored bitmap instead of redrawing it.
    cairo_matrix_t m = internal::orientationMatrix(orientation_, storage_->width, storage_->height);
    // The matrix leads from stored to upright coordinates, and the lookup needs the opposite
    // direction.
    cairo_matrix_invert(&m);
    // The centre keeps the mapped point off pixel borders. In a bitmap 4 wide and mirrored left to
    // right, upright x = 0 maps from 0.5 to 3.5 and floors to column 3; the corner 0 would map to
    // 4, outside the bitmap.
    double rx = x + 0.5, ry = y + 0.5;
    cairo_matrix_transform_point(&m, &rx, &ry);
    const int sx = std::clamp(static_cast<int>(std::floor(rx)), 0, storage_->width - 1);
    const int sy = std::clamp(static_cast<int>(std::floor(ry)), 0, storage_->height - 1);
    cairo_surface_t* surface = storage_->surface.get();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t word;
    // ARGB32 is a word in native byte order with alpha in the top byte, so channels are taken by
    // shifting and not by byte position.
    std::memcpy(&word, data + static_cast<size_t>(sy) * stride + static_cast<size_t>(sx) * 4, 4);
    const auto a = static_cast<std::uint8_t>(word >> 24);
    return RGBA8{internal::unpremultiply(static_cast<std::uint8_t>(word >> 16), a),
                 internal::unpremultiply(static_cast<std::uint8_t>(word >> 8), a),
                 internal::unpremultiply(static_cast<std::uint8_t>(word), a), a};
}

Bytes Image::toRGBA(AlphaFormat format) const {
    CairoSurface upright = internal::uprightSurface(*this);
    if (!upright) {
        return {};
    }
    const int w = cairo_image_surface_get_width(upright.get());
    const int h = cairo_image_surface_get_height(upright.get());
    const int stride = cairo_image_surface_get_stride(upright.get());
    const unsigned char* data = cairo_image_surface_get_data(upright.get());
    // The output is packed without the stride's padding, the layout fromRGBA reads.
    Bytes out(static_cast<size_t>(w) * h * 4);
    std::uint8_t* dst = out.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x, dst += 4) {
            const std::uint32_t word = row[x];
            const auto a = static_cast<std::uint8_t>(word >> 24);
            auto r = static_cast<std::uint8_t>(word >> 16);
            auto g = static_cast<std::uint8_t>(word >> 8);
            auto b = static_cast<std::uint8_t>(word);
            if (format == AlphaFormat::straight) {
                r = internal::unpremultiply(r, a);
                g = internal::unpremultiply(g, a);
                b = internal::unpremultiply(b, a);
            }
            dst[0] = r;
            dst[1] = g;
            dst[2] = b;
            dst[3] = a;
        }
    }
    return out;
}

std::optional<Image> Image::resized(Size size, Interpolation interpolation) const {
    Image plain = *this;
    // With cap insets left in, drawImage would stretch in nine slices instead of evenly. The
    // result carries no insets.
    plain.capInsets_ = {};
    return render(size, scale_, [&](Canvas& canvas) {
        canvas.setInterpolation(interpolation);
        canvas.drawImage(plain, Rect({0, 0}, size));
    });
}

std::optional<Image> Image::cropped(const Rect& rect) const {
    if (rect.isNull()) {
        return std::nullopt;
    }
    // Points become pixels before rounding outwards. At scale 2, x = 10.25 with width 5 spans 20.5
    // to 30.5, which grows to 20 to 31, so 11 columns are kept if the picture reaches that far.
    const Rect pixels = Rect(rect.minX() * scale_, rect.minY() * scale_, rect.standardized().width() * scale_,
                             rect.standardized().height() * scale_)
                            .integral()
                            .intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    if (pixels.isEmpty()) {
        return std::nullopt;
    }
    // The edges are whole numbers within the picture by now, so the casts lose nothing.
    const int x0 = static_cast<int>(pixels.minX());
    const int y0 = static_cast<int>(pixels.minY());
    const int w = static_cast<int>(pixels.width());
    const int h = static_cast<int>(pixels.height());
    CairoSurface upright = internal::uprightSurface(*this);
    CairoSurface out = internal::createSurface(w, h);
    if (!upright || !out) {
        return std::nullopt;
    }
    CairoContext cr(cairo_create(out.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    // The negative offset moves pixel (x0, y0) of the picture to the origin of the output; the
    // source operator set above copies alpha unblended.
    cairo_set_source_surface(cr.get(), upright.get(), -x0, -y0);
    cairo_paint(cr.get());
    // The context lets go of the surface before it is stored, since a stored bitmap must not be
    // drawn into.
    cr.reset();
    return adoptCairoSurface(out.release(), scale_);
}

Image Image::tinted(const Color& color) const {
    Image plain = *this;
    plain.capInsets_ = {};
    std::optional<Image> result = render(size(), scale_, [&](Canvas& canvas) {
        // The order matters: the colour goes down first, and the picture then scales it by its own
        // alpha. A colour of alpha 0.5 under a pixel of alpha 0.5 ends at 0.25.
        canvas.fill(color);
        canvas.setBlendMode(BlendMode::destinationIn);
        canvas.drawImage(plain, Rect({0, 0}, size()));
    });
    // When no bitmap can be made, the picture comes back untinted.
    if (!result) {
        return *this;
    }
    result->capInsets_ = capInsets_;
    return *result;
}

Image Image::withAlpha(double alpha) const {
    // Insets are removed for the drawing, so the picture is copied evenly, and put back on the
    // result so it still stretches in slices later.
    Image plain = *this;
    plain.capInsets_ = {};
    std::optional<Image> result = render(size(), scale_, [&](Canvas& canvas) {
        canvas.drawImage(plain, Rect({0, 0}, size()), alpha);
    });
    if (!result) {
        return *this;
    }
    result->capInsets_ = capInsets_;
    return *result;
}

// Only records the insets; the bitmap stays shared and the stretching happens when the image is
// drawn.
Image Image::resizable(const EdgeInsets& capInsets) const {
    Image copy = *this;
    copy.capInsets_ = capInsets;
    return copy;
}

// The pointer is borrowed, with no reference added: it stays valid while some image shares this
// storage, and a caller that keeps it longer must take its own Cairo reference.
cairo_surface_t* Image::cairoSurface() const {
    return storage_->surface.get();
}

}  // namespace gfx
