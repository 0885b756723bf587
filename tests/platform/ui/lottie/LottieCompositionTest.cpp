/*
 * Checks how a Lottie document is loaded, mapped from progress to frames and rendered to an image.
 * The tests get a composition from a file, from JSON text or by name through the shared cache, and
 * test it for null first because a failed load is reported that way; render reports failure with
 * an empty optional. The drawing tests then probe single pixels at places the picture should and
 * should not cover. TempHome gives a test a folder of its own and an empty cache.
 */
#include "platform/ui/lottie/LottieComposition.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

namespace ui {
namespace {

using gfx::testing::kBlue;
using gfx::testing::kRed;
using gfx::testing::kTransparent;
using gfx::testing::pixelNear;

// A 100 × 100 animation of 60 frames at 30 per second: a red 20-point square whose centre moves
// linearly from (20, 50) to (80, 50).
std::shared_ptr<const LottieComposition> movingSquare() {
    return LottieComposition::fromFile(testsupport::testDataPath("lottie/moving_square.json"));
}

// One image layer showing the asset "blue.png" (10 × 10) at the top-left corner of a 10 × 10
// canvas, read through the resource folder.
std::string imageLayerJSON() {
    return R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":10,"h":10,"ddd":0,
        "assets":[{"id":"image_0","w":10,"h":10,"u":"","p":"blue.png","e":0}],
        "layers":[{"ddd":0,"ind":1,"ty":2,"nm":"picture","refId":"image_0","sr":1,"ip":0,"op":30,"st":0,
            "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"a":{"a":0,"k":[0,0,0]},
                  "p":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}}}]})";
}

TEST(LottieComposition, ReadsTheTimeline) {
    auto composition = movingSquare();
    ASSERT_NE(composition, nullptr);
    EXPECT_EQ(composition->frameCount(), 60u);
    EXPECT_DOUBLE_EQ(composition->frameRate(), 30);
    EXPECT_DOUBLE_EQ(composition->duration(), 2);
    EXPECT_EQ(composition->size(), (gfx::Size{100, 100}));
}

TEST(LottieComposition, MapsProgressToFrames) {
    auto composition = movingSquare();
    ASSERT_NE(composition, nullptr);
    struct Case {
        double progress;
        std::size_t frame;
    };
    // The 60 frames have the indices 0 to 59, so progress 1 gives 59, not 60. Values outside 0 to
    // 1 are clamped, and NaN must yield frame 0, since converting it to an integer would be
    // undefined.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.5, 30}, {1, 59}, {2, 59}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(composition->frameAtProgress(c.progress), c.frame) << c.progress;
    }
}

TEST(LottieComposition, RendersTheFrameAtAProgress) {
    auto composition = movingSquare();
    ASSERT_NE(composition, nullptr);
    std::optional<gfx::Image> start = composition->render(0, {100, 100});
    std::optional<gfx::Image> middle = composition->render(0.5, {100, 100});
    ASSERT_TRUE(start && middle);
    EXPECT_EQ(start->pixelWidth(), 100);

    // At the start the square covers x 10...30; half-way it has moved to x 40...60 (frame 30 of 59).
    EXPECT_TRUE(pixelNear(*start, 20, 50, kRed));
    EXPECT_TRUE(pixelNear(*start, 50, 50, kTransparent));
    EXPECT_TRUE(pixelNear(*middle, 50, 50, kRed));
    EXPECT_TRUE(pixelNear(*middle, 20, 50, kTransparent));
    // The square spans y 40 to 60, so a point at y 10 stays empty even at the x of its centre.
    EXPECT_TRUE(pixelNear(*middle, 50, 10, kTransparent));
}

