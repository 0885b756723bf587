#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// A small ring that fills clockwise from the right as a download proceeds: a faint white track
// circle and, over it, the same circle in full white drawn up to the progress. The ring is
// 38 points across, at the view's top-left. Created with ui::make<PhotoDownloadProgressView>(frame).
// Main thread only.
class PhotoDownloadProgressView : public ui::View {
public:
    static constexpr double kRingCenter = 19;
    static constexpr double kRingRadius = 19;
    static constexpr double kRingLineWidth = 3;
    static constexpr double kTrackAlpha = 0.3;

    PhotoDownloadProgressView();
    explicit PhotoDownloadProgressView(const gfx::Rect& frame);

    // The download's fraction (none until the caller reports one); sets the ring's stroke end.
    [[nodiscard]] std::optional<double> progress() const { return progress_; }
    void setProgress(std::optional<double> progress);

    [[nodiscard]] const std::shared_ptr<ui::ShapeLayer>& trackLayer() const { return trackLayer_; }
    [[nodiscard]] const std::shared_ptr<ui::ShapeLayer>& topLayer() const { return topLayer_; }

private:
    void setUp();

    std::shared_ptr<ui::ShapeLayer> trackLayer_;
    std::shared_ptr<ui::ShapeLayer> topLayer_;
    std::optional<double> progress_;
};
