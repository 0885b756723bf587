#pragma once

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Hears the choice made in the exit confirmation. Held weakly.
class ExitConfirmDelegate {
public:
    virtual ~ExitConfirmDelegate() = default;
    virtual void exitConfirmCancel() = 0;
    virtual void exitConfirmQuit() = 0;
};

// The overlay that asks before a quiz under way is left: the message, stay and quit. It only
// draws and reports; the delegate removes it or leaves. It keeps no state, so the page shows the
// same one again. The panel's gradient is one layer refitted at every layout pass; the buttons'
// gradients are added once (a button that carries one keeps it).
//
// Built from the interface file "ExitConfirmAlertView". Main thread only.
class ExitConfirmAlertView : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "ExitConfirmAlertView";
    static constexpr const char* kTipsKey = "Question_Test_Exit_tips";
    static constexpr const char* kStayKey = "Question_Test_Exit_Negtive";
    static constexpr const char* kQuitKey = "Question_Test_Exit_Positive";

    ExitConfirmAlertView() = default;
    explicit ExitConfirmAlertView(ui::FromInterfaceFile) {}
    ~ExitConfirmAlertView() override;

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

    void clickCancel(ui::Control& sender);
    void clickQuite(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<ExitConfirmDelegate> del() const { return del_.lock(); }
    void setDel(std::weak_ptr<ExitConfirmDelegate> del) { del_ = std::move(del); }

    [[nodiscard]] std::shared_ptr<ui::View> rootV() const { return rootV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleL() const { return titleL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> cancelBtn() const { return cancelBtn_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> quitBtn() const { return quitBtn_.lock(); }

private:
    std::weak_ptr<ui::View> rootV_;
    std::weak_ptr<ui::Label> titleL_;
    std::weak_ptr<ui::Button> cancelBtn_;
    std::weak_ptr<ui::Button> quitBtn_;
    std::weak_ptr<ExitConfirmDelegate> del_;
    std::shared_ptr<ui::GradientLayer> panelGradient_;
    foundation::TaskHandle styling_;
};
