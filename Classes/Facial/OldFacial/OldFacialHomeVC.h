#pragma once

#include <memory>

#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

class FaceInfoModel;

// The face-ageing start screen: its button opens the camera screen in face-ageing mode with this
// screen as the delegate; an edited photo with its face opens the face-ageing edit screen, pushed
// before the photo edit screen would return (it stays where it is when this screen is the feature
// screen on the stack). Made with ui::make. Main thread only.
class OldFacialHomeVC : public ui::ViewController, public TakePhotoViewControllerDelegate {
public:
    OldFacialHomeVC() = default;

    void viewDidLoad() override;

    // Opens the camera screen in face-ageing mode.
    void startClick();
    // Back pops one screen. `backToHome` (set by the baby time machine) is only kept: no step of the
    // flow reads it yet.
    void backClick();

    // TakePhotoViewControllerDelegate
    void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) override;

    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    bool backToHome = false;

    [[nodiscard]] std::shared_ptr<ui::Button> startButton() const { return startButton_.lock(); }
    // The photo and face of the last finished edit.
    [[nodiscard]] const std::optional<gfx::Image>& editedImage() const { return editedImage_; }
    [[nodiscard]] const std::shared_ptr<FaceInfoModel>& editedFace() const { return editedFace_; }

private:
    std::weak_ptr<ui::Button> startButton_;
    std::optional<gfx::Image> editedImage_;
    std::shared_ptr<FaceInfoModel> editedFace_;
};
