#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// Hears the two buttons of a CustomNavView. Held weakly by the bar.
class CustomNavDelegate {
public:
    virtual ~CustomNavDelegate() = default;
    // The left button (back or close) was tapped: the screen pops or closes itself.
    virtual void clickNavLeft() = 0;
    // The right button (help and the like) was tapped; screens without one need not answer.
    virtual void clickNavRight() {}
};

// The navigation bar a feature screen places at its top: a spacer under the status bar above a
// 44-point row with a left button, a centred title and a right button.
//
// The bar comes from the interface file "CustomNavView" (registerInterfaceFile(), loadFromNib()):
// the file lays it out with constraints and connects the six outlets and the two button actions.
// On awake the bar turns clear, sizes the spacer for the screen (44 points on a screen at least
// 812 points high, which has a notch, 20 points on the others) and stops clipping. The bar's own
// height follows its content: a screen that pins only its left, top and right edges gets a bar
// 88 or 64 points high. Every outlet is weak (the file's tree owns the views), and the delegate is
// weak. Main thread only.
class CustomNavView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "CustomNavView";
    static constexpr double kNotchedTopHeight = 44;
    static constexpr double kStatusBarTopHeight = 20;
    static constexpr double kContentHeight = 44;
    static constexpr double kButtonSide = 44;
    static constexpr double kTitleFontSize = 18;
    static constexpr const char* kBackImageName = "nav_back";

    CustomNavView() = default;
    explicit CustomNavView(const gfx::Rect& frame) : View(frame) {}
    explicit CustomNavView(ui::FromInterfaceFile) {}

    // Adds the interface file "CustomNavView" to the shared registry (again: replaces it).
    static void registerInterfaceFile();
    // The file's first object, with `owner` as the file's owner; the file is registered first
    // when it is not yet. None when the file's first object is not a bar.
    [[nodiscard]] static std::shared_ptr<CustomNavView> loadFromNib(ui::Responder* owner = nullptr);

    // The spacer's height on a screen of that height.
    [[nodiscard]] static double topViewHeight(double screenHeight);

    [[nodiscard]] std::shared_ptr<CustomNavDelegate> del() const { return del_.lock(); }
    void setDel(std::weak_ptr<CustomNavDelegate> delegate) { del_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::View> topView() const { return topView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> contentView() const { return contentView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLab() const { return titleLab_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> leftBtn() const { return leftBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> rightBtn() const { return rightBtn_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& topViewHeightConstrain() const {
        return topViewHeightConstrain_;
    }

    // The buttons' actions: the live delegate hears the tap; the sender is ignored.
    void onClickNavLeft(ui::Control& sender);
    void onClickNavRight(ui::Control& sender);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<CustomNavDelegate> del_;
    std::weak_ptr<ui::View> topView_;
    std::weak_ptr<ui::View> contentView_;
    std::weak_ptr<ui::Label> titleLab_;
    std::weak_ptr<ui::Button> leftBtn_;
    std::weak_ptr<ui::Button> rightBtn_;
    ui::layout::LayoutConstraint topViewHeightConstrain_;
};
