/*
 * Offers one button per palm and starts a capture for the one tapped. loadView builds the views
 * and viewDidLoad wires their taps; either choice then goes through openCapture, which writes the
 * palm and the entry type into shared objects before it pushes the capture screen. Those shared
 * values outlive this screen and stay until something writes them again. openPalmHome is the way
 * in that also sets the entry type.
 */
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/PalmRecognition/PATakePhotoVC.h"
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/ColorExtension.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

void PAHomeVC::loadView() {
    auto root = ui::make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    backButton_ = ui::make<ui::Button>();
    backButton_->setImage(ui::imageNamed("pa_close"));
    root->addSubview(backButton_);
    backButton_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root->safeAreaTop()).offset(10);
        make.left().equalTo(*root).offset(15);
        make.size().equalTo(gfx::Size{44, 44});
    });
    leftButton_ = ui::make<ui::Button>();
    rightButton_ = ui::make<ui::Button>();
    // The tuples copy the shared pointers, so the loop works on the same two button objects. Their
    // centres lie 45 points above and below the middle and each is 50 high, which leaves 90 - 50 =
    // 40 points between them.
    for (const auto& [button, key, offset] : {std::tuple{leftButton_, "Palm_Analyse_Left_Palm", -45.0},
                                              std::tuple{rightButton_, "Palm_Analyse_Right_Palm", 45.0}}) {
        ButtonExtension::setLocalizableKey(*button, key);
        button->setBackgroundColor(ColorExtension::initWithHex("41E7DA"));
        // Half of the 50 point height, which rounds the ends fully.
        button->layer().setCornerRadius(25);
        button->titleLabel()->setFont(WidgetStyle::appFont(17));
        root->addSubview(button);
        button->makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(*root);
            make.centerY().equalTo(*root).offset(offset);
            make.size().equalTo(gfx::Size{240, 50});
        });
    }
    setView(root);
}

void PAHomeVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = std::dynamic_pointer_cast<PAHomeVC>(sharedController());
    backButton_->addTarget(self, &PAHomeVC::clickBack, ui::ControlEvents::touchUpInside);
    leftButton_->addTarget(self, &PAHomeVC::chooseLeft, ui::ControlEvents::touchUpInside);
    rightButton_->addTarget(self, &PAHomeVC::chooseRight, ui::ControlEvents::touchUpInside);
}

void PAHomeVC::chooseLeft() {
    openCapture(PalmRecognizeManager::Left);
}

void PAHomeVC::chooseRight() {
    openCapture(PalmRecognizeManager::Right);
}

void PAHomeVC::clickBack() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void PAHomeVC::openCapture(int palm) {
    // Checked before the shared state is written, so a choice without a navigation controller
    // leaves the earlier palm and entry type as they were.
    auto* nav = navigationController();
    if (!nav) {
        return;
    }
    // The parameter is a plain int, which spares the header the manager's declaration; callers
    // must pass a PalmType value, as chooseLeft and chooseRight do.
    PalmRecognizeManager::shared().palmType = static_cast<PalmRecognizeManager::PalmType>(palm);
    FacialStaticsHelper::shared().facialType = FacialType::Hand;
    FacialStaticsHelper::shared().facialEnterType = enterType;
    auto capture = ui::make<PATakePhotoVC>();
    capture->facialEnterType = enterType;
    nav->pushViewController(capture, true);
}

void openPalmHome(ui::NavigationController* nav, FacialEnterType enterType) {
    if (!nav) {
        return;
    }
    auto home = ui::make<PAHomeVC>();
    // Set before the push, so the screen never shows with its default of Tab when the caller gave
    // another kind.
    home->enterType = enterType;
    nav->pushViewController(home, true);
}
