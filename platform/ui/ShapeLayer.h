#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Layer.h"

namespace ui {

// A layer that draws a vector path: filled, stroked, or both, in the layer's own coordinates
// (the path may reach beyond the bounds; it is not clipped to them unless masksToBounds is set).
// strokeStart and strokeEnd draw only that stretch of the path's length, which is how progress
// rings and line-drawing animations are made ("strokeEnd" from 0 to 1); they do not affect the
// fill. A shape layer also serves as another layer's mask, where its alpha is what counts.
// Main thread only, like every layer.
class ShapeLayer : public Layer {
public:
    ShapeLayer() = default;
    [[nodiscard]] static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }

    [[nodiscard]] const std::optional<gfx::Path>& path() const { return path_; }
    void setPath(std::optional<gfx::Path> path);
    // Black by default; none leaves the inside empty.
    [[nodiscard]] const std::optional<gfx::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<gfx::Color> color);
    [[nodiscard]] gfx::FillRule fillRule() const { return fillRule_; }
    void setFillRule(gfx::FillRule rule);
    // None by default: nothing is stroked until a colour is set.
    [[nodiscard]] const std::optional<gfx::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<gfx::Color> color);
    [[nodiscard]] double lineWidth() const { return style_.lineWidth; }
    void setLineWidth(double width);
    [[nodiscard]] gfx::LineCap lineCap() const { return style_.cap; }
    void setLineCap(gfx::LineCap cap);
    [[nodiscard]] gfx::LineJoin lineJoin() const { return style_.join; }
    void setLineJoin(gfx::LineJoin join);
    void setMiterLimit(double limit);
    [[nodiscard]] const std::vector<double>& lineDashPattern() const { return style_.dashPattern; }
    void setLineDashPattern(std::vector<double> pattern);
    [[nodiscard]] double lineDashPhase() const { return style_.dashPhase; }
    void setLineDashPhase(double phase);
    [[nodiscard]] double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double start);
    [[nodiscard]] double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end);

    // Adds "path", "fillColor", "strokeColor", "lineWidth", "lineDashPhase", "miterLimit",
    // "strokeStart" and "strokeEnd".
    [[nodiscard]] std::optional<AnimationValue> valueForKeyPath(std::string_view keyPath) const override;
    bool setValueForKeyPath(std::string_view keyPath, const AnimationValue& value) override;

    void drawInContext(gfx::Canvas& canvas) const override;
    [[nodiscard]] bool drawsContent() const override;
    [[nodiscard]] gfx::Rect contentExtent() const override;

protected:
    ShapeLayer(const ShapeLayer&) = default;
    [[nodiscard]] std::shared_ptr<Layer> cloneProperties() const override;

private:
    std::optional<gfx::Path> path_;
    std::optional<gfx::Color> fillColor_ = gfx::colors::black;
    gfx::FillRule fillRule_ = gfx::FillRule::nonZero;
    std::optional<gfx::Color> strokeColor_;
    gfx::StrokeStyle style_;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace ui
