#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Layer.h"

// A new layer that casts a soft shadow under a rounded card or button: the given frame and corner
// radius, a white background, no clipping, and the shadow's colour, radius, opacity and offset.
// The caller inserts it below the view it shades. Main thread only.
[[nodiscard]] std::shared_ptr<ui::Layer> makeShadowLayer(const gfx::Color& color,
                                                         const gfx::Rect& frame,
                                                         double cornerRadius,
                                                         double shadowRadius,
                                                         double shadowOpacity,
                                                         const gfx::Size& shadowOffset);
