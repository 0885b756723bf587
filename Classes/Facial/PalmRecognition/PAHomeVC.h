#pragma once

#include <memory>

#include "analytics/FacialStaticsHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// The palm reading's start: the choice of the left or the right palm, which opens the capture
// screen with this screen's entry kind. Back pops it. Made with ui::make; main thread.
class PAHomeVC : public ui::ViewController {
public:
    // The rewarded unlock that opens one palm report without the gate.
    static constexpr const char* kUnlockOnceId = "unlock_hand_once";

    FacialEnterType enterType = FacialEnterType::Tab;

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    void chooseLeft();
    void chooseRight();
    void clickBack();

    [[nodiscard]] const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }

private:
    void openCapture(int palm);

    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
};

// Pushes a palm home with the entry kind on the navigation stack; nothing without one.
void openPalmHome(ui::NavigationController* nav, FacialEnterType enterType);
