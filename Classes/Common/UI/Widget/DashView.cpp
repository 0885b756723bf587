/*
 * Strokes one line across the rect passed to draw; both setters store their value and then ask for
 * a redraw, which is when the new look appears.
 */
#include "Classes/Common/UI/Widget/DashView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"

DashView::DashView() {
    setBackgroundColor(gfx::colors::clear);
}

DashView::DashView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::colors::clear);
}

void DashView::setDashColor(const gfx::Color& color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    dashColor_ = color;
    setNeedsDisplay();
}

void DashView::setLengths(std::vector<double> lengths) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    lengths_ = std::move(lengths);
    setNeedsDisplay();
}

void DashView::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    gfx::Path line;
    line.moveTo({rect.minX(), rect.midY()});
    line.lineTo({rect.maxX(), rect.midY()});
    // A rect 2 points high gives a 2-point line, and its round caps extend each dash by 1 point at
    // both ends, so a 4-point gap shows as 2.
    gfx::StrokeStyle style = gfx::StrokeStyle::width(rect.height(), gfx::LineCap::round);
    style.dashPattern = lengths_;
    style.dashPhase = 0;
    canvas.strokePath(line, dashColor_, style);
}
