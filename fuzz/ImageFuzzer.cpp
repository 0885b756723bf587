// Pictures from outside (PNG, JPEG with its EXIF orientation): a picture that decodes has a size
// within the library's limits, and its PNG encoding (upright) decodes to the same pixels.

#include "fuzz/support/FuzzSupport.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/internal/Codecs.h"

namespace {

// Larger pictures are decoded but not encoded again, to keep each run fast.
constexpr int kLargestRoundTrip = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzzsupport::bytesOf(data, size);
    if (const auto orientation = gfx::internal::jpegExifOrientation(bytes)) {
        FUZZ_CHECK(*orientation >= 1 && *orientation <= 8);
    }
    const auto image = gfx::Image::decode(bytes, 2);
    if (!image) {
        return 0;
    }
    FUZZ_CHECK(image->pixelWidth() >= 1 && image->pixelWidth() <= gfx::Image::kMaxSide);
    FUZZ_CHECK(image->pixelHeight() >= 1 && image->pixelHeight() <= gfx::Image::kMaxSide);
    if (static_cast<long long>(image->pixelWidth()) * image->pixelHeight() > kLargestRoundTrip) {
        return 0;
    }
    const auto png = image->encodePNG();
    FUZZ_CHECK(png);
    const auto again = gfx::Image::decode(*png);
    FUZZ_CHECK(again && again->orientation() == gfx::ImageOrientation::up);
    FUZZ_CHECK(again->pixelWidth() == image->pixelWidth() && again->pixelHeight() == image->pixelHeight());
    FUZZ_CHECK(again->toRGBA() == image->toRGBA());
    (void)image->normalized();
    return 0;
}
