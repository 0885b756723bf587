#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"

// The app's own image operations, added to the platform's image type: recolouring, resizing,
// fading and making images, and converting between images, pixel buffers and raw RGBA bytes. The
// instance operations take the receiver as their first argument and return a new image; none
// changes its receiver. None is returned for an empty size or a bitmap that cannot be made.
//
// Stateless; callable from any thread.
class ImageExtension {
public:
    ImageExtension() = delete;

    // A silhouette: an image of the receiver's size at the screen's scale, the colour wherever the
    // receiver is opaque, with the receiver's alpha (filled with the colour, then the receiver drawn
    // over it with the destination-in blend). Transparent areas stay transparent.
    [[nodiscard]] static std::optional<gfx::Image> imageChangeColor(const gfx::Image& image,
                                                                    const gfx::Color& color);

    // The receiver scaled to fit inside `size` and centred on a transparent canvas of exactly
    // size.width × size.height pixels (each truncated to a whole number): with s the larger of
    // w / W and h / H (in single precision), it is drawn w / s by h / s at ((W − w / s) / 2,
    // (H − h / s) / 2). The stored bitmap is drawn as it is (not turned), and the result keeps the
    // receiver's scale and orientation, as the platform's bitmap contexts do.
    [[nodiscard]] static std::optional<gfx::Image> resize(const gfx::Image& image, gfx::Size size);

    // The receiver drawn at the origin at the given opacity, on a canvas of its size at the screen's
    // scale.
    [[nodiscard]] static std::optional<gfx::Image> imageWithAlpha(const gfx::Image& image, double alpha);

    // A 1 × 1 image of the colour, at scale 1.
    [[nodiscard]] static std::optional<gfx::Image> imageWithColor(const gfx::Color& color);
    // An image of the given size at scale 1, filled wholly with the colour.
    [[nodiscard]] static std::optional<gfx::Image> imageWithColor(const gfx::Color& color, gfx::Size size);

    // A new buffer of the stored bitmap's pixel size in the ARGB format, the image drawn over its whole
    // area. Its alpha byte is skipped (set to 255): translucent pixels show over black, so the colour
    // bytes are the premultiplied ones.
    [[nodiscard]] static std::optional<gfx::PixelBuffer> pixelBufferFromImage(const gfx::Image& image);

    // A new image copied from width × height pixels of 4 bytes (R, G, B, A, premultiplied alpha) in
    // rows of width × 4 bytes. None when a side is not positive or beyond the bitmap limit, when
    // width × height × 4 overflows, or when `data` holds fewer bytes than that. The bytes need only
    // live during the call.
    [[nodiscard]] static std::optional<gfx::Image> imageFromRGBAData(std::span<const std::uint8_t> data,
                                                                     std::int64_t width,
                                                                     std::int64_t height);
};
