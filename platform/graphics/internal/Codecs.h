#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/foundation/Bytes.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/internal/Handles.h"

// PNG (through Cairo) and JPEG (through TurboJPEG) for Image. Every decoder checks the declared
// picture size against the library's limits before it allocates.
namespace gfx::internal {

struct DecodedBitmap {
    CairoSurface surface;  // ARGB32
    ImageOrientation orientation = ImageOrientation::up;
};

[[nodiscard]] bool looksLikePNG(std::span<const std::uint8_t> bytes);
[[nodiscard]] bool looksLikeJPEG(std::span<const std::uint8_t> bytes);

[[nodiscard]] std::optional<DecodedBitmap> decodePNG(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::optional<DecodedBitmap> decodeJPEG(std::span<const std::uint8_t> bytes);

// The EXIF orientation (1...8) of a JPEG, when its first APP1 segment holds one.
[[nodiscard]] std::optional<int> jpegExifOrientation(std::span<const std::uint8_t> bytes);

[[nodiscard]] std::optional<Bytes> encodePNG(cairo_surface_t* surface);
[[nodiscard]] std::optional<Bytes> encodeJPEG(cairo_surface_t* surface, double quality);

}  // namespace gfx::internal
