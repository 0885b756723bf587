/*
 * Recognises, decodes and encodes PNG and JPEG data, with Cairo ARGB32 surfaces as the bitmap
 * side. A decoder checks the signature, reads the declared size from the header, tests it with
 * isAllowedPixelSize(), and then decodes the pixels. Failure comes back as an empty optional. JPEG
 * pixels are not rotated: the EXIF orientation is looked up separately and travels beside the
 * surface in DecodedBitmap. The functions share no state between calls; PNG streaming keeps its
 * position in a cursor local to the call.
 */
#include "platform/graphics/internal/Codecs.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/graphics/internal/Surfaces.h"

namespace gfx::internal {

namespace {

constexpr std::uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller guarantees four readable bytes. Each high byte is widened before its shift, since a
// promoted int would overflow for a first byte of 0x80 or more. Bytes 00 00 01 2C give 300.
std::uint32_t readBE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Read position for Cairo's PNG callback. It borrows the bytes, and offset never passes their
// size, which keeps the subtraction in readFromCursor() from wrapping.
struct ReadCursor {
    std::span<const std::uint8_t> bytes;
    size_t offset = 0;
};

cairo_status_t readFromCursor(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    // Cairo needs exactly length bytes, so a short remainder is an error and not a partial read.
    if (cursor->bytes.size() - cursor->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo hands over the PNG in pieces, so each call appends to the Bytes behind closure.
cairo_status_t appendToBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo decodes opaque PNGs as RGB24, whose fourth byte is undefined; the library keeps every
// bitmap in ARGB32, and painting RGB24 onto it makes every pixel opaque.
CairoSurface toARGB32(CairoSurface surface) {
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    CairoSurface out = createSurface(w, h);
    if (!out) {
        return {};
    }
    CairoContext cr(cairo_create(out.get()));
    // SOURCE replaces the destination pixels, alpha included, instead of blending with them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(out.get());
    return out;
}

}  // namespace

// The length test comes first, so memcmp never reads past a short span.
bool looksLikePNG(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kPNGSignature &&
           std::memcmp(bytes.data(), kPNGSignature, sizeof kPNGSignature) == 0;
}

// FF D8 is the start-of-image marker; the third FF begins the marker that follows it.
bool looksLikeJPEG(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<DecodedBitmap> decodePNG(std::span<const std::uint8_t> bytes) {
    // The IHDR chunk comes first: signature (8), length (4), "IHDR" (4), width (4), height (4).
    if (!looksLikePNG(bytes) || bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // Offset 16 is 8 + 4 + 4, and the height follows at 20; the 24-byte minimum above covers both
    // reads.
    const std::uint32_t width = readBE32(bytes.data() + 16);
    const std::uint32_t height = readBE32(bytes.data() + 20);
    if (!isAllowedPixelSize(width, height)) {
        return std::nullopt;
    }
    // Starts at 0 because Cairo reads the signature itself. A local is enough: the whole stream is
    // read before the call below returns.
    ReadCursor cursor{bytes, 0};
    CairoSurface surface(cairo_image_surface_create_from_png_stream(readFromCursor, &cursor));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    surface = toARGB32(std::move(surface));
    if (!surface) {
        return std::nullopt;
    }
    return DecodedBitmap{std::move(surface), ImageOrientation::up};
}

// Walks the JPEG segments up to the image data. Each is FF, a marker byte and a big-endian length
// that counts its own two bytes but not the marker. A segment at 2 with length 16 puts the next
// one at 2 + 2 + 16 = 20.
std::optional<int> jpegExifOrientation(std::span<const std::uint8_t> bytes) {
    if (!looksLikeJPEG(bytes)) {
        return std::nullopt;
    }
    size_t pos = 2;
    while (pos + 4 <= bytes.size()) {
        if (bytes[pos] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {  // image data or end: no more metadata
            return std::nullopt;
        }
        const size_t length = static_cast<size_t>(bytes[pos + 2]) << 8 | bytes[pos + 3];
        // A length below 2 would make the size computed below wrap around, and the segment must
        // end within the data.
        if (length < 2 || pos + 2 + length > bytes.size()) {
            return std::nullopt;
        }
        const std::uint8_t* segment = bytes.data() + pos + 4;
        const size_t size = length - 2;
        // Fourteen bytes are the 6-byte Exif header plus the 8-byte TIFF header, which makes the
        // fixed reads at TIFF offsets 0 to 7 valid. An APP1 segment with other content is passed
        // over and the walk goes on.
        if (marker == 0xE1 && size >= 14 && std::memcmp(segment, "Exif\0\0", 6) == 0) {
            const std::uint8_t* tiff = segment + 6;
            const size_t tiffSize = size - 6;
            bool little;
            if (tiff[0] == 'I' && tiff[1] == 'I') {
                little = true;
            } else if (tiff[0] == 'M' && tiff[1] == 'M') {
                little = false;
            } else {
                return std::nullopt;
            }
            // These readers follow the file's byte order and do no bounds checks; callers
            // establish the range first.
            auto u16 = [&](size_t at) -> std::uint32_t {
                return little ? (tiff[at] | tiff[at + 1] << 8) : (tiff[at] << 8 | tiff[at + 1]);
            };
            auto u32 = [&](size_t at) -> std::uint32_t {
                return little ? (u16(at) | u16(at + 2) << 16) : (u16(at) << 16 | u16(at + 2));
            };
            if (u16(2) != 42) {
                return std::nullopt;
            }
            // The directory offset counts from the TIFF header, not from the segment. Subtracting
            // after the first comparison avoids overflow with a huge offset.
            const std::uint32_t ifd = u32(4);
            if (ifd > tiffSize || tiffSize - ifd < 2) {
                return std::nullopt;
            }
            const std::uint32_t count = u16(ifd);
            for (std::uint32_t i = 0; i < count; ++i) {
                // Entries are 12 bytes each after a 2-byte count: with the directory at 8, entry 1
                // starts at 8 + 2 + 12 = 22.
                const size_t entry = ifd + 2 + static_cast<size_t>(i) * 12;
                // The count comes from the file, so every entry is checked before it is read.
                if (entry + 12 > tiffSize) {
                    return std::nullopt;
                }
                // 0x0112 is the orientation tag. An entry holds tag (2), type (2), count (4) and
                // value (4), hence the value at offset 8.
                if (u16(entry) == 0x0112) {
                    // SHORT, one value, stored at the start of the value field.
                    if (u16(entry + 2) != 3) {
                        return std::nullopt;
                    }
                    const std::uint32_t value = u16(entry + 8);
                    if (value >= 1 && value <= 8) {
                        return static_cast<int>(value);
                    }
                    return std::nullopt;
                }
            }
            return std::nullopt;
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

std::optional<DecodedBitmap> decodeJPEG(std::span<const std::uint8_t> bytes) {
    if (!looksLikeJPEG(bytes)) {
        return std::nullopt;
    }
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr) {
        return std::nullopt;
    }
    // Destroys the decompressor on every return path below.
    struct Closer {
        tjhandle h;
        ~Closer() { tjDestroy(h); }
    } closer{handle};

    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0 ||
        !isAllowedPixelSize(width, height)) {
        return std::nullopt;
    }
    CairoSurface surface = createSurface(width, height);
    if (!surface) {
        return std::nullopt;
    }
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, so
    // that it drops anything it cached.
    cairo_surface_flush(surface.get());
    // Cairo's ARGB32 word in memory: B, G, R, A on little-endian machines, A, R, G, B otherwise.
    const int pixelFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
    const int status = tjDecompress2(handle, data, size, cairo_image_surface_get_data(surface.get()), width,
                                     cairo_image_surface_get_stride(surface.get()), height, pixelFormat, 0);
    // A warning (a truncated or slightly damaged file) still leaves a usable picture, as on the
    // phone, where such photos show with a grey tail.
    if (status != 0 && tjGetErrorCode(handle) != TJERR_WARNING) {
        return std::nullopt;
    }
    cairo_surface_mark_dirty(surface.get());
    // A JPEG without a usable orientation counts as EXIF 1, which is upright.
    const ImageOrientation orientation = imageOrientationFromExif(jpegExifOrientation(bytes).value_or(1));
    return DecodedBitmap{std::move(surface), orientation};
}

std::optional<Bytes> encodePNG(cairo_surface_t* surface) {
    Bytes out;
    if (cairo_surface_write_to_png_stream(surface, appendToBytes, &out) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> encodeJPEG(cairo_surface_t* surface, double quality) {
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) {
        return std::nullopt;
    }
    struct Closer {
        tjhandle h;
        ~Closer() { tjDestroy(h); }
    } closer{handle};

    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // NaN must go before the rounding, whose integer result would be unspecified.
    if (std::isnan(quality)) {
        quality = 1;
    }
    // Quality 0.9 gives 90 and full chroma, 0.85 gives 85 and halved chroma, and 0 is raised to 1,
    // the lowest value TurboJPEG takes.
    const int q = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
    // Full colour resolution for the best qualities (debug frames, saved results), the usual
    // halved chroma otherwise.
    const int subsampling = q >= 90 ? TJSAMP_444 : TJSAMP_420;
    const int pixelFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
    // A null pointer makes TurboJPEG allocate the output, which must be released with tjFree; the
    // bytes are copied out first.
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // Premultiplied channels with alpha ignored are the picture over black.
    const int status = tjCompress2(handle, cairo_image_surface_get_data(surface), width, stride, height,
                                   pixelFormat, &jpeg, &jpegSize, subsampling, q, TJFLAG_ACCURATEDCT);
    if (status != 0 || jpeg == nullptr) {
        tjFree(jpeg);
        return std::nullopt;
    }
    Bytes out(jpeg, jpeg + jpegSize);
    tjFree(jpeg);
    return out;
}

}  // namespace gfx::internal
