#include "platform/ui/ImageAssets.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

class ImageAssetsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = home.path() / "bundle";
        fs::create_directories(root / "images");
        // One colour per file, so that a test can tell which file was read.
        write("icon.png", gfx::colors::red, 10, 1);
        write("icon@2x.png", gfx::colors::green, 10, 2);
        write("icon@3x.png", gfx::colors::blue, 10, 3);
        write("images/badge@2x.png", gfx::colors::green, 8, 2);
        write("images/photo.jpg", gfx::colors::white, 12, 1, true);
        resetImageCacheForTesting();
    }
    void TearDown() override {
        resetImageCacheForTesting();
        foundation::Bundle::resetMainForTesting();
    }

    void write(const std::string& name,
               const gfx::Color& color,
               double points,
               double scale,
               bool jpeg = false) {
        const auto image = gfx::Image::filled(color, {points, points}, scale);
        ASSERT_TRUE(image);
        const auto bytes = jpeg ? image->encodeJPEG(0.9) : image->encodePNG();
        ASSERT_TRUE(bytes);
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    fs::path root;
};

TEST_F(ImageAssetsTest, PicksTheVariantNearestTheScreenScale) {
    const auto bundle = foundation::Bundle::open(root);
    ASSERT_TRUE(bundle);
    struct Case {
        const char* name;
        double screenScale;
        double scale;
        gfx::RGBA8 colour;
    };
    const Case cases[] = {
        {"icon", 3, 3, uitest::kBlue},
        {"icon", 2, 2, uitest::kGreen},
        {"icon", 1, 1, uitest::kRed},
        // Only a @2x in the images folder: a scale-3 screen takes it, as a scale-1 screen does.
        {"badge", 3, 2, uitest::kGreen},
        {"badge", 1, 2, uitest::kGreen},
    };
    for (const auto& c : cases) {
        const auto image = imageNamed(c.name, *bundle, c.screenScale);
        ASSERT_TRUE(image) << c.name << " " << c.screenScale;
        EXPECT_EQ(image->scale(), c.scale) << c.name << " " << c.screenScale;
        // The size in points stays whatever the variant.
        EXPECT_EQ(image->size().width, std::string(c.name) == "icon" ? 10 : 8);
        EXPECT_TRUE(uitest::colorIs(image, 1, 1, c.colour)) << c.name << " " << c.screenScale;
    }
    // A name with its extension is taken as it is; a name no file has gives none.
    const auto photo = imageNamed("photo.jpg", *bundle, 3);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->size(), (gfx::Size{12, 12}));
    EXPECT_FALSE(imageNamed("missing", *bundle, 3));
    EXPECT_FALSE(imageNamed("", *bundle, 3));
}

TEST_F(ImageAssetsTest, TheMainBundlesImagesAreKeptByName) {
    foundation::Bundle::resetMainForTesting(root);
    const auto first = imageNamed("icon");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scale(), 3);
    // A file changed behind the cache's back is not read again until the cache is cleared.
    write("icon@3x.png", gfx::colors::white, 10, 3);
    const auto second = imageNamed("icon");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->sharesBitmapWith(*first));
    resetImageCacheForTesting();
    EXPECT_TRUE(uitest::colorIs(imageNamed("icon"), 1, 1, uitest::kWhite));
    EXPECT_FALSE(imageNamed("missing"));
}

}  // namespace
}  // namespace ui
