/*
 * Draws the bar from layers: the view's background is the track, and a gradient over it shows as
 * far as the stroke of progressShapeLayer_ reaches. The constructor creates and connects the
 * layers, when the view may still have no size; layoutSubviews() then gives them their geometry
 * from the current bounds on each pass. `progress` is only stored here: the button writes it and
 * moves the stroke end itself.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarProgressView.h"

#include "Classes/Common/UI/Widget/ProgressLineMask.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Transaction.h"

namespace {

// The colours run from left to right. Equal start and end colours, as the fill uses, give a flat
// colour.
std::shared_ptr<ui::GradientLayer> makeGradient(const char* startHex, const char* endHex) {
    auto gradient = ui::GradientLayer::make();
    gradient->setMasksToBounds(true);
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({1, 0});
    gradient->setColors({ColorExtension::initWithHex(startHex), ColorExtension::initWithHex(endHex)});
    return gradient;
}

}  // namespace

BabySimilarProgressView::BabySimilarProgressView(const gfx::Rect& frame) : View(frame) {
    borderGradientLayer_ = ui::GradientLayer::make();
    borderShapeLayer_ = ui::ShapeLayer::make();
    progressGradientLayer_ = ui::GradientLayer::make();
    progressShapeLayer_ = ui::ShapeLayer::make();
    setupGradients();
}

void BabySimilarProgressView::setupGradients() {
    setBackgroundColor(ColorExtension::initWithHexAlpha(kTrackHex, kTrackAlpha));
    // This replaces the layer made in the constructor, so it must come before addSublayer() and
    // attach(), which would otherwise work on the discarded one.
    progressGradientLayer_ = makeGradient(kFillHex, kFillHex);
    layer().addSublayer(progressGradientLayer_);
    if (isShowborderLayer) {
        borderGradientLayer_ = makeGradient(kBorderStartHex, kBorderEndHex);
        layer().addSublayer(borderGradientLayer_);
    }
    progressShapeLayer_->setMasksToBounds(true);
    ProgressLineMask::attach(*progressGradientLayer_, progressShapeLayer_);
}

void BabySimilarProgressView::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::layoutSubviews();
    // The origin is 0, 0 because sublayers are placed in this view's own coordinates, not in its
    // superview's.
    const gfx::Rect own(0, 0, bounds().width(), bounds().height());
    // Without this, the layers could animate implicitly to their new geometry and the bar would
    // seem to slide during layout.
    ui::Transaction::withoutActions([&] {
        if (isShowborderLayer) {
            borderGradientLayer_->setFrame(own);
            borderShapeLayer_->setFrame(own);
            borderShapeLayer_->setPath(
                gfx::Path::roundedRect(own, gfx::RectCorner::allCorners, kCornerRadius));
            borderShapeLayer_->setLineWidth(kBorderLineWidth);
            borderShapeLayer_->setStrokeEnd(1);
            borderShapeLayer_->setStrokeColor(gfx::colors::green);
            borderShapeLayer_->setFillColor(gfx::colors::clear);
            borderGradientLayer_->setMask(borderShapeLayer_);
        }
        ProgressLineMask::layOut(*progressGradientLayer_, *progressShapeLayer_, own);
        progressShapeLayer_->setStrokeEnd(0);
    });
    ViewExtension::addRoundedCorners(*this, gfx::RectCorner::allCorners, kCornerRadius);
}
