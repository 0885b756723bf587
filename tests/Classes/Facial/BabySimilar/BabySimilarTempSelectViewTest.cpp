// The similarity screen's gender and skin-tone block in the headless host: both rows in the
// similarity role, so every tap is logged, also on the chosen chip; the choice the host reads.

#include "Classes/Facial/BabySimilar/View/BabySimilarTempSelectView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

// Each test builds its own block under one root view in a 375 by 812 point window. The host is
// driven by hand: nothing is laid out or drawn until the test pumps it or advances its time.
class BabySimilarTempSelectViewTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        startStandIn();
        useBuiltResources({"en.lproj", "images"});
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
        host->setRootView(root);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // The root leaves the window and is released before the host goes, with a pump between, so
        // the host can still process the removal.
        root->removeFromSuperview();
        root.reset();
        host->pump();
        host.reset();
        testsupport::runUntilIdle();
    }
    // Runs pending work first, so that events still on their way to the store are counted. Tabs
    // come back in stored order.
    static std::vector<std::string> loggedTabs() {
        testsupport::runUntilIdle();
        std::vector<std::string> tabs;
        for (const auto& record : storedEvents("c000_babysimilar_piccli")) {
            tabs.push_back(analyticstest::fieldsOf(record).tab);
        }
        return tabs;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
};

TEST_F(BabySimilarTempSelectViewTest, TheSimilarityBlockLogsEveryTapOfItsRows) {
    auto block = ui::make<BabySimilarTempSelectView>();
    block->setFrame({15, 300, 345, 200});
    root->addSubview(block);
    host->pump();
    block->closeClick();
    EXPECT_EQ(block->genderView()->genderType(), babyGenderType::girl);
    EXPECT_EQ(block->ethnicityView()->ethnicityType(), babyEthnicityType::white);
    EXPECT_EQ(block->genderView()->type(), BabyCustomizationType::BabySimilar);
    EXPECT_EQ(block->genderTitleLab()->text(), "Choose the baby's gender");
    EXPECT_EQ(block->genderView()->frame().minY(), block->genderTitleLab()->frame().maxY() + 15);
    EXPECT_EQ(block->ethnicityView()->frame().height(), 34);

    // Item 2 of the gender row is the surprise chip and item 3 of the skin row is the black one.
    // The third tap repeats the second on purpose, hitting a chip that is already chosen.
    const std::pair<ui::CollectionView*, int> taps[] = {{block->genderView()->collectionView().get(), 2},
                                                        {block->ethnicityView()->collectionView().get(), 3},
                                                        {block->ethnicityView()->collectionView().get(), 3}};
    for (const auto& [list, item] : taps) {
        // The chip is looked up again for each tap, so no cell from before an earlier tap is
        // reused.
        auto chip = list->cellForItem(ui::IndexPath::forItem(item, 0));
        ASSERT_TRUE(chip);
        ASSERT_TRUE(host->tap(*chip));
        host->advance(0.3);
    }
    EXPECT_EQ(block->genderView()->genderType(), babyGenderType::surprise);
    EXPECT_EQ(block->ethnicityView()->ethnicityType(), babyEthnicityType::black);
    // Three taps change the choice only twice, yet give three entries: the repeated skin tap adds
    // its own "skin".
    EXPECT_EQ(loggedTabs(), (std::vector<std::string>{"gender", "skin", "skin"}));
}

}  // namespace
