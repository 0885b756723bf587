// The app bundle the build makes: images rasterised from their SVG sources at 2x and 3x and found
// by name, and the vector animations found by name and playable.

#include <set>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/lottie/LottieAnimationView.h"
#include "platform/ui/lottie/LottieComposition.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

using AppResourcesTest = CommonTest;

TEST_F(AppResourcesTest, ImagesComeAtTheScreenScaleInTheirDesignSize) {
    struct Case {
        std::string name;
        gfx::Size size;
    };
    const Case cases[] = {{"highlight", {183, 56}}, {"bg", {375, 812}}, {"alert_close", {24, 24}}};
    const auto bundle = foundation::Bundle::main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (double scale : {2.0, 3.0}) {
            const auto image = ui::imageNamed(c.name, *bundle, scale);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->scale(), scale);
            EXPECT_EQ(image->size(), c.size);
        }
        // A 1x screen takes the nearest larger variant.
        const auto small = ui::imageNamed(c.name, *bundle, 1);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->scale(), 2);
    }
    // Through the shared lookup at the device's scale (3).
    const auto close = ui::imageNamed("alert_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->pixelWidth(), 72);
    EXPECT_EQ(close->pixelAt(36, 36)->a, 255);
    EXPECT_EQ(close->pixelAt(1, 1)->a, 0);  // a disc: the corners are clear
}

TEST_F(AppResourcesTest, EveryRasterisedImageHasBothScales) {
    const auto folder = foundation::Bundle::main()->bundlePath() / "images";
    const auto files = foundation::FileManager::contentsOfDirectory(folder);
    ASSERT_TRUE(files);
    std::set<std::string> twice, thrice;
    for (const auto& file : *files) {
        const std::string name = file.filename().string();
        if (name.ends_with("@2x.png")) {
            twice.insert(name.substr(0, name.size() - 7));
        } else if (name.ends_with("@3x.png")) {
            thrice.insert(name.substr(0, name.size() - 7));
        }
    }
    EXPECT_FALSE(twice.empty());
    EXPECT_EQ(twice, thrice);
    const auto bundle = foundation::Bundle::main();
    for (const auto& name : twice) {
        SCOPED_TRACE(name);
        const auto at2 = ui::imageNamed(name, *bundle, 2);
        const auto at3 = ui::imageNamed(name, *bundle, 3);
        ASSERT_TRUE(at2 && at3);
        EXPECT_NEAR(at2->size().width, at3->size().width, 0.5);
        EXPECT_NEAR(at2->size().height, at3->size().height, 0.5);
    }
}

TEST_F(AppResourcesTest, LoadingAnimationPlaysASpinningArcOverAFaintRing) {
    const auto clear = ui::LottieComposition::named("clear");
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->size(), (gfx::Size{105, 105}));
    EXPECT_EQ(clear->frameCount(), 60u);
    EXPECT_NEAR(clear->duration(), 1.0, 0.02);  // one turn a second

    // The first frame: the arc runs clockwise from twelve o'clock, the ring is faint elsewhere
    // and the middle is clear.
    const auto first = clear->renderFrame(0, {105, 105});
    ASSERT_TRUE(first);
    EXPECT_GT(first->pixelAt(63, 33)->a, 230);
    const int ring = first->pixelAt(52, 74)->a;
    EXPECT_GT(ring, 30);
    EXPECT_LT(ring, 90);
    EXPECT_EQ(first->pixelAt(52, 52)->a, 0);

    // Half a turn later the arc has moved on: the same spot shows only the ring.
    const auto half = clear->render(0.5, {105, 105});
    ASSERT_TRUE(half);
    EXPECT_LT(half->pixelAt(63, 33)->a, 90);

    auto view = ui::LottieAnimationView::named("clear");
    EXPECT_TRUE(view->animation());
    EXPECT_FALSE(ui::LottieAnimationView::named("no_such_animation")->animation());
}

}  // namespace
