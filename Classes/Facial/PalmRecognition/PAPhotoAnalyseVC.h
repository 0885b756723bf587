#pragma once

#include <memory>
#include <optional>

#include "Classes/Facial/PalmRecognition/TFLHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

// The palm analysis: the capture's best frame with its three lines drawn over it. Made with
// ui::make; main thread.
class PAPhotoAnalyseVC : public ui::ViewController {
public:
    std::shared_ptr<const gfx::PixelBuffer> bf;
    PalmLinePoints sourceImage;
    int dir = 0;
    bool isFromeCamera = false;
    FacialEnterType facialEnterType = FacialEnterType::Tab;

    // The frame with the lines drawn in (in the frame's pixels); none without a frame.
    [[nodiscard]] std::optional<gfx::Image> handImageWithLines() const;
    [[nodiscard]] std::optional<gfx::Image> handImage() const;
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

private:
    std::shared_ptr<ui::ImageView> imageView_;
};
