// The help centre on the stack: how many questions the configuration's switch lets it list, at
// start and after a change while it is up, the rows growing with their answers, its mail and its
// two usage events.

#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Setting/UI/Widgets/FAQCell.h"
#include "analytics/ConfigHelpCenterHelper.h"
#include "analytics/ConfigHolder.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/Classes/Setting/SettingTest.h"
#include "tests/support/Idle.h"

namespace {

using settingtest::SettingScreensTest;

// Pushes the help centre onto the test's stack and compares its table, cells, mail and usage
// records with what the configuration allows. The table's length comes from the helper in the
// shared ConfigHolder, so tests alter or replace that helper and then reload the table. The pushed
// screen is kept in the fixture, which is why open() comes first in each test. Usage events are
// read back from the record store once the loop is idle.
class HelpCenterVCTest : public SettingScreensTest {
protected:
    // Fills `screen`, which rows() dereferences without a check, so a test must call this before
    // rows().
    std::shared_ptr<HelpCenterVC> open() {
        screen = push(ui::make<HelpCenterVC>());
        return screen;
    }
    [[nodiscard]] int rows() const { return screen->tableView()->numberOfRowsInSection(0); }
    // Gives the "op" of each stored AT104Model record, oldest id first. The loop is run until idle
    // beforehand so that pending work is done, and the sort makes the result independent of the
    // order in which selectType returns the records. A record without an "op" gives an empty text
    // rather than being dropped.
    static std::vector<std::string> ops() {
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType("AT104Model");
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
        std::vector<std::string> out;
        for (const auto& r : records) {
            out.push_back(nlohmann::json::parse(r->getJsonString()).value("op", ""));
        }
        return out;
    }

    std::shared_ptr<HelpCenterVC> screen;
};

TEST_F(HelpCenterVCTest, TheStoredSwitchDecidesTheQuestionsAtStart) {
    struct Case {
        const char* name;
        std::optional<bool> fetched;
        std::optional<bool> status;
        int rows;
    };
    // The stored switch counts only when the fetched flag is stored as true: false or absent then
    // gives 4 rows and true gives 6. With the flag false, a stored false is passed over and all 6
    // remain. A nullopt leaves its key out of the defaults.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, 6}, {"fetched and off", true, false, 4},
        {"fetched, switch absent", true, std::nullopt, 4}, {"fetched and on", true, true, 6},
        {"not fetched, stored off", false, false, 6},
    };
    auto& defaults = foundation::UserDefaults::standard();
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys go first because the defaults outlive a round. Otherwise "fetched, switch
        // absent" would still find the false stored by the case before it.
        defaults.removeObjectForKey("cl_FAQ_request_success");
        defaults.removeObjectForKey("cl_FAQ_status");
        if (c.fetched) {
            defaults.set("cl_FAQ_request_success", *c.fetched);
        }
        if (c.status) {
            defaults.set("cl_FAQ_status", *c.status);
        }
        // The holder's group as a new launch makes it.
        ConfigHolder::shared().helpCenterHelper = std::make_shared<ConfigHelpCenterHelper>();
        screen->tableView()->reloadData();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(HelpCenterVC::questionCount(), c.rows);
    }
}

TEST_F(HelpCenterVCTest, ASwitchChangedWhileTheScreenIsUpShowsAtTheNextReload) {
    open();
    EXPECT_EQ(rows(), 6);
    ConfigHolder::shared().helpCenterHelper->isOpen = false;
    // The table keeps the count from its last reload, so changing the switch alone leaves six
    // rows.
    EXPECT_EQ(rows(), 6);
    screen->tableView()->reloadData();
    EXPECT_EQ(rows(), 4);
    // Asks the screen itself for the cell, not the table, so the row need not be visible. Row 3 is
    // the last of four and carries the keys numbered 4, one more than its index.
    auto last = std::dynamic_pointer_cast<FAQCell>(screen->cellForRowAt(*screen->tableView(), {0, 3}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->title(), "FAQ_Title_4");
    EXPECT_EQ(last->detail(), "FAQ_Detail_4");
}

TEST_F(HelpCenterVCTest, EveryAnswerShowsWholeAndItsRowGrowsWithIt) {
    open();
    int shown = 0;
    for (int row = 0; row < rows(); ++row) {
        SCOPED_TRACE(row);
        // A row for which the table has no cell is skipped. The count checked after the loop keeps
        // the test from passing with too few rows measured.
        auto cell = std::dynamic_pointer_cast<FAQCell>(screen->tableView()->cellForRow({0, row}));
        if (!cell) {
            continue;
        }
        ++shown;
        const double title = cell->titleLab()->frame().height();
        const double answer = cell->detailLab()->frame().height();
        // The answers are longer than a line at this width and wrap in full.
        EXPECT_GT(answer, 2 * 12.0);
        // The row is the two labels plus 18 and 24 points of spacing: a title of 20 and an answer
        // of 60 would need 122, give or take one point.
        EXPECT_NEAR(screen->tableView()->rectForRow({0, row}).height(), title + 18 + answer + 24, 1.0);
    }
    EXPECT_GE(shown, 2);
}

TEST_F(HelpCenterVCTest, TheButtonMailsTheDeviceFactsWithAnEmptySubject) {
    open();
    ASSERT_TRUE(host->tap(*screen->sendButton()));
    host->advance(1);
    auto composer = presentedAs<sys::MailComposeViewController>();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->message().body,
              "SystemVersion:16.4\nPhoneModel:Apple#iPhone XS\nAppVersionName:1.0.0\nAppVersionCode:100\n"
              "Country:en_GB\nSubject:");
    composer->finish(sys::MailComposeResult::sent);
    host->advance(1);
    // Sending closes the composer and the help centre too, so the home screen is on top again. A
    // cancelled mail closes only the composer.
    EXPECT_EQ(top(), home);
    EXPECT_EQ(presented(), nullptr);
    // Comparing the whole list also shows that nothing else of this type was recorded, and that
    // opening the screen was recorded before the tap.
    EXPECT_EQ(ops(), (std::vector<std::string>{"f000_set_faq", "c000_faq_mail_cli"}));
}

TEST_F(HelpCenterVCTest, ACancelledMailLeavesTheHelpCentreOpen) {
    open();
    screen->send();
    host->advance(1);
    auto composer = presentedAs<sys::MailComposeViewController>();
    ASSERT_TRUE(composer);
    composer->finish(sys::MailComposeResult::cancelled);
    host->advance(1);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(presented(), nullptr);
}

}  // namespace
