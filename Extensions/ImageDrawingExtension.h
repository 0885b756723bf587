#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

// The app's image repairs: orientation, circular crop, tint and centre stretch. Each returns a new
// image and leaves its receiver alone; an image that cannot be redrawn comes back unchanged.
// (The recolouring, resizing and conversion operations of the core library are ImageExtension.)
//
// Stateless; callable from any thread.
class ImageDrawingExtension {
public:
    ImageDrawingExtension() = delete;

    // The picture redrawn with its bitmap upright (orientation up), of the same size in points and
    // the same scale. An image that is already up is returned as it is.
    [[nodiscard]] static gfx::Image fixOrientation(const gfx::Image& image);
    // A square of the shorter side at the image's scale, clipped to its inscribed circle, with
    // the picture centred in it (a 300 × 200 image is drawn at (-50, 0) into 200 × 200).
    [[nodiscard]] static gfx::Image circleImage(const gfx::Image& image);
    // The colour wherever the picture is opaque, with the picture's alpha, at the image's size
    // and scale.
    [[nodiscard]] static gfx::Image tintedImage(const gfx::Image& image, const gfx::Color& color);
    // A resizable copy whose cap insets leave only its centre point to stretch.
    [[nodiscard]] static gfx::Image centreStretchedImage(const gfx::Image& image);
};
