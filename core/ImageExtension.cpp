#include "core/ImageExtension.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Canvas.h"

namespace {

double screenScale() {
    return foundation::DeviceInfo::current().screenScale();
}

}  // namespace

std::optional<gfx::Image> ImageExtension::imageChangeColor(const gfx::Image& image, const gfx::Color& color) {
    const gfx::Size size = image.size();
    return gfx::Image::render(size, screenScale(), [&](gfx::Canvas& canvas) {
        canvas.fill(color);
        canvas.setBlendMode(gfx::BlendMode::destinationIn);
        canvas.drawImage(image, gfx::Rect({0, 0}, size), 1.0);
    });
}

std::optional<gfx::Image> ImageExtension::resize(const gfx::Image& image, gfx::Size size) {
    const float w = static_cast<float>(image.size().width);
    const float h = static_cast<float>(image.size().height);
    const float targetWidth = static_cast<float>(size.width);
    const float targetHeight = static_cast<float>(size.height);
    const float s = std::max(w / targetWidth, h / targetHeight);
    if (!(s > 0) || !(s < std::numeric_limits<float>::infinity())) {
        return std::nullopt;
    }
    const float drawnWidth = w / s;
    const float drawnHeight = h / s;
    const float x = (targetWidth - drawnWidth) * 0.5f;
    const float y = (targetHeight - drawnHeight) * 0.5f;

    const double pixelWidth = static_cast<double>(static_cast<std::int64_t>(size.width));
    const double pixelHeight = static_cast<double>(static_cast<std::int64_t>(size.height));
    // The stored bitmap, stretched into the rectangle without its orientation's turn.
    const gfx::Image bitmap = image.withOrientation(gfx::ImageOrientation::up);
    auto resized = gfx::Image::render({pixelWidth, pixelHeight}, 1.0, [&](gfx::Canvas& canvas) {
        canvas.setAntialias(true);
        canvas.setInterpolation(gfx::Interpolation::high);
        canvas.drawImage(bitmap, gfx::Rect({x, y}, {drawnWidth, drawnHeight}), 1.0);
    });
    if (!resized) {
        return std::nullopt;
    }
    return resized->withScale(image.scale()).withOrientation(image.orientation());
}

std::optional<gfx::Image> ImageExtension::imageWithAlpha(const gfx::Image& image, double alpha) {
    const gfx::Size size = image.size();
    return gfx::Image::render(size, screenScale(), [&](gfx::Canvas& canvas) {
        canvas.drawImage(image, gfx::Rect({0, 0}, size), alpha);
    });
}

std::optional<gfx::Image> ImageExtension::imageWithColor(const gfx::Color& color) {
    return imageWithColor(color, {1, 1});
}

std::optional<gfx::Image> ImageExtension::imageWithColor(const gfx::Color& color, gfx::Size size) {
    return gfx::Image::filled(color, size, 1.0);
}

std::optional<gfx::PixelBuffer> ImageExtension::pixelBufferFromImage(const gfx::Image& image) {
    const gfx::Image bitmap = image.withOrientation(gfx::ImageOrientation::up);
    const int width = bitmap.pixelWidth();
    const int height = bitmap.pixelHeight();
    auto buffer = gfx::PixelBuffer::create(width, height, gfx::PixelFormat::argb32);
    if (!buffer) {
        return std::nullopt;
    }
    const Bytes rgba = bitmap.toRGBA(gfx::AlphaFormat::premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = (static_cast<size_t>(y) * width + x) * 4;
            buffer->setPixel(x, y, gfx::RGBA8{rgba[at], rgba[at + 1], rgba[at + 2], 255});
        }
    }
    return buffer;
}

std::optional<gfx::Image> ImageExtension::imageFromRGBAData(std::span<const std::uint8_t> data,
                                                            std::int64_t width,
                                                            std::int64_t height) {
    if (width <= 0 || height <= 0 || width > gfx::Image::kMaxSide || height > gfx::Image::kMaxSide) {
        return std::nullopt;
    }
    std::int64_t pixels = 0;
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(width, height, &pixels) ||
        __builtin_mul_overflow(pixels, std::int64_t{4}, &bytes) ||
        static_cast<std::uint64_t>(bytes) > data.size()) {
        return std::nullopt;
    }
    return gfx::Image::fromRGBA(data, static_cast<int>(width), static_cast<int>(height),
                                gfx::AlphaFormat::premultiplied, 1.0);
}