TEST(LottieComposition, RendersAtTheScaleAndKeepsTheAspectRatio) {
    auto composition = movingSquare();
    ASSERT_NE(composition, nullptr);

    std::optional<gfx::Image> sharp = composition->render(0, {50, 50}, 2);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->pixelWidth(), 100);
    EXPECT_DOUBLE_EQ(sharp->scale(), 2);
    // 50 points at scale 2 are 100 pixels, so the animation's (20, 50) falls on pixel (20, 50)
    // again; the scale adds pixels and leaves the size in points.
    EXPECT_TRUE(pixelNear(*sharp, 20, 50, kRed));

    // A wide box shows the square picture centred: 50 points of margin on each side.
    std::optional<gfx::Image> wide = composition->render(0, {200, 100});
    ASSERT_TRUE(wide);
    EXPECT_TRUE(pixelNear(*wide, 70, 50, kRed));
    EXPECT_TRUE(pixelNear(*wide, 20, 50, kTransparent));
}

TEST(LottieComposition, RefusesEmptySizesAndBadDocuments) {
    auto composition = movingSquare();
    ASSERT_NE(composition, nullptr);
    // A zero width, a zero scale and a width of 1e9 points each give no image at all, not an empty
    // or a huge one.
    EXPECT_FALSE(composition->render(0, {0, 10}));
    EXPECT_FALSE(composition->render(0, {10, 10}, 0));
    EXPECT_FALSE(composition->render(0, {1e9, 10}));

    EXPECT_EQ(LottieComposition::fromData(""), nullptr);
    EXPECT_EQ(LottieComposition::fromData("{\"v\": \"5.7\", \"layers\": ["), nullptr);
    EXPECT_EQ(LottieComposition::fromData("not json at all"), nullptr);
    EXPECT_EQ(LottieComposition::fromFile("no/such/animation.json"), nullptr);
}

TEST(LottieComposition, ReadsPicturesFromTheResourceFolder) {
    testsupport::TempHome home;
    const auto png = gfx::Image::filled(gfx::colors::blue, {10, 10})->encodePNG();
    ASSERT_TRUE(png);
    // The stream is a temporary, destroyed at the end of the statement; that flushes and closes
    // the file before fromData below looks for it.
    std::ofstream(home.path() / "blue.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));

    auto withPicture = LottieComposition::fromData(imageLayerJSON(), home.path());
    ASSERT_NE(withPicture, nullptr);
    std::optional<gfx::Image> frame = withPicture->render(0, {10, 10});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(pixelNear(*frame, 5, 5, kBlue));

    // Without the picture the animation still plays; the layer is just empty.
    auto withoutPicture = LottieComposition::fromData(imageLayerJSON(), home.path() / "elsewhere");
    ASSERT_NE(withoutPicture, nullptr);
    frame = withoutPicture->render(0, {10, 10});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(pixelNear(*frame, 5, 5, kTransparent));
}

TEST(LottieComposition, SharesNamedAnimationsThroughTheCache) {
    testsupport::TempHome home;  // a fresh environment, with an empty cache
    auto bundle = foundation::Bundle::open(testsupport::testDataPath("lottie"));
    ASSERT_NE(bundle, nullptr);

    auto first = LottieComposition::named("moving_square", bundle.get());
    auto second = LottieComposition::named("moving_square", bundle.get());
    ASSERT_NE(first, nullptr);
    // Compares pointers: both calls return the same object, which is why the cache counts 1.
    EXPECT_EQ(first, second);
    EXPECT_EQ(LottieComposition::cachedCount(), 1u);

    EXPECT_EQ(LottieComposition::named("no_such_animation", bundle.get()), nullptr);
    // A failed lookup is not stored, so the count stays at 1.
    EXPECT_EQ(LottieComposition::cachedCount(), 1u);

    LottieComposition::clearCache();
    auto third = LottieComposition::named("moving_square", bundle.get());
    ASSERT_NE(third, nullptr);
    // first still holds the old composition, so its address cannot be reused and a different
    // pointer proves that the animation was loaded again.
    EXPECT_NE(third, first);
}

}  // namespace
}  // namespace ui
