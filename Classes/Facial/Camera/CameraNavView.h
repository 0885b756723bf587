#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The least height of the area below a camera area of width × 4 / 3: the photo edit screen and the
// palm screens shrink the camera area rather than the bottom bar.
inline constexpr double cameraBottomMinHeight = 102;

// The receiver of the camera bar's taps.
class CameraNavDelegate {
public:
    virtual ~CameraNavDelegate() = default;
    virtual void cameraNavDidTapBack() = 0;
    virtual void cameraNavDidTapHelp() = 0;
};

// The top bar of the camera screens: back on the left, help on the right, a title between. Placed
// in a screen's interface file, it loads its content from the file "CameraNavView" when it wakes.
// Main thread only.
class CameraNavView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "CameraNavView";

    CameraNavView() = default;
    explicit CameraNavView(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();

    void clickBack();
    void clickHelp();

    [[nodiscard]] std::shared_ptr<ui::Button> backIcon() const { return backIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> helpIcon() const { return helpIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }

    std::weak_ptr<CameraNavDelegate> delegate;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::Button> backIcon_;
    std::weak_ptr<ui::Button> helpIcon_;
    std::weak_ptr<ui::Label> titleL_;
};
