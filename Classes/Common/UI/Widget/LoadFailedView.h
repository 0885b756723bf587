#pragma once

#include <memory>

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// Hears the refresh button of a LoadFailedView: the user asked to load again. Held weakly.
class refreshDelegate {
public:
    virtual ~refreshDelegate() = default;
    virtual void refreshData() = 0;
};

// The strip a list or detail screen shows while its remote content loads and when loading failed:
// a rounded panel with the status text, a refresh icon that spins while loading, a refresh button
// over the icon and a (transparent) button over the text that opens the app's page of the system
// settings, so that the user can allow network access.
//
// The strip comes from the interface file "LoadFailedView" (loadFromNib()); the owner places it
// (66 points high, full width) and sets the delegate. On awake the title takes the app font at 15
// points, its left inset 24 points and the panel its width, both scaled from the 414-point design.
//
// The spin is a keyed rotation on the icon's layer, one turn a second without end; isAnimating
// follows the animation's start and stop, which the strip hears as the animation's (weakly held)
// delegate. A second startRotation while one spin is attached, started or not yet, adds nothing.
// showFailed and the owner stop it by removing the icon layer's animations. The delegate is weak,
// the outlets are weak (the file's tree owns the views). Main thread only.
class LoadFailedView : public ui::View, public ui::OutletHost, public ui::AnimationDelegate {
public:
    static constexpr const char* kInterfaceFileName = "LoadFailedView";
    // The strip's height as the screens place it.
    static constexpr double kHeight = 66;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kDesignTitleLeft = 24;
    // The panel's width on the 414-point design: 24 points free on either side.
    static constexpr double kDesignPanelWidth = 366;
    static constexpr double kRotationDuration = 1;
    static constexpr const char* kRotationKey = "rotationAnimation";
    static constexpr const char* kRefreshImageName = "refresh_icon";

    LoadFailedView() = default;
    explicit LoadFailedView(const gfx::Rect& frame) : View(frame) {}
    explicit LoadFailedView(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    // A new strip from the file "LoadFailedView" (registered first when it is not yet).
    [[nodiscard]] static std::shared_ptr<LoadFailedView> loadFromNib();

    // The panel's width on this screen: the design width scaled by screen width / 414.
    [[nodiscard]] static double panelWidth();

    [[nodiscard]] std::shared_ptr<refreshDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<refreshDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> refreshIcon() const { return refreshIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> refresButton() const { return refresButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> jumpButton() const { return jumpButton_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleLabelLeft() const { return titleLabelLeft_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& bgWidth() const { return bgWidth_; }
    [[nodiscard]] bool isAnimating() const { return isAnimating_; }

    // The loading look: the settings button off, icon and refresh button shown, the loading text,
    // and the icon spinning.
    void showLoading();
    // The failed look: the same with the failure text, and the spin removed.
    void showFailed();
    void startRotation();

    // The buttons' actions.
    void refreshBtnCLick(ui::Control& sender);
    void jumpBtnClick(ui::Control& sender);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    // AnimationDelegate
    void animationDidStart(const ui::Animation& animation) override;
    void animationDidStop(const ui::Animation& animation, bool finished) override;

private:
    void showStatus(const char* key);

    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::ImageView> refreshIcon_;
    std::weak_ptr<ui::Button> refresButton_;
    ui::layout::LayoutConstraint titleLabelLeft_;
    ui::layout::LayoutConstraint bgWidth_;
    std::weak_ptr<ui::Button> jumpButton_;
    std::weak_ptr<refreshDelegate> delegate_;
    bool isAnimating_ = false;
};
