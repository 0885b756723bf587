/*
 * Makes a standalone layer whose only job is to cast a shadow; it joins no layer tree here.
 */
#include "Classes/Common/UI/Widget/ShadowLayer.h"

std::shared_ptr<ui::Layer> makeShadowLayer(const gfx::Color& color,
                                           const gfx::Rect& frame,
                                           double cornerRadius,
                                           double shadowRadius,
                                           double shadowOpacity,
                                           const gfx::Size& shadowOffset) {
    auto layer = ui::Layer::make();
    layer->setFrame(frame);
    layer->setCornerRadius(cornerRadius);
    // The shadow is cast from what the layer draws, so it needs an opaque fill; clipping stays off
    // because the shadow falls outside the bounds.
    layer->setBackgroundColor(gfx::colors::white);
    layer->setMasksToBounds(false);
    layer->setShadowColor(color);
    layer->setShadowOffset(shadowOffset);
    layer->setShadowOpacity(shadowOpacity);
    layer->setShadowRadius(shadowRadius);
    return layer;
}
