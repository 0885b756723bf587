#pragma once

#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

// A dashed horizontal line through the view's vertical middle, edge to edge, as thick as the view
// is high, with round dash ends. The owner may change the colour and the dash lengths (painted
// and skipped lengths in turn, starting with a painted one at the left edge). Created with
// ui::make<DashView>(frame). Main thread only.
class DashView : public ui::View {
public:
    DashView();
    explicit DashView(const gfx::Rect& frame);

    [[nodiscard]] const gfx::Color& dashColor() const { return dashColor_; }
    void setDashColor(const gfx::Color& color);
    [[nodiscard]] const std::vector<double>& lengths() const { return lengths_; }
    void setLengths(std::vector<double> lengths);

    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    gfx::Color dashColor_ = gfx::colors::white.withAlpha(0.18);
    // The built-in pattern: equal dashes and gaps of 4 points.
    std::vector<double> lengths_{4, 4};
};
