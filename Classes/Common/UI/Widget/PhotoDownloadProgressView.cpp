/*
 * Draws a download's progress as two identical circular strokes, a faint track below and a bright
 * ring above, and moves only the upper one's stroke end when the progress changes.
 */
#include "Classes/Common/UI/Widget/PhotoDownloadProgressView.h"

#include <numbers>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Path.h"

namespace {

// Both rings come from here, so path and line width match exactly and the bright one covers the
// track; only the opacity differs.
std::shared_ptr<ui::ShapeLayer> makeRing(double alpha) {
    auto ring = ui::ShapeLayer::make();
    ring->setPath(
        gfx::Path::arc({PhotoDownloadProgressView::kRingCenter, PhotoDownloadProgressView::kRingCenter},
                       PhotoDownloadProgressView::kRingRadius, 0, 2 * std::numbers::pi, true));
    ring->setLineWidth(PhotoDownloadProgressView::kRingLineWidth);
    ring->setFillColor(gfx::colors::clear);
    ring->setStrokeColor(WidgetStyle::hexColor("#FFFFFF", alpha));
    return ring;
}

}  // namespace

PhotoDownloadProgressView::PhotoDownloadProgressView() {
    setUp();
}

PhotoDownloadProgressView::PhotoDownloadProgressView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void PhotoDownloadProgressView::setUp() {
    setBackgroundColor(gfx::colors::clear);
    trackLayer_ = makeRing(kTrackAlpha);
    layer().addSublayer(trackLayer_);
    topLayer_ = makeRing(1);
    topLayer_->setStrokeStart(0);
    topLayer_->setStrokeEnd(0);
    layer().addSublayer(topLayer_);
}

void PhotoDownloadProgressView::setProgress(std::optional<double> progress) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    progress_ = progress;
    // No progress yet draws like 0, an empty ring, while progress() still tells the two apart.
    topLayer_->setStrokeEnd(progress.value_or(0));
}
