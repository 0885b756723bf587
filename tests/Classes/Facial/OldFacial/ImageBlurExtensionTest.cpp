// Face ageing's image blur: the kernel rule by level, and two edge-extended box passes.

#include "Classes/Facial/OldFacial/ImageBlurExtension.h"

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(ImageBlurExtension, KernelSideIsMadeOddFromTheLevel) {
    struct Case {
        double level;
        int side;
    };
    const Case cases[] = {{0.1, 9}, {0.05, 3}, {0.11, 9}, {1, 99}, {2.5, 99}, {-1, 9}, {0, -1}, {0.01, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImageBlurExtension::kernelSide(c.level), c.side) << c.level;
    }
}

// A white bar on black, one pixel wide: two passes of a 9-pixel box spread it over 17 pixels, and
// an all-white edge stays white because the edges are extended.
TEST(ImageBlurExtension, TwoBoxPassesSpreadALineAndKeepTheEdges) {
    constexpr int kWidth = 40;
    foundation::Bytes pixels(static_cast<std::size_t>(kWidth) * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool white = x == 20 || x == 0;
            auto* p = &pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
            p[0] = p[1] = p[2] = white ? 255 : 0;
            p[3] = 255;
        }
    }
    auto image = gfx::Image::fromRGBA(pixels, kWidth, 4);
    ASSERT_TRUE(image);
    auto blurred = ImageBlurExtension::boxBlurred(*image, 0.1);
    ASSERT_TRUE(blurred);
    const auto out = blurred->toRGBA();
    auto red = [&](int x) { return out[static_cast<std::size_t>((kWidth + x) * 4)]; };
    EXPECT_GT(red(20), red(24));
    EXPECT_GT(red(28), 0);
    EXPECT_EQ(red(29), 0);
    EXPECT_EQ(red(11), 0);
    EXPECT_GT(red(12), 0);
    // The edge pixel repeats past the border, so the left end keeps more light than its mirror.
    EXPECT_GT(red(0), red(40 - 1));
}

}  // namespace
