/*
 * Decides whether a touch hits the button by looking at the alpha of its picture under the point.
 * pointInside does the cheap bounds test first, then consults the kept answer, and only then has
 * isAlphaVisibleAtPoint draw the picture and read one pixel.
 */
#include "Classes/Common/UI/Widget/ShapeButton.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"

bool ShapeButton::pointInside(const gfx::Point& point, const ui::Event* event) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Points outside the bounds return before the cache, so the kept point and answer are those of
    // the last point inside.
    if (!ui::Button::pointInside(point, event)) {
        return false;
    }
    if (point == lastHitPoint_) {
        return lastHitIsResponse_;
    }
    lastHitPoint_ = point;
    bool accepted = isAlphaVisibleAtPoint(point, currentImage(), false);
    // Either picture is enough: the background is drawn and read only when the image rejects the
    // point.
    if (!accepted) {
        accepted = isAlphaVisibleAtPoint(point, currentBackgroundImage(), true);
    }
    lastHitIsResponse_ = accepted;
    return accepted;
}

bool ShapeButton::isAlphaVisibleAtPoint(const gfx::Point& point,
                                        const std::optional<gfx::Image>& image,
                                        bool isBackground) const {
    const auto& ownImageView = imageView();
    if (!image || !ownImageView) {
        return false;
    }
    // The background fills the bounds; the image sits in the button's image view.
    const gfx::Rect viewFrame = isBackground ? bounds() : ownImageView->frame();
    const ui::ContentMode mode = isBackground ? ui::ContentMode::scaleToFill : ownImageView->contentMode();
    gfx::Point p = point - viewFrame.origin;

    const gfx::Size imageSize = image->size();
    const double viewWidth = viewFrame.width();
    const double viewHeight = viewFrame.height();
    if (viewWidth != 0 && viewHeight != 0) {
        const double ratioX = imageSize.width / viewWidth;
        const double ratioY = imageSize.height / viewHeight;
        switch (mode) {
            case ui::ContentMode::scaleToFill:
                p = {p.x * ratioX, p.y * ratioY};
                break;
            case ui::ContentMode::scaleAspectFit:
            case ui::ContentMode::scaleAspectFill: {
                // Image points per view point: fit takes the larger ratio, fill the smaller. A 100
                // by 50 image fitted in a 50 by 50 view has ratios 2 and 1, so k is 2: the point
                // (25, 25) maps to (50, 25), the image's centre, while (25, 5) maps to y = -15, in
                // the margin, and is rejected below.
                const double k = mode == ui::ContentMode::scaleAspectFit ? std::max(ratioX, ratioY)
                                                                         : std::min(ratioX, ratioY);
                p = {p.x * k + (imageSize.width - k * viewWidth) / 2,
                     p.y * k + (imageSize.height - k * viewHeight) / 2};
                break;
            }
            default:
                break;
        }
    }
    // A point beyond the picture (aspect-fit margins, or left of or above it) is never read.
    if (!(p.x >= 0 && p.y >= 0 && p.x < imageSize.width && p.y < imageSize.height)) {
        return false;
    }
    // The picture as drawn at its size in points, one pixel a point.
    const auto drawn = gfx::Image::render(imageSize, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(*image, gfx::Rect({0, 0}, imageSize));
    });
    if (!drawn) {
        return false;
    }
    const auto pixel = drawn->pixelAt(static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y)));
    return pixel && pixel->a / 255.0 >= criticalAlpha_;
}
