// The settings list on the navigation stack: its five titles with the app's version, the page
// each row opens, and the list's fixed, non-bouncing card.

#include "Classes/Setting/UI/ViewController/Setting.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Setting/UI/ViewController/Feedback.h"
#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"
#include "Classes/Setting/UI/ViewController/TermsPrivacyVC.h"
#include "core/AppSettings.h"
#include "tests/Classes/Setting/SettingTest.h"

namespace {

using settingtest::ChangedBundle;
using settingtest::SettingScreensTest;

// Opens the settings list on the fixture's stack, reads its rows through the live cells and taps
// them to see which page comes up. open() pushes the list and lets the transition finish, so that
// the cells can be read and tapped. A test that needs other bundle contents makes its
// ChangedBundle before open() and keeps it until the end, so the list and the pages it opens read
// the changed files.
class SettingTest : public SettingScreensTest {
protected:
    std::shared_ptr<Setting> open() {
        auto screen = Setting::pushOn(*navigation);
        host->advance(1);
        return screen;
    }
    // Returns one entry per row even when the table has no SettingCell for it: the placeholder
    // keeps the later titles at their own index, so a failed comparison points at the right row.
    std::vector<std::string> shownTitles(Setting& screen) {
        std::vector<std::string> titles;
        for (int row = 0; row < screen.tableView()->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<SettingCell>(screen.tableView()->cellForRow({0, row}));
            titles.push_back(cell ? cell->titleLab()->text() : "<no cell>");
        }
        return titles;
    }
};

TEST_F(SettingTest, PushedOnTheStackItShowsFiveRowsWithTheVersion) {
    auto screen = open();
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(shownTitles(*screen), (std::vector<std::string>{"Feedback", "Help Center", "Privacy Policy",
                                                              "Terms of Use", "Version 1.0.0"}));
    // One card that does not bounce, with nothing drawn below the last row.
    EXPECT_FALSE(screen->tableView()->bounces());
    EXPECT_EQ(screen->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::none);
    ASSERT_TRUE(screen->tableView()->tableFooterView());
    EXPECT_EQ(screen->tableView()->tableFooterView()->frame().height(), 0);
}

TEST_F(SettingTest, WithoutAVersionTheRowKeepsItsLabelAndOneBlank) {
    ChangedBundle bundle(
        [](nlohmann::json& info, nlohmann::json&) { info.erase("CFBundleShortVersionString"); });
    auto screen = open();
    // With the version key erased, only the label and its trailing blank are left; a row showing
    // "Version" without the blank would fail here.
    EXPECT_EQ(shownTitles(*screen).back(), "Version ");
}

TEST_F(SettingTest, EachRowOpensItsOwnPageAndTheVersionRowNothing) {
    struct Case {
        int row;
        const char* page;  // runtime class; none: nothing opens
        const char* barTitle;
    };
    // Rows 2 and 3 open the same class, so only the bar's title tells the privacy page from the
    // terms page.
    const Case cases[] = {
        {0, "Feedback", "Feedback"},
        {1, "HelpCenterVC", "Help Center"},
        {2, "TermsPrivacyVC", "Privacy Policy"},
        {3, "TermsPrivacyVC", "Terms of Use"},
        {4, nullptr, nullptr},
    };
    // The two pages load from a host that answers nothing, quickly.
    ChangedBundle bundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["setting"]["webHost"] = "http://127.0.0.1:9";
    });
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto cell = screen->tableView()->cellForRow({0, c.row});
        ASSERT_TRUE(cell);
        // The tap has to land on the version row as well. The unchanged top screen then means that
        // the row opens nothing, not that the tap missed.
        ASSERT_TRUE(host->tap(*cell));
        host->advance(1);
        if (!c.page) {
            EXPECT_EQ(top(), screen);
            continue;
        }
        ASSERT_NE(top(), screen);
        EXPECT_EQ(top()->className(), c.page);
        // nav() is reached through each page's own type, so the three are tried in turn. For any
        // other class the bar stays null and the check below ends the test before it is
        // dereferenced.
        std::shared_ptr<CustomNav> bar;
        if (auto feedback = std::dynamic_pointer_cast<Feedback>(top())) {
            bar = feedback->nav();
        } else if (auto help = std::dynamic_pointer_cast<HelpCenterVC>(top())) {
            bar = help->nav();
        } else if (auto page = std::dynamic_pointer_cast<TermsPrivacyVC>(top())) {
            bar = page->nav();
        }
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->title()->text(), c.barTitle);
        ASSERT_TRUE(host->tap(*bar->backButton()));
        host->advance(1);
        // Later rounds tap cells of this same list, so the test stops here if the back button did
        // not return to it.
        ASSERT_EQ(top(), screen);
    }
}

}  // namespace
