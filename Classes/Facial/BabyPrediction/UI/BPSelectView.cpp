#include "Classes/Facial/BabyPrediction/UI/BPSelectView.h"

#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Extensions/ViewExtension.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"

BPSelectView::BPSelectView() {
    maskV_ = ui::make<ui::ImageView>();
    parentIv_ = ui::make<ui::ImageView>();
    parentIv_->setContentMode(ui::ContentMode::scaleAspectFill);
    parentIv_->setClipsToBounds(true);
    addPicView_ = ui::make<ui::View>();
    titleL_ = ui::make<ui::Label>();
    titleL_->setTextAlignment(gfx::TextAlignment::center);
    titleL_->setTextColor(gfx::Color::gray(1));
    tapButton_ = ui::make<ui::Button>();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{maskV_, parentIv_, addPicView_,
                                                                             titleL_, tapButton_}) {
        addSubview(view);
    }
    setClipsToBounds(false);
    tapButton_->addAction([this](ui::Control&) { clickAddPic(); }, ui::ControlEvents::touchUpInside);
}

void BPSelectView::setTitle(const std::string& title) {
    titleL_->setText(title);
}

void BPSelectView::setMaskImage(const std::string& name) {
    maskV_->setImage(ui::imageNamed(name));
}

void BPSelectView::layoutSubviews() {
    ui::View::layoutSubviews();
    const gfx::Rect whole(0, 0, bounds().width(), bounds().height());
    maskV_->setFrame(whole);
    parentIv_->setFrame(whole);
    ViewExtension::setCornerRadius(*parentIv_, whole.width() / 2);
    addPicView_->setFrame(whole);
    titleL_->setFrame(gfx::Rect(0, whole.height() * 0.6, whole.width(), 24));
    tapButton_->setFrame(whole);
}

void BPSelectView::clickAddPic() {
    BPResultHelper::shared().parentType = type;
    auto camera = ui::make<TakePhotoVC>();
    camera->parentType = type;
    camera->delegate = std::dynamic_pointer_cast<TakePhotoViewControllerDelegate>(sharedView());
    camera->isAIBabyMode = true;
    camera->facialEnterType = facialEnterType;
    auto top = ui::Application::shared().topViewController();
    if (top && top->navigationController()) {
        top->navigationController()->pushViewController(camera, true);
    }
    FacialStaticsHelper::shared().logEvent("c000_baby_photo_cli", "1");
    if (isBabySimilarMode) {
        FacialStaticsHelper::shared().logEvent("c000_babysimilar_piccli", "camera");
    }
}

void BPSelectView::didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) {
    auto& stored = BPResultHelper::shared();
    if (stored.parentType == ParentType::mother) {
        stored.motherImg = image;
    } else {
        stored.fatherImg = image;
    }
    parentIv_->setImage(image);
    addPicView_->setHidden(true);
    titleL_->setHidden(true);
    if (auto owner = delegate.lock()) {
        owner->didSelectParent(type, face);
    }
}
