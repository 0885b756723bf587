#pragma once

#include <numbers>

#include "platform/graphics/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// The outline of the result bubbles: rounded top-right, bottom-right and bottom-left corners of
// radius 10, the left edge 6 points in from y = 8 down, and a sharp tail at the top-left corner
// pointing up and left. The result row and the failure row clip their bubble to it. Main thread.
struct QuestionBubble {
    static constexpr double kRadius = 10;
    static constexpr double kLeftInset = 6;
    static constexpr double kTailDepth = 8;

    [[nodiscard]] static gfx::Path path(double w, double h) {
        constexpr double pi = std::numbers::pi;
        gfx::Path p;
        p.moveTo({0, 0});
        p.lineTo({w - kRadius, 0});
        p.addArc({w - kRadius, kRadius}, kRadius, 3 * pi / 2, 0, true);
        p.lineTo({w, h - kRadius});
        p.addArc({w - kRadius, h - kRadius}, kRadius, 0, pi / 2, true);
        p.lineTo({16, h});
        p.addArc({16, h - kRadius}, kRadius, pi / 2, pi, true);
        p.lineTo({kLeftInset, kTailDepth});
        p.close();
        return p;
    }

    // Masks the view's layer to the outline of its bounds as they are now.
    static void mask(ui::View& view) {
        const auto bounds = view.bounds();
        auto shape = ui::ShapeLayer::make();
        shape->setFrame(bounds);
        shape->setPath(path(bounds.width(), bounds.height()));
        view.layer().setMask(shape);
    }
};
