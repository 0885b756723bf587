#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/Facial/Camera/PhotoEditAlertView.h"
#include "Classes/Facial/PalmRecognition/PalmAnalyseHelper.h"
#include "Classes/Facial/PalmRecognition/TFLHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/ViewController.h"

// The palm analysis: the capture's best frame with its three lines drawn over it as animated
// curves while the palm service reads the photo. A reading opens the style-A result page with it;
// a failure shows the photo alert (retry, give up).
//
// With the hand-type rating alert up (the rating module shows it when its switch is on), the
// drawing pauses and a failure waits until the alert closes. Made with ui::make; main thread.
class PAPhotoAnalyseVC : public ui::ViewController,
                         public PalmAnalyseDelegate,
                         public PhotoEditAlertDelegate {
public:
    static constexpr double kDrawDuration = 2;

    std::shared_ptr<const gfx::PixelBuffer> bf;
    PalmLinePoints sourceImage;
    int dir = 0;
    bool isFromeCamera = false;
    FacialEnterType facialEnterType = FacialEnterType::Tab;
    // The hand-type rating alert is up.
    bool isShowGrade = false;
    // A failure arrived while the rating alert was up.
    bool pengdingShowAlertView = false;

    // The frame (none without one), and with the lines drawn in, in the frame's pixels.
    [[nodiscard]] std::optional<gfx::Image> handImage() const;
    [[nodiscard]] std::optional<gfx::Image> handImageWithLines() const;
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    [[nodiscard]] const std::vector<std::shared_ptr<ui::ShapeLayer>>& lineLayers() const {
        return lineLayers_;
    }
    [[nodiscard]] bool isDrawing() const { return drawing_; }
    [[nodiscard]] const std::shared_ptr<PhotoEditAlertView>& alertView() const { return alertView_; }

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    void startReading();
    void startDrawing();
    void pauseDrawing();
    // The rating alert closed: drawing goes on, and a held failure shows.
    void ratingAlertDidClose();
    void showFailureAlert();

    // PalmAnalyseDelegate
    void handCheckDidSucceed(const PalmInfoList& infos) override;
    void handCheckDidFail() override;
    // PhotoEditAlertDelegate: negative gives up, positive retries.
    void onAlertConfirm() override;
    void onAlertNegative() override;
    void onAlertPositive() override;

private:
    void askForGrade();
    [[nodiscard]] std::weak_ptr<PAPhotoAnalyseVC> weakSelf();

    std::shared_ptr<ui::ImageView> imageView_;
    std::vector<std::shared_ptr<ui::ShapeLayer>> lineLayers_;
    std::shared_ptr<PalmAnalyseHelper> helper_;
    std::shared_ptr<PhotoEditAlertView> alertView_;
    std::optional<gfx::Image> image_;
    bool drawing_ = false;
};
