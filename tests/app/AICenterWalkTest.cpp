// The AI centre's road from a launched app: the home's first shortcut, the stand-in's cards with
// their pictures, each card's feature, the reminder of an announced feature through the system's
// notification prompt; then a quiz row through its introduction to the quiz page, and the rows'
// popularity figures growing over two half hours of the manual clock.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/AICenter/AICenterAlert.h"
#include "Classes/AICenter/AICenterListCell.h"
#include "Classes/AICenter/AICenterViewController.h"
#include "Classes/AICenter/PolyGraphVC.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionIntroduceView.h"
#include "analytics/AppGlobals.h"
#include "core/AppSettings.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/system/Permissions.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

class AICenterWalkTest : public apptest::AppHarness {
protected:
    [[nodiscard]] ui::NavigationController* navigation() const {
        auto root = rootController();
        return root ? root->navigationController() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<ui::ViewController> top() const {
        return navigation()->topViewController();
    }
    // Closes the full-screen ads that come up on the way, as the user would.
    void closeAds() {
        settle(1);
        while (auto ad = sdk::presentedFullScreenAd()) {
            ad->close();
            settle(1);
        }
    }
    template <typename View>
    [[nodiscard]] static std::shared_ptr<View> onKeyWindow() {
        for (const auto& view : ui::Window::keyWindow()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<View>(view)) {
                return found;
            }
        }
        return nullptr;
    }
    // The figure the home's first visible row shows now.
    [[nodiscard]] static std::int64_t firstFigure(HomeViewController& home) {
        for (const auto& cell : home.tableView()->visibleCells()) {
            if (auto row = std::dynamic_pointer_cast<HomeCell>(cell)) {
                return std::stoll(row->heatRateLabel()->text());
            }
        }
        return -1;
    }
};

TEST_F(AICenterWalkTest, FromTheHomeShortcutThroughEveryCardAndBackToAQuizAndTheFigures) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }, 20));
    auto home = std::dynamic_pointer_cast<HomeViewController>(top());
    ASSERT_TRUE(home);
    ASSERT_TRUE(settleUntil([&] { return !home->dataSource.empty(); }));

    // The first shortcut: the AI centre with the stand-in's cards and their pictures.
    home->shortCutItemDidClick(0);
    std::shared_ptr<AICenterViewController> centre;
    ASSERT_TRUE(settleUntil([&] {
        centre = std::dynamic_pointer_cast<AICenterViewController>(top());
        return centre && centre->dataSource.size() == 8;
    }));
    const auto placeholder = ui::imageNamed(AICenterListCell::kPlaceholderImageName);
    ASSERT_TRUE(settleUntil([&] {
        for (const auto& cell : centre->tableView()->visibleCells()) {
            auto card = std::dynamic_pointer_cast<AICenterListCell>(cell);
            const auto picture = card ? card->backGroundImageView()->image() : std::nullopt;
            if (!picture || picture->pixelWidth() == placeholder->pixelWidth()) {
                return false;
            }
        }
        return true;
    }));

    // Each card opens its feature.
    const std::pair<int, std::function<bool()>> features[] = {
        {0, [&] { return static_cast<bool>(std::dynamic_pointer_cast<PAHomeVC>(top())); }},
        {1, [&] { return static_cast<bool>(std::dynamic_pointer_cast<BabyPredictionVC>(top())); }},
        {2, [&] { return static_cast<bool>(std::dynamic_pointer_cast<PolyGraphVC>(top())); }},
        {3, [&] { return static_cast<bool>(std::dynamic_pointer_cast<OldFacialHomeVC>(top())); }},
        {4, [&] { return static_cast<bool>(std::dynamic_pointer_cast<BabySimilarVC>(top())); }},
    };
    for (const auto& [row, opened] : features) {
        SCOPED_TRACE(row);
        centre->didSelectRowAt(*centre->tableView(), {0, row});
        settle(1);
        EXPECT_TRUE(opened());
        navigation()->popToViewController(*centre, false);
        settle(1);
    }

    // An announced feature asks for the notification permission in the window, then is reminded.
    centre->didSelectRowAt(*centre->tableView(), {0, 5});
    settle(0.5);
    auto alert = onKeyWindow<AICenterAlert>();
    ASSERT_TRUE(alert);
    alert->remindMeClick(*ui::make<ui::Button>());
    ASSERT_TRUE(settleUntil([] { return sys::Permissions::shared().isPromptShowing(); }, 5));
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
    settle(1);
    EXPECT_TRUE(notificationAuthorized());
    centre->tableView()->scrollToRow({0, 5}, ui::ScrollPosition::middle, ui::Animated::No);
    settle(0.5);
    auto announced = std::dynamic_pointer_cast<AICenterListCell>(centre->tableView()->cellForRow({0, 5}));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->remineMeLabel()->text(), localizedString("AI_CENTER_REMINDED"));
    EXPECT_EQ(events("a000_sys_noti").size(), 1u);

    // Back home: a quiz row shows its introduction, and start opens the quiz page.
    centre->backBtnClick(*ui::make<ui::Button>());
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }, 5));
    closeAds();
    int quizRow = -1;
    for (std::size_t row = 0; row < home->dataSource.size(); ++row) {
        if (home->dataSource[row].type == HomeItemType::Question) {
            quizRow = static_cast<int>(row);
            break;
        }
    }
    ASSERT_GE(quizRow, 0);
    home->didSelectRowAt(*home->tableView(), {0, quizRow});
    // The home's interstitial may come first; the tap goes on when it is closed.
    closeAds();
    std::shared_ptr<QuestionIntroduceView> introduction;
    ASSERT_TRUE(settleUntil([&] {
        introduction = onKeyWindow<QuestionIntroduceView>();
        return static_cast<bool>(introduction);
    }));
    introduction->testBtnClick(*introduction->startBtn());
    closeAds();
    ASSERT_TRUE(
        settleUntil([&] { return static_cast<bool>(std::dynamic_pointer_cast<QuestionDetailVC>(top())); }));
    navigation()->popToRootViewController(false);
    settle(1);

    // The rows' figures: read at every showing, they grow with every whole half hour.
    home->tableView()->scrollToRow({0, 0}, ui::ScrollPosition::top, ui::Animated::No);
    home->tableView()->reloadData();
    settle(0.1);
    std::int64_t figure = firstFigure(*home);
    ASSERT_GE(figure, home->dataSource.front().heatRate);
    for (int halfHour = 0; halfHour < 2; ++halfHour) {
        time.clock().setNow(time.clock().now() + 1800);
        home->tableView()->reloadData();
        settle(0.1);
        const std::int64_t grown = firstFigure(*home);
        EXPECT_GE(grown, figure + 2) << halfHour;
        EXPECT_LE(grown, figure + 4) << halfHour;
        figure = grown;
    }
}

}  // namespace
