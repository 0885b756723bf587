#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"

// The fill of the app's gradient progress bars: the gradient seen through a straight line across
// the middle of its frame, as thick as the frame is high, with round caps. Only the stroke's
// coverage counts in a mask, so the stroke end is the progress: what shows is the gradient from the
// left up to that point. ProgressGradientView and the similarity bar share it and differ only in
// colours, track and rounding. Main thread only, like the layers.
class ProgressLineMask {
public:
    ProgressLineMask() = delete;

    // Makes `line` the stroke-only mask of `gradient` (clear fill, opaque stroke, round caps).
    static void attach(ui::GradientLayer& gradient, const std::shared_ptr<ui::ShapeLayer>& line);
    // Gives both layers `frame` and `line` the path across its middle at the frame's height. The
    // stroke end is left as it is; callers set it from their progress.
    static void layOut(ui::GradientLayer& gradient, ui::ShapeLayer& line, const gfx::Rect& frame);
};
