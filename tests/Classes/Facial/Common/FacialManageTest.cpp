// The way back from a feature's result to its entry screen, and the timed palm-result event.

#include "Classes/Facial/Common/FacialManage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/FacialStaticsHelper.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

// Stand-ins with the entry screens' class names; the stack search goes by name only.
class HomeViewController : public ui::ViewController {};
class AICenterViewController : public ui::ViewController {};
// Stands for any screen that is no entry screen. Its class name has to differ from the two above,
// or the search by name would stop at it.
class FeatureScreen : public ui::ViewController {};

// Gives each test its own headless host. The base fixture is set up before the host is made and
// torn down after the host is gone.
class FacialManageTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        // Lets a pop that is still under way finish while the host exists.
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<shell::HeadlessHost> host;
};

TEST_F(FacialManageTest, PopsToTheEntryScreenNearestTheTop) {
    enum Kind { home, aiCenter, feature };
    struct Case {
        const char* name;
        FacialEnterType enter;
        // From bottom to top: the first element becomes the navigation root and the last is the
        // screen that asks to go back.
        std::vector<Kind> stack;
        // The index of the screen left on top.
        std::size_t expectedTop;
    };
    // The first row tells the search direction: homes sit at 1 and 3, and a search from the bottom
    // would stop at 1 instead of 3. The last row has no entry screen at all and falls back to the
    // root.
    const Case cases[] = {
        {"banner, two homes", FacialEnterType::Banner, {feature, home, feature, home, feature, feature}, 3},
        {"home list", FacialEnterType::HomeList, {home, feature, feature}, 0},
        {"tab, home and AI centre", FacialEnterType::Tab, {home, aiCenter, feature, feature}, 1},
        // Without the AI centre on the stack a tab entry goes back to the root.
        {"tab without AI centre", FacialEnterType::Tab, {home, feature, feature}, 0},
        {"no entry screen", FacialEnterType::Reset, {feature, feature, feature}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ui::ViewController>> stack;
        for (const Kind kind : c.stack) {
            // Each branch is converted to the base pointer by hand, because the conditional
            // operator finds no common type for pointers to three sibling classes.
            stack.push_back(kind == home ? std::shared_ptr<ui::ViewController>(ui::make<HomeViewController>())
                            : kind == aiCenter
                                ? std::shared_ptr<ui::ViewController>(ui::make<AICenterViewController>())
                                : std::shared_ptr<ui::ViewController>(ui::make<FeatureScreen>()));
        }
        // The root is already stack[0], so the pushes below start at 1 and both stacks share their
        // indices.
        auto navigation = ui::make<ui::NavigationController>(stack.front());
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        for (std::size_t i = 1; i < stack.size(); ++i) {
            navigation->pushViewController(stack[i], false);
        }
        host->pump();
        // The entry type reaches popToEntry through this shared helper and not as an argument, so
        // it must be set before the call.
        FacialStaticsHelper::shared().facialEnterType = c.enter;

        FacialManage::shared().popToEntry(*stack.back());
        host->advance(1);
        // Stops here on an empty stack, since back() on an empty vector is undefined.
        ASSERT_FALSE(navigation->viewControllers().empty()) << c.name;
        EXPECT_EQ(navigation->viewControllers().back(), stack[c.expectedTop]) << c.name;
        // The screens below the target have to survive as well: going back to index 3 leaves four
        // of them.
        EXPECT_EQ(navigation->viewControllers().size(), c.expectedTop + 1) << c.name;
    }
}

// With the screen itself as the window's root there is nothing to pop, and the call must leave the
// window as it was.
TEST_F(FacialManageTest, AScreenOutsideANavigationStackStays) {
    auto screen = ui::make<FeatureScreen>();
    host->window().setRootViewController(screen);
    host->window().makeKeyAndVisible();
    FacialManage::shared().popToEntry(*screen);
    host->advance(1);
    EXPECT_EQ(host->window().rootViewController(), screen);
}

TEST_F(FacialManageTest, TheTimedEventCarriesItsSecondsAsTheShortestDecimal) {
    struct Case {
        double seconds;
        const char* tab;
    };
    // A whole number gets neither point nor zeros, and a third needs sixteen digits to read back
    // as the same double.
    const Case cases[] = {{3.25, "3.25"}, {0.1, "0.1"}, {12, "12"}, {1.0 / 3, "0.3333333333333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(shortestDecimalText(c.seconds), c.tab);
    }
    uploadOperateEvent("a000_hand_result", "2", shortestDecimalText(3.25));
    // The event's work has to be finished before the table is read.
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType("AT104Model");
    ASSERT_EQ(records.size(), 1u);
    const auto fields = analyticstest::fieldsOf(nlohmann::json::parse(records[0]->getJsonString()));
    EXPECT_EQ(fields.operateCode, "a000_hand_result");
    EXPECT_EQ(fields.object, "2");
    EXPECT_EQ(fields.enter, "2");
    EXPECT_EQ(fields.tab, "3.25");
}

}  // namespace
