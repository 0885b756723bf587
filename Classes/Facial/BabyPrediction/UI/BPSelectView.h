#pragma once

#include <memory>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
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
// handed to the delegate with the tile's parentType. A rejected photo never comes back, so the tile
// stays as it was. The similarity screen's tiles also count the tap as its own event.
//
// The tile comes from the interface file "BPSelectView" (loadFromNib(): its first object), which
// makes the mask, the photo, the add prompt and the title as weak outlets and sends clickAddPic
// when the tile is tapped. The tile does not clip; its owner rounds it. A tile made in code
// (ui::make<BPSelectView>()) builds the same content itself. Main thread only.
class BPSelectView : public ui::View, public ui::OutletHost, public TakePhotoViewControllerDelegate {
public:
    static constexpr const char* kInterfaceFileName = "BPSelectView";

    BPSelectView();
    explicit BPSelectView(ui::FromInterfaceFile);

    // Adds the interface file "BPSelectView" to the shared registry (again: replaces it).
    static void registerInterfaceFile();
    // The file's first object; the file is registered first when it is not yet.
    [[nodiscard]] static std::shared_ptr<BPSelectView> loadFromNib();

    void setTitle(const std::string& title);
    void setMaskImage(const std::string& name);

    void clickAddPic();
    void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) override;

    [[nodiscard]] std::shared_ptr<ui::ImageView> maskV() const { return maskV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> parentIv() const { return parentIv_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> addPicView() const { return addPicView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }

    FacialEnterType facialEnterType = FacialEnterType::Tab;
    bool isBabySimilarMode = false;
    std::weak_ptr<BPSelectDelegate> delegate;
    ParentType type = ParentType::father;

    void layoutSubviews() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::ImageView> maskV_;
    std::weak_ptr<ui::ImageView> parentIv_;
    std::weak_ptr<ui::View> addPicView_;
    std::weak_ptr<ui::Label> titleL_;
};
