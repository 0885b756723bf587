#pragma once

#include <memory>
#include <string>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/Camera/CameraNavView.h"
#include "Classes/Facial/Camera/CameraTipsViews.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoHelper.h"
#include "Classes/Photo/AlbumHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The camera screen of face ageing and the baby features: the live front camera in a 3:4 area under
// a face-outline mask, the bar (back, help, title), the shutter, the camera switch and the album
// button. A photo taken or picked goes to the photo edit screen with this screen's modes and
// delegate. The first opening shows the camera tips and asks for the camera only once they close;
// the refusal alert comes at most once per installation.
//
// Owns its TakePhotoHelper and AlbumHelper, which hold it weakly. Every appearance with camera
// access rebuilds the session, every disappearance stops it. Made with ui::make. Main thread only.
class TakePhotoVC : public ui::ViewController,
                    public TakePhotoProtocol,
                    public AlbumHelperProtocol,
                    public CameraNavDelegate,
                    public CameraTipsViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "TakePhotoVC";
    static constexpr const char* kShowCameraTipsKey = "is_show_camera_tips";
    static constexpr double kShotInterval = 2;
    static constexpr double kSwitchInterval = 0.5;
    static constexpr double kPermissionDelay = 0.1;

    TakePhotoVC() : ui::ViewController(kInterfaceFileName) {}
    static void registerInterfaceFile();

    const std::string isShowAlertWhenRefuse = TakePhotoHelper::kRefusalGuideShownKey;
    double changeClickTime = 0;
    double cameraClickTime = 0;
    std::shared_ptr<TakePhotoHelper> takePhoto;
    ParentType parentType = ParentType::father;
    bool isOldFacialMode = false;
    bool isAIBabyMode = false;
    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    std::shared_ptr<AlbumHelper> albumHelper;
    std::weak_ptr<TakePhotoViewControllerDelegate> delegate;

    [[nodiscard]] std::shared_ptr<CameraNavView> navV() const { return navV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> maskV() const { return maskV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> cameraReview() const { return cameraReview_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> switchBtn() const { return switchBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> shotBtn() const { return shotBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> albumBtn() const { return albumBtn_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& navH() const { return navH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& cameraVH() const { return cameraVH_; }
    [[nodiscard]] const std::shared_ptr<CameraTipsViews>& tipsView();

    [[nodiscard]] std::string getNavVTitle() const;
    [[nodiscard]] std::string getMaskImage() const;
    void setHelpAndChangeCameraIcon() {}
    [[nodiscard]] std::shared_ptr<TakePhotoHelper> getPhotoHelper();

    void clickShot();
    void clickChangCamera();
    void clickAlbum();
    void onCameraAuthorization(bool granted);

    // Registers the screen's interface files on first use, then loads the view from them.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // TakePhotoProtocol
    void didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) override;
    void didTakePhoto(const gfx::Image& photo) override;
    void didOutputSampleBuffer(media::CaptureVideoDataOutput&,
                               const media::SampleBuffer&,
                               media::CaptureConnection&) override {}
    // AlbumHelperProtocol
    void albumHelperDidPickImage(const gfx::Image& image) override;
    // CameraNavDelegate
    void cameraNavDidTapBack() override;
    void cameraNavDidTapHelp() override;
    // CameraTipsViewDelegate
    void cameraTipsDidClose() override;

private:
    void checkPermission();
    void showTips();
    void openEditor(const gfx::Image& image, bool fromCamera);

    std::weak_ptr<CameraNavView> navV_;
    std::weak_ptr<ui::ImageView> maskV_;
    std::weak_ptr<ui::View> cameraReview_;
    std::weak_ptr<ui::Button> switchBtn_;
    std::weak_ptr<ui::Button> shotBtn_;
    std::weak_ptr<ui::Button> albumBtn_;
    ui::layout::LayoutConstraint navH_;
    ui::layout::LayoutConstraint cameraVH_;
    std::shared_ptr<CameraTipsViews> tipsView_;
};
