/*
 * Redraws, crops, tints or stretches an image, each function working independently of the others.
 */
#include "Extensions/ImageDrawingExtension.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"

gfx::Image ImageDrawingExtension::fixOrientation(const gfx::Image& image) {
    if (image.orientation() == gfx::ImageOrientation::up) {
        return image;
    }
    return image.normalized();
}

gfx::Image ImageDrawingExtension::circleImage(const gfx::Image& image) {
    const gfx::Size size = image.size();
    const double side = std::min(size.width, size.height);
    auto circle = gfx::Image::render({side, side}, image.scale(), [&](gfx::Canvas& canvas) {
        // The clip must be set before drawing, because it limits only what is drawn after it.
        canvas.clipToPath(gfx::Path::ellipse({0, 0, side, side}), gfx::FillRule::nonZero);
        canvas.drawImage(image, {(side - size.width) / 2, (side - size.height) / 2, size.width, size.height});
    });
    // If rendering yields no image, the original comes back uncropped.
    return circle.value_or(image);
}

gfx::Image ImageDrawingExtension::tintedImage(const gfx::Image& image, const gfx::Color& color) {
    return image.tinted(color);
}

gfx::Image ImageDrawingExtension::centreStretchedImage(const gfx::Image& image) {
    const gfx::Size size = image.size();
    // Half the size less half a point on each side leaves a centre of one point: a height of 40
    // gives caps of 19.5 above and below.
    const double vertical = size.height * 0.5 - 0.5;
    const double horizontal = size.width * 0.5 - 0.5;
    return image.resizable({vertical, horizontal, vertical, horizontal});
}
