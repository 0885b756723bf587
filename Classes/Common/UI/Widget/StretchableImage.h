#pragma once

#include <optional>

#include "platform/graphics/Image.h"

// The chat bubbles' images stretch about their centre point only: cap insets of half the image's
// height less 0.5 at top and bottom and half its width less 0.5 at left and right, so corners and
// tails keep their shape at any size. Stateless.
struct StretchableImage {
    [[nodiscard]] static gfx::EdgeInsets centreCapInsets(const gfx::Size& size) {
        const double v = size.height / 2 - 0.5;
        const double h = size.width / 2 - 0.5;
        return {v, h, v, h};
    }
    // None stays none.
    [[nodiscard]] static std::optional<gfx::Image> aboutCentre(const std::optional<gfx::Image>& image) {
        if (!image) {
            return std::nullopt;
        }
        return image->resizable(centreCapInsets(image->size()));
    }
};
