/*
 * Checks four small helpers: a label painted with a gradient, a dashed line, an image provider
 * bound to a folder, and a function that makes a shadow layer. The two views are judged by
 * rendered pixels, the provider by real files on disk, and the layer by its properties.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/ColorLabel.h"
#include "Classes/Common/UI/Widget/DashView.h"
#include "Classes/Common/UI/Widget/LocalImageProvider.h"
#include "Classes/Common/UI/Widget/ShadowLayer.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

using uitest::colorIs;
using uitest::kClear;

class SmallWidgetsTest : public uitest::UiTest {};

// The first and the last column (from the left) in which the row has an opaque pixel.
std::pair<int, int> inkColumns(const std::optional<gfx::Image>& image, int row) {
    // Stays -1 when the row has no opaque pixel, which callers check before using the columns.
    // Half-covered edge pixels are skipped, because their blended colour would spoil the
    // comparisons.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image->pixelWidth(); ++x) {
        if (uitest::pixel(image, x, row).a == 255) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

TEST_F(SmallWidgetsTest, ColorLabelPaintsItsTextWithTheGradient) {
    auto label = ui::make<ColorLabel>(gfx::Rect(0, 0, 300, 60));
    label->setFont(gfx::Font::boldSystem(48));
    label->setTextColor(gfx::colors::green);
    // A row of plain upright strokes gives row 30, the middle of the label, solid ink and clear
    // gaps.
    label->setText("IIIIIIIIIIIIIIIIIIIIIII");
    label->setTextAlignment(gfx::TextAlignment::center);

    // No colours yet: the text in its own colour.
    auto image = label->renderToImage(1);
    auto [left, right] = inkColumns(image, 30);
    ASSERT_GE(left, 0);
    EXPECT_TRUE(colorIs(image, left, 30, uitest::kGreen, 4));

    label->setColorList({gfx::colors::red, gfx::colors::blue});
    image = label->renderToImage(1);
    std::tie(left, right) = inkColumns(image, 30);
    ASSERT_LT(left, right);
    const gfx::RGBA8 atLeft = uitest::pixel(image, left, 30);
    const gfx::RGBA8 atRight = uitest::pixel(image, right, 30);
    // The gradient runs across the label's bounds: red-ish on the left, blue-ish on the right.
    const double t = left / 300.0;
    EXPECT_NEAR(atLeft.r, 255 * (1 - t), 4);
    EXPECT_NEAR(atLeft.b, 255 * t, 4);
    EXPECT_GT(atRight.b, atRight.r);
    // Neither gradient colour has green in it, so any green here would be the label's own text
    // colour showing through.
    EXPECT_EQ(atLeft.g, 0);
    // Between the strokes of the letters nothing is painted.
    EXPECT_TRUE(colorIs(image, 150, 2, kClear));
}

TEST_F(SmallWidgetsTest, DashViewStrokesItsPatternThroughTheMiddle) {
    auto dash = ui::make<DashView>(gfx::Rect(0, 0, 100, 2));
    EXPECT_EQ(dash->dashColor(), gfx::colors::white.withAlpha(0.18));
    EXPECT_FALSE(dash->lengths().empty());
    dash->setLengths({10, 10});
    auto image = dash->renderToImage(1);
    // Dashes 0...10 and 20...30, each with round ends one point long.
    for (int x : {5, 25, 45}) {
        // White at 0.18 opacity has an alpha of 45.9, hence 46.
        EXPECT_TRUE(colorIs(image, x, 1, {255, 255, 255, 46}, 2)) << x;
    }
    // The round ends reach only one point into a gap, to 11 and from 19, so the middle of each gap
    // stays clear.
    for (int x : {15, 35}) {
        EXPECT_TRUE(colorIs(image, x, 1, kClear)) << x;
    }
    dash->setDashColor(gfx::colors::red);
    image = dash->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 5, 0, uitest::kRed, 2));
}

TEST_F(SmallWidgetsTest, LocalImageProviderServesFilesOfTheFolderOnce) {
    const std::filesystem::path folder = home.path() / "animation" / "images";
    std::filesystem::create_directories(folder);
    const auto png = gfx::Image::filled(gfx::colors::red, {4, 3})->encodePNG();
    ASSERT_TRUE(png);
    const auto write = [&](const std::filesystem::path& path) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the provider reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    };
    write(folder / "img_0.png");
    // This file really exists, so the refusals below come from the folder rule and not from a
    // missing file.
    write(folder.parent_path() / "outside.png");

    LocalImageProvider provider(folder);
    // The asset's own directory, "images/", is not added to the path: the file lies directly in
    // the provider's folder.
    const auto image = provider.imageForAsset({"image_0", "img_0.png", "images/", {4, 3}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size{4, 3}));
    EXPECT_EQ(provider.memoryCache().count("img_0.png"), 1u);

    // Served from memory once loaded, even when the file has gone.
    std::filesystem::remove(folder / "img_0.png");
    // The hit depends on the file name alone; the directory and size differ from those of the
    // first request.
    EXPECT_TRUE(provider.imageForAsset({"image_0", "img_0.png", "", {}}));

    EXPECT_FALSE(provider.imageForAsset({"image_1", "missing.png", "", {}}));
    // Names that would leave the folder are not followed.
    EXPECT_FALSE(provider.imageForAsset({"image_2", "../outside.png", "", {}}));
    // An absolute path needs its own check, because joining one to a folder with std::filesystem
    // discards the folder.
    EXPECT_FALSE(
        provider.imageForAsset({"image_3", (folder.parent_path() / "outside.png").string(), "", {}}));
    // Failed lookups leave no entry behind; only the one loaded image is held.
    EXPECT_EQ(provider.memoryCache().size(), 1u);
    EXPECT_EQ(provider.contentsGravity({}), gfx::ContentMode::scaleToFill);
}

TEST_F(SmallWidgetsTest, ShadowLayerCarriesTheShadowItWasGiven) {
    const gfx::Color color = gfx::Color::fromHex("#0B2E63")->withAlpha(0.5);
    // After the colour and frame come the corner radius 18, shadow radius 5, opacity 1 and offset.
    auto layer = makeShadowLayer(color, {13, 1, 148, 34}, 18, 5, 1, {0, 2});
    EXPECT_EQ(layer->frame(), gfx::Rect(13, 1, 148, 34));
    EXPECT_DOUBLE_EQ(layer->cornerRadius(), 18);
    EXPECT_EQ(layer->backgroundColor(), gfx::colors::white);
    // Masking would clip the shadow, which is drawn outside the layer's bounds.
    EXPECT_FALSE(layer->masksToBounds());
    EXPECT_EQ(layer->shadowColor(), color);
    EXPECT_EQ(layer->shadowOffset(), (gfx::Size{0, 2}));
    EXPECT_DOUBLE_EQ(layer->shadowOpacity(), 1);
    EXPECT_DOUBLE_EQ(layer->shadowRadius(), 5);
    EXPECT_TRUE(layer->hasShadow());
}

}  // namespace
