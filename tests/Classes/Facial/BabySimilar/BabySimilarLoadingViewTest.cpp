// The similarity loading view in the headless host on the manual clock: showing it (faded in or at
// once, or not at all without a key window), the parents' photos in the animation's two image
// assets, and the finish closure after the bar's full run, also once the view has left the window.

#include "Classes/Facial/BabySimilar/View/BabySimilarLoadingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Facial/BabySimilar/View/DataImageProvider.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/lottie/LottieLogger.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

std::optional<gfx::Image> solid(gfx::Color color) {
    return gfx::Image::filled(color, {90, 90});
}

class BabySimilarLoadingViewTest : public testsupport::ScreenTest {
protected:
    void TearDown() override {
        // The animations loop for as long as the view lives.
        if (loading) {
            loading->removeFromSuperview();
            loading.reset();
        }
        host.reset();
        ScreenTest::TearDown();
    }
    void openHost() {
        host = std::make_unique<shell::HeadlessHost>();
        host->window().makeKeyAndVisible();
        host->setRootView(ui::make<ui::View>(gfx::Rect(0, 0, 375, 812)));
        host->pump();
    }
    [[nodiscard]] double shownAlpha() const { return loading->layer().presentationOrSelf()->opacity(); }
    // Runs the bar's first phase to its stop at 80 %.
    void runFirstPhase() {
        const auto& bar = loading->progressView();
        for (int frame = 0; frame < 2000 && bar->link(); ++frame) {
            time.advance(1.0 / 60);
        }
        ASSERT_FALSE(bar->link());
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<BabySimilarLoadingView> loading;
};

TEST_F(BabySimilarLoadingViewTest, ShowsOverTheKeyWindowOpaqueAtOnceOrFadingIn) {
    openHost();
    for (const bool animated : {false, true}) {
        loading = BabySimilarLoadingView::show(solid(gfx::colors::red), solid(gfx::colors::blue), animated,
                                               nullptr);
        EXPECT_EQ(loading->superview(), &host->window());
        EXPECT_EQ(loading->frame(), gfx::Rect(0, 0, 375, 812));
        EXPECT_TRUE(loading->progressView()->isButtonAnimation);
        EXPECT_EQ(loading->progressView()->type, ProgressType::Progress_Request);
        time.advance(0.15);
        if (animated) {
            EXPECT_NEAR(shownAlpha(), 0.5, 0.1);
        } else {
            EXPECT_EQ(shownAlpha(), 1);
        }
        time.advance(0.15);
        EXPECT_EQ(shownAlpha(), 1);
        EXPECT_TRUE(loading->scrollAnimationView()->isAnimationPlaying());
        EXPECT_TRUE(loading->parentsAnimationView()->animationView()->isAnimationPlaying());
        // The title bar offers no way back.
        ASSERT_TRUE(loading->navView()->leftBtn());
        EXPECT_TRUE(loading->navView()->leftBtn()->isHidden());
        runFirstPhase();
        loading->removeFromSuperview();
        loading.reset();
    }
}

TEST_F(BabySimilarLoadingViewTest, WithoutAKeyWindowTheViewIsMadeButNotShown) {
    loading = BabySimilarLoadingView::show(solid(gfx::colors::red), solid(gfx::colors::blue), false, nullptr);
    EXPECT_EQ(loading->superview(), nullptr);
    runFirstPhase();
}

TEST_F(BabySimilarLoadingViewTest, TheParentsCirclesShowInTheTwoAssetsThoughSetAfterTheAnimationStarted) {
    openHost();
    loading = BabySimilarLoadingView::make(gfx::Rect(0, 0, 375, 812));
    host->window().addSubview(loading);
    const auto& parents = loading->parentsAnimationView();
    ASSERT_TRUE(parents->animationView()->isAnimationPlaying());
    time.advance(0.3);
    parents->setParentImages(solid(gfx::colors::red), solid(gfx::colors::blue));
    time.advance(0.9);  // the circles have popped in
    host->pump();
    ASSERT_NEAR(parents->frame().size.width, 375, 1e-6);
    ASSERT_NEAR(parents->frame().size.height, 100, 1e-6);
    const auto drawn = parents->renderToImage(1);
    EXPECT_TRUE(uitest::colorIs(drawn, 110, 50, uitest::kRed, 8));
    EXPECT_TRUE(uitest::colorIs(drawn, 265, 50, uitest::kBlue, 8));
    // The crops are circles: the corners of the father's square stay clear of red.
    EXPECT_FALSE(uitest::colorIs(drawn, 110 - 38, 50 - 38, uitest::kRed, 60));
    loading->progressView()->startSecondAnimation = true;
    runFirstPhase();
}

TEST_F(BabySimilarLoadingViewTest, TheProviderServesItsPicturesByAssetNameAndWarnsForOthers) {
    std::vector<std::string> warnings;
    ui::LottieLogger::shared().setHandler([&](std::string_view message) { warnings.emplace_back(message); });
    auto father = std::make_shared<const gfx::Image>(*solid(gfx::colors::red));
    DataImageProvider provider({{"babySimilar_img_0.png", father}}, gfx::ContentMode::scaleToFill);
    ui::LottieImageAsset asset{"image_0", "babySimilar_img_0.png", "images/", {80, 80}};
    ASSERT_TRUE(provider.imageForAsset(asset));
    EXPECT_EQ(provider.contentsGravity(asset), gfx::ContentMode::scaleToFill);
    asset.name = "babySimilar_img_1.png";
    EXPECT_FALSE(provider.imageForAsset(asset));
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Could not find image \"babySimilar_img_1.png\" in imageList"}));
    ui::LottieLogger::shared().setHandler(nullptr);

    // Equal only with the same picture objects under the same names.
    auto samePixels = std::make_shared<const gfx::Image>(*solid(gfx::colors::red));
    EXPECT_TRUE(provider ==
                DataImageProvider({{"babySimilar_img_0.png", father}}, gfx::ContentMode::scaleToFill));
    EXPECT_FALSE(provider ==
                 DataImageProvider({{"babySimilar_img_0.png", samePixels}}, gfx::ContentMode::scaleToFill));
    EXPECT_FALSE(provider ==
                 DataImageProvider({{"babySimilar_img_1.png", father}}, gfx::ContentMode::scaleToFill));
}

TEST_F(BabySimilarLoadingViewTest, TheFinishClosureRunsAfterTheFullBarAlsoOutOfTheWindow) {
    openHost();
    int finished = 0;
    loading = BabySimilarLoadingView::show(solid(gfx::colors::red), solid(gfx::colors::blue), true,
                                           [&] { ++finished; });
    runFirstPhase();
    EXPECT_EQ(loading->progressView()->progressL()->text(), "80%");
    time.advance(5);
    EXPECT_EQ(finished, 0);  // the bar waits at 80 % for the screen's answer

    // The screen's answer: the second phase starts and the view leaves the window at once.
    loading->progressView()->startSecondAnimation = true;
    loading->progressView()->startProgressTimer();
    loading->removeFromSuperview();
    time.advance(0.5);
    EXPECT_EQ(finished, 0);
    time.advance(0.3);
    testsupport::runUntilIdle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loading->progressView()->progressL()->text(), "100%");
    time.advance(1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
