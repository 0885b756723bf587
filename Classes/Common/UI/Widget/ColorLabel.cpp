/*
 * Paints the label's text with a horizontal gradient, using the base class's own text drawing as
 * the mask.
 */
#include "Classes/Common/UI/Widget/ColorLabel.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gradient.h"

void ColorLabel::setColorList(std::vector<gfx::Color> colors) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    colorList_ = std::move(colors);
    setNeedsDisplay();
}

void ColorLabel::drawText(gfx::Canvas& canvas, const gfx::Rect& rect) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (colorList_.empty()) {
        Label::drawText(canvas, rect);
        return;
    }
    // The gradient, seen through the text's own alpha.
    canvas.pushGroup();
    canvas.fillLinearGradient(rect, gfx::Gradient(colorList_), {0, 0.5}, {1, 0.5});
    // The text needs a group of its own above the gradient's: only its alpha counts as the mask,
    // so its colour doesn't show.
    canvas.pushGroup();
    Label::drawText(canvas, rect);
    canvas.popMaskAndPaintGroup();
}
