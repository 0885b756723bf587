#pragma once

#include <functional>
#include <memory>

#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// A confirmation panel over the whole screen: a message, two answer buttons ("No" and "Yes"), a
// close button and a single positive button ("OK", hidden until a caller shows it instead of the
// two answers). It only reports taps: the no, yes and positive buttons run noAction, yesAction
// and positiveAction (an unset one is skipped) and leave the alert where it is, for the callback
// to decide what follows; the close button runs nothing and removes every alert that is a direct
// subview of the key window.
//
// loadFromNib builds the panel (the layout the app's interface file describes): a dim veil,
// a white rounded panel 295 points wide in the middle, the close button at its top right, the
// message centred below it, a divider, and the buttons at the bottom. The outlets are weak: the
// views belong to the alert's tree. Button texts come from the string tables by key. The
// buttons hold the alert weakly, so a callback may capture it without a cycle only if it does so
// weakly too. Main thread only.
class AlertView : public ui::View {
public:
    static constexpr double kPanelWidth = 295;

    // Use loadFromNib; public for ui::make.
    AlertView();
    [[nodiscard]] static std::shared_ptr<AlertView> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> infoL() const { return infoL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> divider() const { return divider_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> mainView() const { return mainView_.lock(); }
    [[nodiscard]] std::shared_ptr<ScaleEffectButton> noBtn() const { return noBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ScaleEffectButton> yesBtn() const { return yesBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ScaleEffectButton> closeBtn() const { return closeBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ScaleEffectButton> positiveBtn() const { return positiveBtn_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& infoLLeading() const { return infoLLeading_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& infoLTrailing() const { return infoLTrailing_; }

    std::function<void()> noAction;
    std::function<void()> yesAction;
    std::function<void()> positiveAction;

    void onBtnClick(ui::Control& sender);
    void yesBtnClick(ui::Control& sender);
    void positiveClick(ui::Control& sender);
    void closeClick(ui::Control& sender);

    void layoutSubviews() override;

private:
    void build();

    std::weak_ptr<ui::Label> infoL_;
    std::weak_ptr<ui::View> divider_;
    std::weak_ptr<ui::View> mainView_;
    std::weak_ptr<ScaleEffectButton> noBtn_;
    std::weak_ptr<ScaleEffectButton> yesBtn_;
    std::weak_ptr<ScaleEffectButton> closeBtn_;
    std::weak_ptr<ScaleEffectButton> positiveBtn_;
    ui::layout::LayoutConstraint infoLLeading_;
    ui::layout::LayoutConstraint infoLTrailing_;
};
