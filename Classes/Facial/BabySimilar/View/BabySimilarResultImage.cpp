#include "Classes/Facial/BabySimilar/View/BabySimilarResultImage.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BabySimilarResultImage::BabySimilarResultImage(const gfx::Rect& frame) : View(frame) {
    imageView_ = ui::make<ui::ImageView>();
    imageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    ViewExtension::setCornerRadius(*imageView_, 5);
    dadImageView_ = ui::make<ui::ImageView>();
    momImageView_ = ui::make<ui::ImageView>();
    for (const auto& thumbnail : {dadImageView_, momImageView_}) {
        thumbnail->setContentMode(ui::ContentMode::scaleAspectFit);
        ViewExtension::setCornerRadius(*thumbnail, BabySimilarResultCell::kThumbnailSide / 2);
    }
    maskImageView_ = ui::make<ui::ImageView>(ui::imageNamed("similar_mask"));
    precent_tipLab_ = BabySimilarResultCell::makePercentLabel();
    setupSubviews();
}

void BabySimilarResultImage::setupSubviews() {
    const double side = screenScaled(296);
    const double thumbnail = BabySimilarResultCell::kThumbnailSide;
    addSubview(imageView_);
    imageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{side, side});
        make.center().equalTo(*this);
    });
    imageView_->addSubview(maskImageView_);
    maskImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(60.0);
        make.left().right().bottom().equalTo(*imageView_);
        make.centerX().equalTo(*imageView_);
    });
    imageView_->addSubview(dadImageView_);
    dadImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{thumbnail, thumbnail});
        make.left().equalTo(*imageView_).offset(6);
        make.bottom().equalTo(*imageView_).offset(-3);
    });
    imageView_->addSubview(momImageView_);
    momImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{thumbnail, thumbnail});
        make.right().equalTo(*imageView_).offset(-6);
        make.bottom().equalTo(*imageView_).offset(-3);
    });
    imageView_->addSubview(precent_tipLab_);
    precent_tipLab_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(dadImageView_->right()).offset(1);
        make.right().equalTo(momImageView_->left()).offset(-1);
        make.height().equalTo(14.0);
        make.bottom().equalTo(*imageView_).offset(-13.5);
    });
}

void BabySimilarResultImage::configure(std::optional<gfx::Image> babyImage,
                                       std::optional<BabySimilarRatio> ratio,
                                       std::optional<gfx::Image> fatherImage,
                                       std::optional<gfx::Image> motherImage) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    imageView_->setImage(babyImage ? std::move(babyImage) : ui::imageNamed("babySimilar_defalut_girl"));
    dadImageView_->setImage(std::move(fatherImage));
    momImageView_->setImage(std::move(motherImage));
    const auto& info = babySimilarRatioInfo(ratio.value_or(BabySimilarRatio::ratio_03));
    precent_tipLab_->setText(BabySimilarResultCell::percentTip(info.leftPercent, info.rightPercent));
}
