/*
 * Cuts a gradient down to a bar by masking it with a thick horizontal line: attach() sets the mask
 * up once, layOut() refits both layers to each new size.
 */
#include "Classes/Common/UI/Widget/ProgressLineMask.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Path.h"

void ProgressLineMask::attach(ui::GradientLayer& gradient, const std::shared_ptr<ui::ShapeLayer>& line) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    line->setFillColor(std::nullopt);
    line->setStrokeColor(gfx::colors::black);
    line->setLineCap(gfx::LineCap::round);
    gradient.setMask(line);
}

void ProgressLineMask::layOut(ui::GradientLayer& gradient, ui::ShapeLayer& line, const gfx::Rect& frame) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    gradient.setFrame(frame);
    // The mask lies in the gradient's own coordinates, so the frame's origin is dropped.
    const gfx::Rect own = frame.isNull() ? gfx::Rect() : gfx::Rect(0, 0, frame.width(), frame.height());
    line.setFrame(own);
    gfx::Path path;
    path.moveTo({0, own.height() / 2});
    path.lineTo({own.width(), own.height() / 2});
    line.setPath(path);
    line.setLineWidth(own.height());
}
