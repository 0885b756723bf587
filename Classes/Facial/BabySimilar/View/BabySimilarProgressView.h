#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// The thin bar of the similarity loading view: a faint grey track (666666 at alpha 0.1) with a
// "#8AF4FF" fill drawn as the shared line mask (ProgressLineMask.h) whose stroke end is the
// progress, the whole bar rounded by 30 so a thin bar gets round ends. An optional gradient
// outline (isShowborderLayer) is drawn as ProgressGradientView draws its border.
//
// Every layout pass resets the fill's stroke end to 0; its owner, the progress button, sets it
// again from `progress` on the next frame step, so the bar is only drawn by a running button.
// Made in code with ui::make<BabySimilarProgressView>(frame). Main thread only.
class BabySimilarProgressView : public ui::View {
public:
    static constexpr const char* kFillHex = "#8AF4FF";
    static constexpr const char* kTrackHex = "666666";
    static constexpr double kTrackAlpha = 0.1;
    static constexpr const char* kBorderStartHex = "4558FF";
    static constexpr const char* kBorderEndHex = "BB47FF";
    static constexpr double kCornerRadius = 30;
    static constexpr double kBorderLineWidth = 4;

    explicit BabySimilarProgressView(const gfx::Rect& frame = {});

    // The fraction shown, normally 0 to 1 (the button writes it and the stroke end together).
    double progress = 0;
    // Read at set-up and at layout.
    bool isShowborderLayer = false;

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
    void setupGradients();

    std::shared_ptr<ui::GradientLayer> borderGradientLayer_;
    std::shared_ptr<ui::ShapeLayer> borderShapeLayer_;
    std::shared_ptr<ui::GradientLayer> progressGradientLayer_;
    std::shared_ptr<ui::ShapeLayer> progressShapeLayer_;
};
