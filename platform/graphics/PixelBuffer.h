#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace gfx {

// Byte order of a pixel in memory.
enum class PixelFormat {
    bgra32,  // B, G, R, A: camera frames and the window's texture (Cairo's own layout)
    rgba32,  // R, G, B, A
    argb32,  // A, R, G, B: the alpha byte first, as the palm model's input buffer has it
};

// A writable bitmap of 4 bytes a pixel that camera frames, model inputs and the window host pass
// around. Colour channels are premultiplied by alpha, as the canvas draws them; opaque frames are
// unaffected. Rows may be padded: row y starts at data() + y × bytesPerRow().
//
// A value type owning its bytes (copies are deep). Not synchronised: one thread writes at a time.
class PixelBuffer {
public:
    // A zero-filled buffer. bytesPerRow defaults to width × 4 and may not be smaller. None when a
    // side is not positive or too large, or the size overflows.
    [[nodiscard]] static std::optional<PixelBuffer> create(int width,
                                                           int height,
                                                           PixelFormat format,
                                                           std::optional<int> bytesPerRow = std::nullopt);
    // The upright picture in the given format, one pixel per image pixel.
    [[nodiscard]] static std::optional<PixelBuffer> fromImage(const Image& image,
                                                              PixelFormat format = PixelFormat::bgra32);
    // Wraps bytes copied from elsewhere (a decoder, a test); none when they are too few.
    [[nodiscard]] static std::optional<PixelBuffer> fromBytes(std::span<const std::uint8_t> bytes,
                                                              int width,
                                                              int height,
                                                              PixelFormat format,
                                                              int bytesPerRow);

    [[nodiscard]] std::optional<Image> toImage(double scale = 1) const;

    // The region source (pixels, cut to the buffer) scaled to width × height, in the same format.
    [[nodiscard]] std::optional<PixelBuffer> scaled(const Rect& source,
                                                    int width,
                                                    int height,
                                                    Interpolation interpolation = Interpolation::high) const;
    [[nodiscard]] std::optional<PixelBuffer> converted(PixelFormat format) const;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int bytesPerRow() const { return bytesPerRow_; }
    [[nodiscard]] PixelFormat format() const { return format_; }
    [[nodiscard]] std::uint8_t* data() { return bytes_.data(); }
    [[nodiscard]] const std::uint8_t* data() const { return bytes_.data(); }
    [[nodiscard]] std::uint8_t* row(int y) { return bytes_.data() + static_cast<size_t>(y) * bytesPerRow_; }
    [[nodiscard]] const std::uint8_t* row(int y) const {
        return bytes_.data() + static_cast<size_t>(y) * bytesPerRow_;
    }
    [[nodiscard]] size_t byteCount() const { return bytes_.size(); }

    // One pixel as R, G, B, A (premultiplied, as stored), whatever the format; none outside.
    [[nodiscard]] std::optional<RGBA8> pixelAt(int x, int y) const;
    void setPixel(int x, int y, RGBA8 pixel);

private:
    PixelBuffer() = default;

    int width_ = 0;
    int height_ = 0;
    int bytesPerRow_ = 0;
    PixelFormat format_ = PixelFormat::bgra32;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace gfx
