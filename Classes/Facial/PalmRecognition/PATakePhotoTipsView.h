#pragma once

#include <memory>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The capture screen's tip: the palm's lines are read (Normal), no palm is seen (NoPalm), a palm is
// seen but too few of its lines (NoPalmprints).
enum class PATakePhotoTipsType : int { Normal = 0, NoPalm = 1, NoPalmprints = 2 };

// The tip text under the camera area; `refresh` shows the text of `type`.
class PATakePhotoTipsView : public ui::View {
public:
    PATakePhotoTipsView();
    void refresh();
    [[nodiscard]] const std::shared_ptr<ui::Label>& label() const { return label_; }

    PATakePhotoTipsType type = PATakePhotoTipsType::NoPalmprints;

private:
    std::shared_ptr<ui::Label> label_;
};

// The hand icon over the camera area. While a tip asks for the palm, a repeating timer makes it
// blink; the screen starts and stops that timer. Main thread.
class PATakePhotoTipsIconView : public ui::ImageView {
public:
    static constexpr double kBlinkInterval = 0.8;

    void refresh();
    void startTimer();
    void stopTimer();
    void timerAction();
    [[nodiscard]] bool hasTimer() const { return timer_ != nullptr; }

    PATakePhotoTipsType type = PATakePhotoTipsType::NoPalmprints;

private:
    std::unique_ptr<foundation::Timer> timer_;
};

// The light sweep over the camera area while scanning.
class PAScanView : public ui::View {
public:
    PAScanView();
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& lightImage() const { return lightImage_; }

private:
    std::shared_ptr<ui::ImageView> lightImage_;
};
