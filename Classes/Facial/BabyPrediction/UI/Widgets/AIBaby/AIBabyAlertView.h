#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

// The receiver of the baby alert's two buttons.
class AIBabyAlertViewDelegate {
public:
    virtual ~AIBabyAlertViewDelegate() = default;
    virtual void alertNegativeClick() = 0;
    virtual void alertPositiveClick() = 0;
};

// The baby result screen's confirmation: a dark blurred backdrop over the whole parent and a
// gradient panel in its centre with the message and a give-up and a confirm button. The panel is
// 331 points wide whatever the message and the message's height plus 135 high. The alert only
// reports the taps; the delegate (held weakly, so the screen that keeps the alert holds no cycle)
// hides or removes it. Made in code. Main thread.
class AIBabyAlertView : public ui::View {
public:
    static constexpr double kButtonWidth = 143;
    static constexpr double kButtonHeight = 41;
    static constexpr double kPanelRadius = 9;

    explicit AIBabyAlertView(const gfx::Rect& frame = {});
    explicit AIBabyAlertView(ui::FromInterfaceFile);

    // A new alert with the message over the whole parent (pinned to its edges).
    static std::shared_ptr<AIBabyAlertView> show(ui::View& parent,
                                                 const std::string& title,
                                                 const std::shared_ptr<AIBabyAlertViewDelegate>& delegate);

    std::weak_ptr<AIBabyAlertViewDelegate> del;

    const std::shared_ptr<ui::Label>& titleLab();
    const std::shared_ptr<ui::Button>& negtiveB();
    const std::shared_ptr<ui::Button>& positiveB();
    const std::shared_ptr<ui::ImageView>& bgView();
    const std::shared_ptr<ui::VisualEffectView>& effectView();

    // Fits the panel's one gradient layer to the panel's bounds; every layout pass runs it, so the
    // layer is made once and refitted rather than added again.
    void addBackgroundGradient();
    void negtive();
    void positive();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> negtiveB_;
    std::shared_ptr<ui::Button> positiveB_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::VisualEffectView> effectView_;
    std::shared_ptr<ui::GradientLayer> gradient_;
};
