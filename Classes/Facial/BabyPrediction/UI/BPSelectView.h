#pragma once

#include <memory>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The owner of parent tiles: told the tile's parent and the face of every accepted photo.
class BPSelectDelegate {
public:
    virtual ~BPSelectDelegate() = default;
    virtual void didSelectParent(ParentType type, const std::shared_ptr<FaceInfoModel>& face) = 0;
};

// A round tile that takes one parent's photo: a tap opens the camera in baby mode on the top
// navigation stack; the photo the face check accepts is shown, filed in the stored baby result and
// handed to the delegate. A rejected photo never comes back, so the tile stays as it was. The
// similarity screen's tiles also count the tap as its own event. Made with ui::make. Main thread.
class BPSelectView : public ui::View, public TakePhotoViewControllerDelegate {
public:
    BPSelectView();

    void setTitle(const std::string& title);
    void setMaskImage(const std::string& name);

    void clickAddPic();
    void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) override;

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& parentIv() const { return parentIv_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& addPicView() const { return addPicView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleL() const { return titleL_; }

    FacialEnterType facialEnterType = FacialEnterType::Tab;
    bool isBabySimilarMode = false;
    std::weak_ptr<BPSelectDelegate> delegate;
    ParentType type = ParentType::father;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> maskV_;
    std::shared_ptr<ui::ImageView> parentIv_;
    std::shared_ptr<ui::View> addPicView_;
    std::shared_ptr<ui::Label> titleL_;
    std::shared_ptr<ui::Button> tapButton_;
};
