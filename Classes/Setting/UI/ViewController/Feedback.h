#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The feedback screen: one multi-line field for the person's message, and a send icon in the bar
// that opens the mail composer addressed to the support mailbox with the device facts and the
// message as the body (see FeedbackMail.h). Opened from the settings list and from the rating
// alert, which puts the chosen tags in emailContent before the screen loads.
//
// The view comes from the interface file "Feedback" (registerInterfaceFile(), or fromInterfaceFile()
// which registers it on first use); the file's view tree owns the views, the screen's ten outlets
// are weak. A cancelled mail leaves the screen and the text as they were; a saved, sent or failed
// one goes back to the home screen. Main thread only.
class Feedback : public ui::ViewController, public ui::TextViewDelegate, public sys::MailComposeDelegate {
public:
    static constexpr const char* kInterfaceFileName = "Feedback";

    Feedback() : ui::ViewController(kInterfaceFileName) {}

    static void registerInterfaceFile();
    // A new screen whose view the interface file "Feedback" makes.
    [[nodiscard]] static std::shared_ptr<Feedback> fromInterfaceFile();

    // Set before the screen loads; a non-empty text fills the field and opens the keyboard.
    std::string emailContent;

    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();

    [[nodiscard]] std::shared_ptr<ui::View> txBGView() const { return txBGView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> inputTip() const { return inputTip_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> navView() const { return navView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::TextView> textView() const { return textView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgView() const { return bgView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> bottomLab() const { return bottomLab_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& bgWidth() const { return bgWidth_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& bgHeight() const { return bgHeight_; }

    // The send icon: closes the keyboard and opens the mail with the message.
    void sendFeedback();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // TextViewDelegate: the hint shows exactly while the field is empty and not being edited.
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldEndEditing(ui::TextView& textView) override;
    // The return key closes the keyboard instead of adding a line; pasted text keeps its breaks.
    bool textViewShouldChangeText(ui::TextView& textView,
                                  ui::TextRange range,
                                  const std::string& replacement) override;

    // MailComposeDelegate
    void mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                        sys::MailComposeResult result,
                                        const std::optional<std::string>& error) override;

private:
    void setHintHidden(bool hidden);

    std::shared_ptr<CustomNav> nav_;
    std::weak_ptr<ui::View> txBGView_;
    std::weak_ptr<ui::Label> inputTip_;
    std::weak_ptr<ui::View> navView_;
    std::weak_ptr<ui::TextView> textView_;
    std::weak_ptr<ui::ImageView> bgView_;
    std::weak_ptr<ui::Label> bottomLab_;
    ui::layout::LayoutConstraint top_;
    ui::layout::LayoutConstraint bgWidth_;
    ui::layout::LayoutConstraint bgHeight_;
    ui::layout::LayoutConstraint navHeight_;
    // The field takes the keyboard only inside a window, so a prefilled screen that loads before it
    // is shown focuses the field when it first appears.
    bool focusWhenShown_ = false;
};
