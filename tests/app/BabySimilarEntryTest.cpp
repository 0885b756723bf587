// Baby similarity from a launched app: the home list's similarity row, as the store module delivers
// it, opens the entry screen with the home's templates.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

class BabySimilarEntryTest : public apptest::AppHarness {
protected:
    template <typename Screen>
    [[nodiscard]] std::shared_ptr<Screen> top() const {
        auto root = rootController();
        auto* stack = root ? root->navigationController() : nullptr;
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
};

TEST_F(BabySimilarEntryTest, TheHomeListsRowOpensTheEntryScreen) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }, 20));
    auto home = top<HomeViewController>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(settleUntil([&] {
        const auto& rows = home->dataSource;
        return std::any_of(
                   rows.begin(), rows.end(),
                   [](const HomeItemModel& item) { return item.type == HomeItemType::BabySimilar; }) &&
               !home->babySimilarModules->babySimilarDataSource.empty();
    }));
    const auto& rows = home->dataSource;
    const auto row = std::find_if(rows.begin(), rows.end(), [](const HomeItemModel& item) {
        return item.type == HomeItemType::BabySimilar;
    });
    home->didSelectRowAt(*home->tableView(), ui::IndexPath::forRow(static_cast<int>(row - rows.begin()), 0));
    ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<BabySimilarVC>()); }));
    auto screen = top<BabySimilarVC>();
    EXPECT_EQ(screen->facialEnterType, FacialEnterType::HomeList);
    EXPECT_EQ(screen->dataSource.size(), home->babySimilarModules->babySimilarDataSource.size());
    EXPECT_EQ(events("c000_face_ent").size(), 1u);
}

}  // namespace
