#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The layout of a PhotoEditAlertView: 0 one confirm button, 1 two buttons (any other value too),
// 2 one confirm button with the close button and a centred title.
using PhotoEditAlertStyle = std::uint8_t;

// The receiver of the alert's taps; it decides what happens and removes the view.
class PhotoEditAlertDelegate {
public:
    virtual ~PhotoEditAlertDelegate() = default;
    // The confirm button and the close button.
    virtual void onAlertConfirm() = 0;
    virtual void onAlertNegative() = 0;
    virtual void onAlertPositive() = 0;
};

// The full-screen alert of the face flows, from the interface file "PhotoEditAlertView": a panel
// (`rootView`, a purple vertical gradient) with the message and either one confirm button or a row of
// a negative and a positive button, and a close button in the panel's corner for style 2. The host
// sets its frame, adds it on top, configures it before each showing and removes it in the delegate's
// operations; the view itself never hides. The outlets are weak (the file's tree owns the views).
// Main thread only.
class PhotoEditAlertView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "PhotoEditAlertView";
    static constexpr const char* kCloseImageName = "baby_glasses_close";
    static constexpr double kTitleLineHeight = 21;

    PhotoEditAlertView() = default;
    explicit PhotoEditAlertView(const gfx::Rect& frame) : View(frame) {}
    explicit PhotoEditAlertView(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<PhotoEditAlertView> loadFromNib();

    // Texts by localisation key; an empty button key leaves that button's title as it was.
    void configure(PhotoEditAlertStyle style,
                   std::string_view titleKey,
                   std::string_view confirmKey,
                   std::string_view negativeKey,
                   std::string_view positiveKey);

    void onComfirm();
    void negtive();
    void positive();
    void closeClick();

    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> rootView() const { return rootView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> twoButtonLayout() const { return twoButtonLayout_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> positiveB() const { return positiveB_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> negtiveB() const { return negtiveB_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> confirmButton() const { return confirmButton_.lock(); }
    // Made when the file awakes; hidden until style 2 shows it.
    [[nodiscard]] const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    std::weak_ptr<PhotoEditAlertDelegate> del;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::View> rootView_;
    std::weak_ptr<ui::View> twoButtonLayout_;
    std::weak_ptr<ui::Button> positiveB_;
    std::weak_ptr<ui::Button> negtiveB_;
    std::weak_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::GradientLayer> panelGradient_;
    foundation::TaskHandle borders_;
};
