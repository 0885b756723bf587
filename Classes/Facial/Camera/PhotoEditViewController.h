#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/Camera/CameraNavView.h"
#include "Classes/Facial/Camera/CameraTipsViews.h"
#include "Classes/Facial/Camera/PhotoEditAlertView.h"
#include "Classes/Facial/Camera/ScanAnimationView.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The kinds of alert the photo edit screen shows; building one from another raw value gives none.
enum class FACE_ALERT_TYPE : int {
    FACE_ALERT_TYPE_CANNOT_DETECT = 1,
    FACE_ALERT_TYPE_WEAR_GLASS = 2,
    FACE_ALERT_TYPE_MORE_FACE = 3,
    FACE_ALERT_TYPE_NETWORK = 4,
    FACE_ALERT_TYPE_EXIT = 5,
};
[[nodiscard]] std::optional<FACE_ALERT_TYPE> faceAlertTypeFromRawValue(int raw);
// The text usage events carry for the kind: its raw value, "-1" for the exit confirmation.
[[nodiscard]] std::string faceAlertEventCode(FACE_ALERT_TYPE type);

// The hand-over of an edited photo and its first face to the face feature that opened the camera.
class TakePhotoViewControllerDelegate {
public:
    virtual ~TakePhotoViewControllerDelegate() = default;
    virtual void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) = 0;
};

// The screen between taking or picking a photo and the face feature: the person moves and zooms the
// photo behind a face-outline mask and confirms; the crop window's content is written to
// Documents/face_temp.jpg (every attempt overwrites it) and checked by a FacialCheckHelper while
// the scan animation runs. One usable face goes to the delegate; otherwise one alert explains.
//
// A crop that cannot be encoded or written starts no check: an earlier attempt's file is never
// checked in its place. Back during the scan abandons the running check (its outcome is dropped).
// Made with ui::make, pushed by the camera screen. Main thread only.
class PhotoEditViewController : public ui::ViewController,
                                public FacialCheckDelegate,
                                public PhotoEditAlertDelegate,
                                public CameraNavDelegate,
                                public CameraTipsViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "PhotoEditViewController";
    static constexpr const char* kFaceTempFileName = "face_temp.jpg";
    static constexpr double kMaxPhotoWidth = 1000;

    PhotoEditViewController() : ui::ViewController(kInterfaceFileName) {}
    static void registerInterfaceFile();

    struct Bars {
        double navVH;
        double cameraVH;
    };
    // 89 from 812 points high, else 65; a 3:4 camera area unless that leaves less than
    // cameraBottomMinHeight below it.
    [[nodiscard]] static Bars layoutBars(gfx::Size screen);
    // The photo frame moved so that it keeps covering the crop window.
    [[nodiscard]] static gfx::Rect clampImage(const gfx::Rect& photo, gfx::Size mask, double cropTop);
    // The feature screen the result returns to: the last one of its kinds on the stack.
    [[nodiscard]] std::shared_ptr<ui::ViewController> findFeatureScreen() const;

    // State, as the camera screen sets it before the push.
    FACE_ALERT_TYPE currentAlertType = FACE_ALERT_TYPE::FACE_ALERT_TYPE_CANNOT_DETECT;
    bool isScanningPhoto = false;
    std::shared_ptr<FacialCheckHelper> facialCheckHelper;
    std::optional<gfx::Image> sourceImage;
    std::optional<gfx::Image> editImage;
    std::optional<std::filesystem::path> filePath;
    std::string imgScale = "1";
    bool imgMove = false;
    FacialEnterType facialEnterType = FacialEnterType::Tab;
    bool isFromeCamera = false;
    ParentType parentType = ParentType::father;
    bool isOldFacialMode = false;
    bool isAIBabyMode = false;
    std::vector<std::shared_ptr<FaceInfoModel>> aiBabyFaceArray;
    std::shared_ptr<TakePhotoViewControllerDelegate> delegate;

    // Outlets (the file's tree owns the views).
    [[nodiscard]] std::shared_ptr<ui::Label> identifyTips() const { return identifyTips_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> confirmButton() const { return confirmButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> editIv() const { return editIv_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> maskV() const { return maskV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> centerView() const { return centerView_.lock(); }
    [[nodiscard]] std::shared_ptr<CameraNavView> navV() const { return navV_.lock(); }
    [[nodiscard]] std::shared_ptr<ScanAnimationView> scanView() const { return scanView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& navVH() const { return navVH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& cameraVH() const { return cameraVH_; }
    [[nodiscard]] const std::shared_ptr<CameraTipsViews>& tipsView();
    [[nodiscard]] const std::shared_ptr<PhotoEditAlertView>& exitConfirmView();

    // Actions; the gesture handlers take what their recognisers report.
    void onConfirmButtonClick();
    void onPan(gfx::Point translation, bool ended);
    void onPinch(double scale, bool ended);
    void fitImage();
    void startCheck();
    void stopScan(bool keepConfirmHidden);

    // Registers the screen's interface files on first use, then loads the view from them.
    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // FacialCheckDelegate
    void facialCheckDidSucceed(const std::vector<std::shared_ptr<FaceInfoModel>>& faces) override;
    void facialCheckFaceNotFound() override;
    void facialCheckBadFace() override;
    void facialCheckDidFail(const std::string& message) override;
    // PhotoEditAlertDelegate
    void onAlertConfirm() override;
    void onAlertNegative() override;
    void onAlertPositive() override;
    // CameraNavDelegate
    void cameraNavDidTapBack() override;
    void cameraNavDidTapHelp() override;
    // CameraTipsViewDelegate
    void cameraTipsDidClose() override;

private:
    [[nodiscard]] std::optional<gfx::Image> cropImage();
    void startScan();
    void showAlert(FACE_ALERT_TYPE type,
                   std::string_view titleKey,
                   std::string_view confirmKey,
                   std::string_view negativeKey,
                   std::string_view positiveKey);
    void handOver(const std::vector<std::shared_ptr<FaceInfoModel>>& faces);
    void returnToFeature();
    void alertButton(std::string_view position);
    void popSelf();
    void clampPhoto();

    std::weak_ptr<ui::Label> identifyTips_;
    std::weak_ptr<ui::Button> confirmButton_;
    std::weak_ptr<ui::ImageView> editIv_;
    std::weak_ptr<ui::ImageView> maskV_;
    std::weak_ptr<ui::View> centerView_;
    std::weak_ptr<CameraNavView> navV_;
    std::weak_ptr<ScanAnimationView> scanView_;
    ui::layout::LayoutConstraint navVH_;
    ui::layout::LayoutConstraint cameraVH_;
    std::shared_ptr<CameraTipsViews> tipsView_;
    std::shared_ptr<PhotoEditAlertView> exitConfirmView_;
    foundation::TaskHandle fit_;
};
