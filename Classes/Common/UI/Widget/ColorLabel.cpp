#include "Classes/Common/UI/Widget/ColorLabel.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gradient.h"

void ColorLabel::setColorList(std::vector<gfx::Color> colors) {
    colorList_ = std::move(colors);
    setNeedsDisplay();
}

void ColorLabel::drawText(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (colorList_.empty()) {
        Label::drawText(canvas, rect);
        return;
    }
    // The gradient, seen through the text's own alpha.
    canvas.pushGroup();
    canvas.fillLinearGradient(rect, gfx::Gradient(colorList_), {0, 0.5}, {1, 0.5});
    canvas.pushGroup();
    Label::drawText(canvas, rect);
    canvas.popMaskAndPaintGroup();
}
