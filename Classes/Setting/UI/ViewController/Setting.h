#pragma once

#include <memory>
#include <vector>

#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "Classes/Setting/UI/Widgets/SettingCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The settings screen: five fixed rows on one card (feedback, help centre, privacy policy, terms of
// use, and the app's version), reached from the home screen's settings button. The first four push
// their pages on the same navigation stack; the version row does nothing.
//
// The rows are not kept: each count and cell request builds them again from the string tables and
// the information file, so titles and version always show what those hold now. The screen keeps
// nothing in the user defaults. Made with ui::make<Setting>(); main thread only.
class Setting : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellKey = "kCellKey";
    static constexpr const char* kTitleKey = SettingCell::kTitleKey;
    static constexpr double kRowHeight = 57;

    // How the home screen opens it: a new settings screen pushed, animated, on `navigation`.
    static std::shared_ptr<Setting> pushOn(ui::NavigationController& navigation);

    // The five rows, as the list shows them now.
    [[nodiscard]] static std::vector<SettingCell::Data> rows();

    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<ui::TableView>& tableView();
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& bgImageView();

    void viewDidLoad() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    // TableViewDataSource
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    // TableViewDelegate
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
};
