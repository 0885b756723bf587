#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// A rounded progress bar: a gradient border around a gradient fill that grows from the left as
// `progress` goes from 0 to 1.
//
// Both gradients run from "#4558FF" on the left to "#BB47FF" on the right. The border is the
// border gradient seen through a stroked rounded rectangle; the fill, inset 1 point, is the fill
// gradient seen through a line across its middle as thick as the fill is high, with round caps,
// whose stroke end is the progress. The layers follow the view's size at every layout. Created
// with ui::make<ProgressGradientView>(frame). Main thread only.
class ProgressGradientView : public ui::View {
public:
    static constexpr const char* kStartColorHex = "#4558FF";
    static constexpr const char* kEndColorHex = "#BB47FF";
    static constexpr double kBorderCornerRadius = 30;
    static constexpr double kBorderLineWidth = 4;
    static constexpr double kFillInset = 1;

    ProgressGradientView();
    explicit ProgressGradientView(const gfx::Rect& frame);

    // The fill's share of the width, 0 to 1; sets the fill's stroke end too.
    [[nodiscard]] double progress() const { return progress_; }
    void setProgress(double progress);

    // Kept for owners that style the bar; the drawing itself uses the constants above.
    [[nodiscard]] double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    [[nodiscard]] double customCornerRadius() const { return customCornerRadius_; }
    void setCustomCornerRadius(double radius) { customCornerRadius_ = radius; }
    [[nodiscard]] gfx::RectCorner corners() const { return corners_; }
    void setCorners(gfx::RectCorner corners) { corners_ = corners; }

    [[nodiscard]] const std::shared_ptr<ui::GradientLayer>& Border_GradientLayer() const {
        return borderGradientLayer_;
    }
    [[nodiscard]] const std::shared_ptr<ui::ShapeLayer>& Border_ShapeLayer() const {
        return borderShapeLayer_;
    }
    [[nodiscard]] const std::shared_ptr<ui::GradientLayer>& Progress_GradientLayer() const {
        return progressGradientLayer_;
    }
    [[nodiscard]] const std::shared_ptr<ui::ShapeLayer>& Progress_ShapeLayer() const {
        return progressShapeLayer_;
    }

    void layoutSubviews() override;

private:
    void setUp();
    void updateLayers();

    double progress_ = 0;
    double borderWidth_ = kBorderLineWidth;
    double customCornerRadius_ = 10;
    gfx::RectCorner corners_ = gfx::RectCorner::allCorners;
    std::shared_ptr<ui::GradientLayer> borderGradientLayer_;
    std::shared_ptr<ui::ShapeLayer> borderShapeLayer_;
    std::shared_ptr<ui::GradientLayer> progressGradientLayer_;
    std::shared_ptr<ui::ShapeLayer> progressShapeLayer_;
};
