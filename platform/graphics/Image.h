#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/foundation/Bytes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Canvas;

// How the stored bitmap is turned to be seen, with the platform's names (and the EXIF
// orientation each comes from). left and right are the quarter turns: an image whose bitmap must
// be turned a quarter clockwise to look right (a portrait phone photo, EXIF 6) is `right`.
enum class ImageOrientation {
    up,             // EXIF 1
    down,           // EXIF 3: half turn
    left,           // EXIF 8: a quarter turn anticlockwise
    right,          // EXIF 6: a quarter turn clockwise
    upMirrored,     // EXIF 2: mirrored left to right
    downMirrored,   // EXIF 4: mirrored top to bottom
    leftMirrored,   // EXIF 5: transposed
    rightMirrored,  // EXIF 7: transposed the other way
};

// The orientation an EXIF orientation value stands for; up for anything outside 1...8.
[[nodiscard]] ImageOrientation imageOrientationFromExif(int value);
[[nodiscard]] bool isQuarterTurn(ImageOrientation orientation);

// How scaled images are sampled. `high` is Cairo's good filter (box filtering when shrinking),
// which is what the app's "high quality interpolation" asks for at a bearable cost.
enum class Interpolation { nearest, linear, high };

// Whether colour channels in raw byte buffers are multiplied by alpha.
enum class AlphaFormat { premultiplied, straight };

// An immutable picture: a 32-bit bitmap (premultiplied alpha) with a scale and an orientation.
//
// The size is in points: the bitmap's pixel size, turned by the orientation, divided by the
// scale (a 3x image of 300 × 300 pixels is 100 × 100 points). Drawing an image on a canvas
// honours its orientation; pixel access and encoding see it as drawn (upright).
//
// Copies share the bitmap, so an Image is cheap to pass by value; every operation returns a new
// image and leaves the receiver alone. Images may be shared between threads.
class Image {
public:
    // Decodes PNG or JPEG bytes (told apart by their signatures). A JPEG's EXIF orientation
    // becomes the image's orientation. None for another format, damaged data, or a picture larger
    // than the canvas limit of 32,767 pixels a side or 128 megapixels in all.
    [[nodiscard]] static std::optional<Image> decode(std::span<const std::uint8_t> bytes, double scale = 1);
    // Reads and decodes a file. Without a scale, a name ending in "@2x" or "@3x" before its
    // extension gives that scale, any other name 1.
    [[nodiscard]] static std::optional<Image> fromFile(const std::filesystem::path& path,
                                                       std::optional<double> scale = std::nullopt);
    // Copies width × height pixels of 4 bytes (R, G, B, A) in rows of width × 4 bytes. None when
    // a side is not positive or too large, when width × height × 4 overflows, or when data holds
    // fewer bytes than that. Premultiplied colour channels above their alpha are clamped to it.
    [[nodiscard]] static std::optional<Image> fromRGBA(std::span<const std::uint8_t> data,
                                                       int width,
                                                       int height,
                                                       AlphaFormat format = AlphaFormat::premultiplied,
                                                       double scale = 1);
    // An image of the given size filled wholly with one colour.
    [[nodiscard]] static std::optional<Image> filled(const Color& color, Size size, double scale = 1);
    // Draws into a transparent bitmap of size × scale pixels (each side rounded up) and returns
    // it as an image of that scale. None for an empty or oversized bitmap.
    [[nodiscard]] static std::optional<Image> render(Size size,
                                                     double scale,
                                                     const std::function<void(Canvas&)>& draw);

    [[nodiscard]] Size size() const;
    [[nodiscard]] double scale() const { return scale_; }
    [[nodiscard]] ImageOrientation orientation() const { return orientation_; }
    // Pixel size as drawn (after the orientation's turn).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    // Copies that share the bitmap but claim another scale or orientation.
    [[nodiscard]] Image withScale(double scale) const;
    [[nodiscard]] Image withOrientation(ImageOrientation orientation) const;
    // The same picture with its bitmap redrawn upright (orientation up); unchanged when it already
    // is, or when the bitmap cannot be made.
    [[nodiscard]] Image normalized() const;

    // PNG keeps every pixel exactly; JPEG drops alpha (translucent pixels show over black) and
    // takes a quality from 0 (smallest) to 1 (best). Both encode the picture upright.
    [[nodiscard]] std::optional<Bytes> encodePNG() const;
    [[nodiscard]] std::optional<Bytes> encodeJPEG(double quality) const;

    // The pixel at (x, y) of the upright bitmap, colour channels divided by alpha; none outside.
    [[nodiscard]] std::optional<RGBA8> pixelAt(int x, int y) const;
    // The upright bitmap as R, G, B, A bytes in rows of pixelWidth() × 4 bytes. With the default
    // premultiplied format, fromRGBA(toRGBA()) gives back every byte.
    [[nodiscard]] Bytes toRGBA(AlphaFormat format = AlphaFormat::premultiplied) const;

    // The picture stretched to a size in points, at the same scale. None for an empty size.
    [[nodiscard]] std::optional<Image> resized(Size size,
                                               Interpolation interpolation = Interpolation::high) const;
    // The part inside rect (points, in the upright picture), cut to whole pixels outwards and to
    // the picture's bounds; none when nothing is left.
    [[nodiscard]] std::optional<Image> cropped(const Rect& rect) const;
    // A silhouette: the colour wherever the picture is opaque, with the picture's alpha
    // (fill with the colour, then keep it only where the picture is, "destination in").
    [[nodiscard]] Image tinted(const Color& color) const;
    // The picture drawn at the given opacity.
    [[nodiscard]] Image withAlpha(double alpha) const;

    // Cap insets (points) for drawing stretched in nine slices: the corners keep their size, the
    // edges stretch along one axis and the centre along both. Drawing such an image through
    // Canvas::drawImage stretches it this way.
    [[nodiscard]] Image resizable(const EdgeInsets& capInsets) const;
    [[nodiscard]] const EdgeInsets& capInsets() const { return capInsets_; }
    [[nodiscard]] bool isResizable() const { return !capInsets_.isZero(); }

    // True when both share one bitmap (a copy, or a re-scaled or re-oriented copy).
    [[nodiscard]] bool sharesBitmapWith(const Image& other) const { return storage_ == other.storage_; }

    // The stored bitmap (an image surface in Cairo's ARGB32 format, not turned by the
    // orientation), for code that hands pictures to other Cairo users: the window host, the web
    // view, the vector animation player. It must not be drawn into.
    [[nodiscard]] cairo_surface_t* cairoSurface() const;
    // Takes ownership of an ARGB32 image surface that nobody draws into any more (released
    // also when it is refused). Its device scale and offset are reset: bitmaps are in pixels.
    [[nodiscard]] static std::optional<Image> adoptCairoSurface(
        cairo_surface_t* surface,
        double scale = 1,
        ImageOrientation orientation = ImageOrientation::up);

    // Largest side and pixel count any bitmap of the library may have.
    static constexpr int kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 27;

private:
    struct Storage;
    Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation);

    std::shared_ptr<const Storage> storage_;
    double scale_ = 1;
    ImageOrientation orientation_ = ImageOrientation::up;
    EdgeInsets capInsets_;
};

}  // namespace gfx
