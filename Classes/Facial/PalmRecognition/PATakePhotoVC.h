#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "Classes/Facial/Camera/CameraNavView.h"
#include "Classes/Facial/Camera/TakePhotoHelper.h"
#include "Classes/Facial/PalmRecognition/PATakePhotoTipsView.h"
#include "Classes/Facial/PalmRecognition/PalmLineAnalyzer.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The palm's live camera: the back camera in a 3:4 area under the bar, its frames fed to the line
// analyzer, a tip while too few line points are found, and once a tip update has seen more than 300
// points and none within the next 0.8 s has seen 300 or fewer, a white flash and the analysis
// screen with the best frame, its lines and the palm's direction.
//
// Frames go to the analyzer only from 2 s after the session starts until the photo is taken. Tip
// updates come at most every 0.5 s; each vibration is given once per screen. Coming back to the
// screen starts over and can capture again. Made with ui::make; main thread, except the frame and
// count callbacks on the camera's frame queue.
class PATakePhotoVC : public ui::ViewController,
                      public TakePhotoProtocol,
                      public PalmLineAnalyzerDelegate,
                      public CameraNavDelegate {
public:
    static constexpr const char* kInterfaceFileName = "PATakePhotoVC";
    static constexpr int kVibrationSound = 1519;
    static constexpr double kCaptureDelay = 0.8;
    static constexpr double kFeedDelay = 2;

    PATakePhotoVC() : ui::ViewController(kInterfaceFileName) {}
    static void registerInterfaceFile();

    const std::string isShowAlertWhenRefuse = TakePhotoHelper::kRefusalGuideShownKey;
    const double aniTime = 0.1;
    std::shared_ptr<TakePhotoHelper> takePhoto;
    std::atomic<int> pointCount{0};
    const int palmDefaultPointCount = 100;
    const int PalmprintsDefaultPointCount = 300;
    PATakePhotoTipsType type = PATakePhotoTipsType::NoPalmprints;
    bool isNoPalmPrintVibrate = false;
    bool isNoPalmVibrate = false;
    bool closePage = false;
    std::shared_ptr<PalmLineAnalyzer> analyzer = std::make_shared<PalmLineAnalyzer>();
    FacialEnterType facialEnterType = FacialEnterType::Tab;
    std::unique_ptr<foundation::Timer> timer;
    const double updataInterval = 0.5;
    double updataTime = 0;
    std::atomic<bool> hasShowTips{false};

    [[nodiscard]] std::shared_ptr<CameraNavView> navV() const { return navV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> cameraReview() const { return cameraReview_.lock(); }
    [[nodiscard]] std::shared_ptr<PATakePhotoTipsIconView> tipsIconView() const {
        return tipsIconView_.lock();
    }
    [[nodiscard]] std::shared_ptr<PATakePhotoTipsView> tipsLabelView() const { return tipsLabelView_.lock(); }
    [[nodiscard]] std::shared_ptr<PAScanView> scanView() const { return scanView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& navH() const { return navH_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& bottomH() const { return bottomH_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& captureView() const { return captureView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // Runs the tip rules on the last count (main thread).
    void updateTips();
    // Takes the picture: the flash, then the best frame to the analysis screen.
    void timerAction();
    void onCameraAuthorization(bool granted);

    // TakePhotoProtocol
    void didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) override;
    void didTakePhoto(const gfx::Image&) override {}
    void didOutputSampleBuffer(media::CaptureVideoDataOutput&,
                               const media::SampleBuffer& sampleBuffer,
                               media::CaptureConnection&) override;
    // PalmLineAnalyzerDelegate
    void onFeedResult(int count) override;
    // CameraNavDelegate
    void cameraNavDidTapBack() override;
    void cameraNavDidTapHelp() override {}

private:
    void start();
    void vibrateOnce(bool& given);
    void pushAnalysis();
    [[nodiscard]] std::weak_ptr<PATakePhotoVC> weakSelf();

    std::weak_ptr<CameraNavView> navV_;
    std::weak_ptr<ui::View> cameraReview_;
    std::weak_ptr<PATakePhotoTipsIconView> tipsIconView_;
    std::weak_ptr<PATakePhotoTipsView> tipsLabelView_;
    std::weak_ptr<PAScanView> scanView_;
    ui::layout::LayoutConstraint navH_;
    ui::layout::LayoutConstraint bottomH_;
    std::shared_ptr<ui::View> captureView_;
};
