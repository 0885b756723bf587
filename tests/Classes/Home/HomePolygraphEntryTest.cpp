// The home's two ways into the lie detector: the feature list's row and the video-activity card's
// lie-detector row after a fully watched video, each with its entry kind and event.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolyGraphVC.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Home/VideoActivityHelp.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

// Checks that the lie detector opens from the activity card and from the home's list, and that
// each way leaves its own mark. The card case needs only this empty screen as root, while the list
// case builds a real home. After each opening the tests look at the top of the stack, at the entry
// kind held by the shared statistics helper and at the event read back from the database. The card
// case also checks the unlock grant.
class PlainScreen : public ui::ViewController {};

class HomePolygraphEntryTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The home's ads would hold a row's tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        // Only the host is made here, because the two tests put different screens at the root.
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }
    // The last stored event of the entry code.
    static analyticstest::EventFields entryEvent() {
        // Queued work has to finish first, or the event just sent might not be in the database
        // yet.
        testsupport::runUntilIdle();
        analyticstest::EventFields found;
        for (const auto& record : ATFMDBTool::shareManager().selectType("AT104Model")) {
            auto fields = analyticstest::fieldsOf(nlohmann::json::parse(record->getJsonString()));
            if (fields.operateCode == "c000_face_ent") {
                // Later matches overwrite earlier ones, so the last record wins; with no match the
                // fields keep their defaults.
                found = fields;
            }
        }
        return found;
    }

    std::unique_ptr<shell::HeadlessHost> host;
};

TEST_F(HomePolygraphEntryTest, TheActivityCardsRowOpensTheGameWithItsGrant) {
    struct Case {
        const char* country;
        int row;
        bool opens;
    };
    // The row's place depends on the country: it is row 3 for US but row 2 for CN. The US row 2
    // and row 0 cases show that neighbouring rows open something else or nothing, and grant no
    // unlock.
    const Case cases[] = {{"US", 3, true}, {"CN", 2, true}, {"US", 2, false}, {"US", 0, false}};
    for (const auto& c : cases) {
        testsupport::setCountry(c.country);
        // The list outlives a round; a grant left by a row that opened would make the next closed
        // row fail.
        RewardADManager::shared().unlockIds.clear();
        // A new stack for each round keeps an opened game from being taken for the next round's
        // result.
        auto screen = ui::make<PlainScreen>();
        auto navigation = ui::make<ui::NavigationController>(screen);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        auto cell = ui::make<VideoActivityCell>(VideoActivityHelp::kCellIdentifier);
        cell->indexPath = ui::IndexPath{0, c.row};
        cell->AdSuccessAnimationFinish();
        host->advance(1);
        const bool opened =
            std::dynamic_pointer_cast<PolyGraphVC>(navigation->viewControllers().back()) != nullptr;
        EXPECT_EQ(opened, c.opens) << c.country << " " << c.row;
        const auto& ids = RewardADManager::shared().unlockIds;
        // Checked in both directions: the grant is there exactly when the game opened.
        EXPECT_EQ(std::find(ids.begin(), ids.end(), PolyGraphHelper::kResultUnlockId) != ids.end(), c.opens);
        // The database keeps the events of earlier rounds, so after a row that opens nothing
        // entryEvent would return an older one.
        if (c.opens) {
            EXPECT_EQ(PolygraphStatisticHelper::shared().polygraphAssociateType,
                      PolygraphAssociateType::Activity);
            const auto event = entryEvent();
            EXPECT_EQ(event.enter, "3");
            EXPECT_EQ(event.associate, "4");
        }
    }
}

TEST_F(HomePolygraphEntryTest, TheListsPolygraphRowOpensTheGame) {
    auto home = ui::make<HomeViewController>();
    auto navigation = ui::make<ui::NavigationController>(home);
    host->window().setRootViewController(navigation);
    host->window().makeKeyAndVisible();
    host->pump();
    HomeItemModel row;
    row.type = HomeItemType::Polygraph;
    // A default item comes first, so row 0 is the counterexample and row 1 the lie detector.
    home->dataSource = {HomeItemModel{}, row};
    home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 0});
    host->advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "a row of another kind opens nothing here";
    home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 1});
    host->advance(1);
    auto game = std::dynamic_pointer_cast<PolyGraphVC>(navigation->viewControllers().back());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->facialEnterType, FacialEnterType::HomeList);
    EXPECT_EQ(PolygraphStatisticHelper::shared().polygraphAssociateType,
              PolygraphAssociateType::PolygraphEnterTypeHomeList);
    const auto event = entryEvent();
    EXPECT_EQ(event.enter, "3");
    // The enter value is "3" for the card too; the associate value tells them apart, "3" for the
    // list and "4" for the card.
    EXPECT_EQ(event.associate, "3");
}

}  // namespace
