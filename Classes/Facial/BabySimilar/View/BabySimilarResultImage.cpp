/*
 * Assembles the picture block from the result cell's own factory functions and overlay layout, so
 * a change made there also reaches this view. The constructor builds the view tree once; configure
 * then fills in the pictures and the tip, and can be called again for the next picture.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarResultImage.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"
#include "Extensions/ScreenScale.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BabySimilarResultImage::BabySimilarResultImage(const gfx::Rect& frame) : View(frame) {
    imageView_ = BabySimilarResultCell::makePictureView();
    dadImageView_ = BabySimilarResultCell::makeThumbnailView();
    momImageView_ = BabySimilarResultCell::makeThumbnailView();
    maskImageView_ = ui::make<ui::ImageView>(ui::imageNamed("similar_mask"));
    precent_tipLab_ = BabySimilarResultCell::makePercentLabel();
    // Comes last because it hands over views that must all exist by then.
    setupSubviews();
}

void BabySimilarResultImage::setupSubviews() {
    const double side = screenScaled(296);
    addSubview(imageView_);
    imageView_->makeConstraints([&](ConstraintMaker& make) {
        // The size comes from the scaled constant and not from the frame, so the default empty
        // frame still gives a full-size picture.
        make.size().equalTo(gfx::Size{side, side});
        make.center().equalTo(*this);
    });
    BabySimilarResultCell::layoutPictureOverlay(imageView_, maskImageView_, dadImageView_, momImageView_,
                                                precent_tipLab_);
}

void BabySimilarResultImage::configure(std::optional<gfx::Image> babyImage,
                                       std::optional<BabySimilarRatio> ratio,
                                       std::optional<gfx::Image> fatherImage,
                                       std::optional<gfx::Image> motherImage) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    imageView_->setImage(babyImage ? std::move(babyImage) : ui::imageNamed("babySimilar_defalut_girl"));
    // Unlike the baby's picture, an absent parent picture gets no default; nullopt is handed on as
    // it is.
    dadImageView_->setImage(std::move(fatherImage));
    momImageView_->setImage(std::move(motherImage));
    // Without a ratio the tip shows the shares listed for ratio_03.
    const auto& info = babySimilarRatioInfo(ratio.value_or(BabySimilarRatio::ratio_03));
    precent_tipLab_->setText(BabySimilarResultCell::percentTip(info.leftPercent, info.rightPercent));
}
