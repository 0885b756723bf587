/*
 * Shows a progress bar with two gradient layers, each cut to shape by a mask: a stroked outline
 * for the border and a thick line for the fill. setUp() builds the layers once, updateLayers()
 * refits them to the bounds, and setProgress() changes no layer but the fill's mask, through its
 * stroke end. Size and progress can therefore change independently.
 */
#include "Classes/Common/UI/Widget/ProgressGradientView.h"

#include "Classes/Common/UI/Widget/ProgressLineMask.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Transaction.h"

namespace {

std::shared_ptr<ui::GradientLayer> makeBarGradient() {
    auto gradient = ui::GradientLayer::make();
    gradient->setColors({WidgetStyle::hexColor(ProgressGradientView::kStartColorHex),
                         WidgetStyle::hexColor(ProgressGradientView::kEndColorHex)});
    // In unit coordinates, both points at half height make the colours run level from the left
    // edge to the right.
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    return gradient;
}

}  // namespace

ProgressGradientView::ProgressGradientView() {
    setUp();
}

ProgressGradientView::ProgressGradientView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

void ProgressGradientView::setUp() {
    borderGradientLayer_ = makeBarGradient();
    borderShapeLayer_ = ui::ShapeLayer::make();
    borderShapeLayer_->setFillColor(std::nullopt);
    borderShapeLayer_->setStrokeColor(gfx::colors::black);
    borderShapeLayer_->setLineWidth(kBorderLineWidth);
    borderGradientLayer_->setMask(borderShapeLayer_);
    layer().addSublayer(borderGradientLayer_);

    progressGradientLayer_ = makeBarGradient();
    progressGradientLayer_->setMasksToBounds(true);
    progressShapeLayer_ = ui::ShapeLayer::make();
    ProgressLineMask::attach(*progressGradientLayer_, progressShapeLayer_);
    progressShapeLayer_->setStrokeEnd(progress_);
    layer().addSublayer(progressGradientLayer_);

    updateLayers();
}

void ProgressGradientView::setProgress(double progress) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    progress_ = progress;
    progressShapeLayer_->setStrokeEnd(progress);
}

void ProgressGradientView::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    updateLayers();
}

void ProgressGradientView::updateLayers() {
    // Frames and paths must follow the view at once, or the bar would trail behind a resize.
    ui::Transaction::withoutActions([&] {
        const gfx::Rect b = bounds();
        const gfx::Rect own(0, 0, b.width(), b.height());
        borderGradientLayer_->setFrame(own);
        borderShapeLayer_->setFrame(own);
        // The 4-point stroke is centred on the view's edge and the gradient paints only inside it,
        // so 2 points show.
        borderShapeLayer_->setPath(
            gfx::Path::roundedRect(own, gfx::RectCorner::allCorners, kBorderCornerRadius));

        // A 300 by 48 view gets a 298 by 46 fill at (1, 1), so the mask line is 46 thick.
        const gfx::Rect fill = own.insetBy(kFillInset, kFillInset);
        ProgressLineMask::layOut(*progressGradientLayer_, *progressShapeLayer_,
                                 fill.isNull() ? gfx::Rect() : fill);
    });
}
