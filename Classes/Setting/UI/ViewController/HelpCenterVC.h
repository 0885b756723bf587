#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The help centre: the frequently asked questions with their answers (texts of the string tables,
// "FAQ_Title_n" and "FAQ_Detail_n"), a tip that more help comes by mail, and a button that opens
// the feedback mail with the device facts and an empty subject.
//
// It lists six questions while the help-centre switch of the configuration is on and four while it
// is off; the switch is read each time the list counts its rows, so a configuration that arrives
// while the screen is up shows at the next reload. Made with ui::make<HelpCenterVC>(); main thread
// only.
class HelpCenterVC : public ui::ViewController,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public sys::MailComposeDelegate {
public:
    static constexpr int kOpenRowCount = 6;
    static constexpr int kClosedRowCount = 4;

    // The row count the switch gives now.
    [[nodiscard]] static int questionCount();

    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<ui::TableView>& tableView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& tipLab();
    [[nodiscard]] const std::shared_ptr<ui::Button>& sendButton();

    // The send button: the mail, then the usage event.
    void send();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // TableViewDataSource
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;

    // MailComposeDelegate
    void mailComposeControllerDidFinish(sys::MailComposeViewController& controller,
                                        sys::MailComposeResult result,
                                        const std::optional<std::string>& error) override;

private:
    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> tipLab_;
    std::shared_ptr<ui::Button> sendButton_;
    foundation::TaskHandle borderTask_;
};
