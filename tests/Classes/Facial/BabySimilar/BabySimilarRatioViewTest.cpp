// The dad-or-mum bar's defaults, made in code and by an interface file, and the gradient pill's
// tap.

#include "Classes/Facial/BabySimilar/View/BabySimilarRatioView.h"

#include <gtest/gtest.h>

#include "Classes/Facial/BabySimilar/View/BabyVipButton.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

// Puts the ratio bar and the gradient pill into a headless host and reads their laid-out frames,
// texts and images. The bar is built by both routes, and the same expectations run on either
// result. The pill is driven by simulated taps and clock steps. After a frame is set the host has
// to be pumped, because the positions checked come from layout.
class BabySimilarRatioViewTest : public testsupport::ScreenTest {};

TEST_F(BabySimilarRatioViewTest, NewViewsShowTheEvenSplit) {
    // The registration must come before the load below, which finds the builder by this name.
    ui::InterfaceFileRegistry::shared().add(
        "BabySimilarRatioViewTestFile",
        [](ui::InterfaceFileBuilder& file) { file.addTopLevelObject(file.make<BabySimilarRatioView>()); });
    const auto loaded = ui::InterfaceFile::load("BabySimilarRatioViewTestFile");
    ASSERT_FALSE(loaded.topLevelObjects.empty());
    const std::shared_ptr<BabySimilarRatioView> views[] = {
        ui::make<BabySimilarRatioView>(gfx::Rect{0, 0, 325, 79}),
        std::dynamic_pointer_cast<BabySimilarRatioView>(loaded.topLevelObjects.front()),
    };
    shell::HeadlessHost host;
    auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
    host.setRootView(root);
    // Both views share one root, so a pass ends by removing its view; otherwise the second would
    // be laid out beside the first.
    for (const auto& view : views) {
        // The cast of the loaded object gives null if it is of another type, and the assertion
        // stops the test before the pointer is used.
        ASSERT_TRUE(view);
        root->addSubview(view);
        view->setFrame({25, 100, 325, 79});
        host.pump();
        EXPECT_EQ(view->leftPrecentLb()->text(), "-");
        EXPECT_EQ(view->rightPrecentLb()->text(), "-");
        EXPECT_EQ(LabelExtension::localizableKey(*view->morelikeTipLab()),
                  localizedString("babySimilar_tips_half"));
        EXPECT_TRUE(uitest::sameBytes(view->similarRatioImg()->image(), ui::imageNamed("fiftySimilar")));
        // The bar keeps its size; the father's icon sits left of it, the mother's right.
        EXPECT_EQ(view->similarRatioImg()->frame(), (gfx::Rect{55.5, 24, 214, 30}));
        // The bar runs from 55.5 to 55.5 + 214 = 269.5, so a gap of 10 points puts the icons'
        // inner edges at 45.5 and 279.5.
        EXPECT_DOUBLE_EQ(view->dadImg()->frame().maxX(), 45.5);
        EXPECT_DOUBLE_EQ(view->momImg()->frame().minX(), 279.5);
        EXPECT_LT(view->leftPrecentLb()->frame().minX(), view->rightPrecentLb()->frame().minX());
        view->removeFromSuperview();
    }
}

class BabyVipButtonTest : public testsupport::ScreenTest {};

TEST_F(BabyVipButtonTest, TapRunsTheBlockWhenOneIsSet) {
    shell::HeadlessHost host;
    auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
    auto button = BabyVipButton::make("babySimilar_generateNow");
    button->collapseIcon();
    button->setFrame({0, 600, 375, 60});
    root->addSubview(button);
    host.setRootView(root);
    host.pump();
    EXPECT_EQ(button->titleLab()->text(), "Generate now");
    // With the icon collapsed the title starts 7 points into the content, which is centred.
    EXPECT_DOUBLE_EQ(button->titleLab()->frame().minX(), 7);
    EXPECT_NEAR(button->contentView()->center().x, button->unlockButton()->bounds().width() / 2, 0.5);

    // This first tap comes before a block is set. It must pass quietly, and the count of 1 further
    // down shows that it isn't delivered later either.
    host.tap(*button->unlockButton());
    host.advance(0.5);
    int taps = 0;
    button->unlockBlock = [&] { ++taps; };
    host.tap(*button->unlockButton());
    host.advance(0.5);
    EXPECT_EQ(taps, 1);

    // The gradient keeps the size of the first layout pass.
    const auto& sublayers = button->unlockButton()->layer().sublayers();
    ASSERT_FALSE(sublayers.empty());
    const auto gradientWidth = sublayers.front()->bounds().width();
    EXPECT_DOUBLE_EQ(gradientWidth, 327);
    // A second layout pass at a smaller width: the pill shrinks, while the layer must still report
    // the width read before.
    button->setFrame({0, 600, 300, 60});
    host.pump();
    EXPECT_DOUBLE_EQ(button->unlockButton()->layer().sublayers().front()->bounds().width(), gradientWidth);
}

}  // namespace
