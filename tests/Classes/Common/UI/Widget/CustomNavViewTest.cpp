#include "Classes/Common/UI/Widget/CustomNavView.h"

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/UIKitInterfaceFiles.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

class LeftOnly : public CustomNavDelegate {
public:
    void clickNavLeft() override { ++left; }
    int left = 0;
};

class BothButtons : public LeftOnly {
public:
    void clickNavRight() override { ++right; }
    int right = 0;
};

class CustomNavViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        registerUIKitInterfaceFiles();
    }
    static void tap(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    }
    // The bar the way the feature screens place it: pinned to the left, top and right edges of a
    // screen-sized view, its height left to its content.
    static std::shared_ptr<ui::View> placeOnScreen(const std::shared_ptr<CustomNavView>& bar) {
        auto screen = ui::make<ui::View>(ui::Screen::bounds());
        screen->addSubview(bar);
        bar->makeConstraints(
            [&](ui::layout::ConstraintMaker& make) { make.left().top().right().equalTo(*screen); });
        screen->layoutIfNeeded();
        return screen;
    }
};

TEST_F(CustomNavViewTest, TheFileConnectsTheBarAndTheSpacerFitsTheScreen) {
    struct Case {
        double screenHeight;
        double spacer;
    };
    const Case cases[] = {{812, 44}, {811, 20}, {896, 44}, {667, 20}, {568, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        setScreen(375, c.screenHeight, 3);
        auto result = ui::InterfaceFile::load(CustomNavView::kInterfaceFileName);
        ASSERT_TRUE(result.ok()) << result.error;
        auto bar = result.first<CustomNavView>();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(bar->topView() && bar->contentView() && bar->titleLab() && bar->leftBtn() &&
                    bar->rightBtn());
        ASSERT_TRUE(bar->topViewHeightConstrain());
        EXPECT_EQ(bar->topViewHeightConstrain().constant(), c.spacer);
        EXPECT_EQ(bar->backgroundColor(), gfx::colors::clear);
        EXPECT_FALSE(bar->clipsToBounds());
        EXPECT_FALSE(bar->del());

        // Standing alone the bar keeps the file's frame, with the row under the spacer.
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->frame().height(), CustomNavView::kNotchedTopHeight + CustomNavView::kContentHeight);
        EXPECT_EQ(bar->contentView()->frame().minY(), c.spacer);

        bar->titleLab()->setText("Baby Prediction");
        auto screen = placeOnScreen(bar);
        EXPECT_EQ(bar->topView()->frame().height(), c.spacer);
        EXPECT_EQ(bar->contentView()->frame(), (gfx::Rect{0, c.spacer, 375, CustomNavView::kContentHeight}));
        EXPECT_EQ(bar->frame().height(), c.spacer + CustomNavView::kContentHeight);
        // Back button at the left, title centred between the buttons, right button at the right.
        EXPECT_EQ(bar->leftBtn()->frame(), (gfx::Rect{4, 0, 44, 44}));
        EXPECT_EQ(bar->rightBtn()->frame(), (gfx::Rect{375 - 48, 0, 44, 44}));
        EXPECT_NEAR(bar->titleLab()->center().x, 375 / 2.0, 0.5);
        EXPECT_NEAR(bar->titleLab()->center().y, CustomNavView::kContentHeight / 2, 0.5);
        EXPECT_EQ(bar->titleLab()->font(), WidgetStyle::appFont(CustomNavView::kTitleFontSize));
        EXPECT_TRUE(bar->leftBtn()->image(ui::ControlState::normal));
    }
    EXPECT_EQ(CustomNavView::topViewHeight(ui::Screen::kNotchedScreenHeight), 44);
    EXPECT_EQ(CustomNavView::topViewHeight(ui::Screen::kNotchedScreenHeight - 1), 20);
}

TEST_F(CustomNavViewTest, TheButtonsReachOnlyALiveDelegateAndItsOwnOperations) {
    auto bar = CustomNavView::loadFromNib();
    ASSERT_TRUE(bar);
    // No delegate yet.
    tap(bar->leftBtn());
    tap(bar->rightBtn());

    auto both = std::make_shared<BothButtons>();
    bar->setDel(both);
    tap(bar->leftBtn());
    tap(bar->rightBtn());
    tap(bar->rightBtn());
    EXPECT_EQ(both->left, 1);
    EXPECT_EQ(both->right, 2);

    // A screen without a right button answers only the left one; the right tap does nothing.
    auto leftOnly = std::make_shared<LeftOnly>();
    bar->setDel(leftOnly);
    tap(bar->rightBtn());
    EXPECT_EQ(leftOnly->left, 0);
    tap(bar->leftBtn());
    EXPECT_EQ(leftOnly->left, 1);

    // The bar holds its delegate weakly: once the screen is gone the taps go nowhere.
    leftOnly.reset();
    EXPECT_FALSE(bar->del());
    tap(bar->leftBtn());
    tap(bar->rightBtn());
}

TEST_F(CustomNavViewTest, LoadsWithAScreenAsOwnerAndRegistersItsFileOnFirstUse) {
    ui::InterfaceFileRegistry::shared().remove(CustomNavView::kInterfaceFileName);
    EXPECT_FALSE(ui::InterfaceFile::loadNamedAfterClass<CustomNavView>());
    auto owner = ui::make<ui::View>();
    auto bar = CustomNavView::loadFromNib(owner.get());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(ui::InterfaceFile::loadNamedAfterClass<CustomNavView>(owner.get()));
    // Each load is a bar of its own; a bar that goes away takes its tree with it.
    std::weak_ptr<ui::Label> title = bar->titleLab();
    auto second = CustomNavView::loadFromNib(owner.get());
    EXPECT_NE(second->titleLab(), bar->titleLab());
    bar.reset();
    EXPECT_TRUE(title.expired());
}

}  // namespace
