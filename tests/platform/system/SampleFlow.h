/*
 * Builds a home and a detail screen that write what happens to them into one shared log. makeFlow
 * puts a HomeScreen into a navigation controller; its button makes a DetailScreen with the same
 * log and pushes it. The base class Screen notes loading, appearing and disappearing, and the
 * detail screen's alert and share handlers add their results, so the log's order is the order of
 * events. The buttons and the latest detail screen are public, so that a caller can reach them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// A small flow of the app's kind, for the flow test and for clicking through in a window: a
// home screen that pushes a detail screen, which presents an alert and the share sheet; the
// detail screen goes back by its back button or by a swipe from the left edge.
namespace sampleflow {

using Log = std::shared_ptr<std::vector<std::string>>;

// The button starts at 60 and is 255 wide, which centres it on a screen of 375 points (60 + 255 +
// 60). The title is also the accessibility identifier, so two buttons with one title could not be
// told apart by it.
inline std::shared_ptr<ui::Button> makeButton(const std::string& title, ui::View& parent, double y) {
    auto b = ui::make<ui::Button>(gfx::Rect(60, y, 255, 48));
    b->setTitle(title);
    b->setBackgroundColor(gfx::Color::fromRGBValue(0x4558FF));
    // Half of the height of 48, which makes both ends half circles.
    b->layer().setCornerRadius(24);
    b->setAccessibilityIdentifier(title);
    parent.addSubview(b);
    return b;
}

class Screen : public ui::ViewController {
public:
    // The title is set from the member, because the parameter has been moved from by the time the
    // body runs.
    Screen(std::string name, Log log) : name_(std::move(name)), log_(std::move(log)) { setTitle(name_); }
    void viewDidLoad() override {
        note(".load");
        view()->setBackgroundColor(gfx::Color::fromRGBValue(0x2F2881));
        auto label = ui::make<ui::Label>(gfx::Rect(0, 120, 375, 40));
        label->setText(name_);
        label->setFont(gfx::Font::system(28, gfx::Font::Weight::bold));
        label->setTextColor(gfx::colors::white);
        label->setTextAlignment(gfx::TextAlignment::center);
        view()->addSubview(label);
    }
    // A plus stands for coming on screen and a minus for leaving it, as in "Home+will" or
    // "Detail-did".
    void viewWillAppear(bool) override { note("+will"); }
    void viewDidAppear(bool) override { note("+did"); }
    void viewWillDisappear(bool) override { note("-will"); }
    void viewDidDisappear(bool) override { note("-did"); }

protected:
    void note(const std::string& what) { log_->push_back(name_ + what); }
    std::string name_;
    Log log_;
};

class DetailScreen : public Screen {
public:
    explicit DetailScreen(Log log) : Screen("Detail", std::move(log)) {}
    void viewDidLoad() override {
        Screen::viewDidLoad();
        // The screen owns its buttons and the buttons own their actions. A strong pointer in an
        // action would close that circle and keep the screen alive for good.
        std::weak_ptr<Responder> weak = weak_from_this();
        alertButton = makeButton("Alert", *view(), 260);
        alertButton->addAction(
            [weak](ui::Control&) {
                // The weak pointer is to the Responder base, so it is cast back after locking. It
                // was taken from this very object, which is why a static cast is enough. Once the
                // screen is gone the action does nothing.
                if (auto self = std::static_pointer_cast<DetailScreen>(weak.lock())) {
                    self->showAlert();
                }
            },
            ui::ControlEvents::touchUpInside);
        shareButton = makeButton("Share", *view(), 330);
        shareButton->addAction(
            [weak](ui::Control&) {
                if (auto self = std::static_pointer_cast<DetailScreen>(weak.lock())) {
                    self->share();
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    void showAlert() {
        auto alert = ui::AlertController::make("Save the reading?", "It goes to your photos.");
        // The handlers copy the log pointer and do not capture the screen, so they can write even
        // if the screen has gone.
        auto log = log_;
        alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel,
                                               [log](ui::AlertAction&) { log->push_back("alert Cancel"); }));
        alert->addAction(ui::AlertAction::make("OK", ui::AlertActionStyle::defaultStyle,
                                               [log](ui::AlertAction&) { log->push_back("alert OK"); }));
        presentViewController(alert, true);
    }
    void share() {
        auto sheet = ui::make<sys::ActivityViewController>(
            std::vector<sys::ShareItem>{sys::ShareItem::fromText("My palm reading")});
        sheet->setExcludedActivityTypes(
            {std::string(sys::ActivityType::message), std::string(sys::ActivityType::openInIBooks)});
        // Where the sheet appears as a popover, it is anchored to the button that opened it.
        sheet->setPopoverSourceView(shareButton);
        auto log = log_;
        // The type is empty when no activity was chosen; with completed false the line then reads
        // "shared nothing not completed".
        sheet->setCompletionWithItemsHandler([log](const std::optional<std::string>& type, bool completed) {
            log->push_back("shared " + type.value_or("nothing") +
                           (completed ? " completed" : " not completed"));
        });
        presentViewController(sheet, true);
    }

    std::shared_ptr<ui::Button> alertButton;
    std::shared_ptr<ui::Button> shareButton;
};

class HomeScreen : public Screen {
public:
    explicit HomeScreen(Log log) : Screen("Home", std::move(log)) {}
    void viewDidLoad() override {
        Screen::viewDidLoad();
        std::weak_ptr<Responder> weak = weak_from_this();
        openButton = makeButton("Open", *view(), 260);
        openButton->addAction(
            [weak](ui::Control&) {
                if (auto self = std::static_pointer_cast<HomeScreen>(weak.lock())) {
                    // Each tap makes a new detail screen and replaces the pointer to the last one,
                    // so detail is null before the first tap and should be read again after each.
                    self->detail = ui::make<DetailScreen>(self->log_);
                    self->navigationController()->pushViewController(self->detail, true);
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    std::shared_ptr<ui::Button> openButton;
    std::shared_ptr<DetailScreen> detail;
};

// If home is given, it receives the root screen, so that the caller can reach its button and later
// its detail screen. Null leaves this out.
inline std::shared_ptr<ui::NavigationController> makeFlow(const Log& log,
                                                          std::shared_ptr<HomeScreen>* home = nullptr) {
    auto h = ui::make<HomeScreen>(log);
    if (home) {
        *home = h;
    }
    return ui::make<ui::NavigationController>(h);
}

}  // namespace sampleflow
