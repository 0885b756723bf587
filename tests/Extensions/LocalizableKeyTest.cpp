/*
 * Checks that a localizable key set on a label, button or image view is looked up in the app's
 * bundle and shown. The fixture writes a small bundle under the test's home and makes it the main
 * one. Labels and buttons take their text from the default table; image views take a picture name
 * from the image table and then load that picture. Reading the key back gives the looked-up text,
 * or the key itself when nothing was found, so the getter tells which way a lookup went.
 */
#include <filesystem>
#include <fstream>

#include "Extensions/ButtonExtension.h"
#include "Extensions/ImageViewExtension.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

namespace fs = std::filesystem;

// A bundle of its own: English texts, an image table naming a picture, and that picture.
class LocalizableKeyTest : public ExtensionsTest {
protected:
    // The base set-up runs first because it restarts the environment. The files are written before
    // the bundle is switched, so the new main bundle finds them in place, and the image cache is
    // reset so that pictures from an earlier bundle do not carry over.
    void SetUp() override {
        ExtensionsTest::SetUp();
        const fs::path root = home.path() / "bundle";
        fs::create_directories(root / "en.lproj");
        fs::create_directories(root / "images");
        write(root / "en.lproj" / "Localizable.strings",
              "\"Home_Title\" = \"Discover yourself\";\n\"Start_Button\" = \"Start\";\n");
        write(root / "en.lproj" / "Image.strings",
              "\"home_banner\" = \"banner_en\";\n\"missing_picture\" = \"no_such_image\";\n");
        // At scale 2 these 20 × 10 points are a bitmap of 40 × 20 pixels; the "@2x" in the file
        // name lets it load as 20 × 10 again.
        const auto picture = gfx::Image::filled(gfx::colors::red, {20, 10}, 2);
        const auto png = picture->encodePNG();
        std::ofstream(root / "images" / "banner_en@2x.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        foundation::Bundle::resetMainForTesting(root);
        ui::resetImageCacheForTesting();
    }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(LocalizableKeyTest, LabelShowsTheTextOfItsKey) {
    auto label = ui::make<ui::Label>();
    EXPECT_EQ(LabelExtension::localizableKey(*label), "");
    LabelExtension::setLocalizableKey(*label, "Home_Title");
    EXPECT_EQ(label->text(), "Discover yourself");
    // The slot now holds the text found, not the key that was set.
    EXPECT_EQ(LabelExtension::localizableKey(*label), "Discover yourself");
}

TEST_F(LocalizableKeyTest, KeyWithoutTextLeavesTheViewAsItWas) {
    auto label = ui::make<ui::Label>();
    label->setText("Before");
    LabelExtension::setLocalizableKey(*label, "No_Such_Key");
    EXPECT_EQ(label->text(), "Before");
    EXPECT_EQ(LabelExtension::localizableKey(*label), "No_Such_Key");

    auto empty = ui::make<ui::Label>();
    LabelExtension::setLocalizableKey(*empty, "No_Such_Key");
    EXPECT_EQ(empty->text(), "");

    // A later key that has a text replaces what the earlier lookup stored.
    LabelExtension::setLocalizableKey(*label, "Start_Button");
    EXPECT_EQ(label->text(), "Start");
    EXPECT_EQ(LabelExtension::localizableKey(*label), "Start");
}

TEST_F(LocalizableKeyTest, ButtonTakesItAsItsNormalTitle) {
    auto button = ui::make<ui::Button>();
    button->setTitle("Old", ui::ControlState::normal);
    ButtonExtension::setLocalizableKey(*button, "Start_Button");
    EXPECT_EQ(button->title(ui::ControlState::normal), "Start");
    EXPECT_EQ(ButtonExtension::localizableKey(*button), "Start");

    ButtonExtension::setLocalizableKey(*button, "No_Such_Key");
    // The title and the slot part ways here: the old title stays while the slot takes the unknown
    // key.
    EXPECT_EQ(button->title(ui::ControlState::normal), "Start");
    EXPECT_EQ(ButtonExtension::localizableKey(*button), "No_Such_Key");
}

TEST_F(LocalizableKeyTest, ImageViewShowsTheImageNamedInTheImageTable) {
    auto imageView = ui::make<ui::ImageView>();
    ImageViewExtension::setLocalizableKey(*imageView, "home_banner");
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->size(), (gfx::Size{20, 10}));
    EXPECT_EQ(ImageViewExtension::localizableKey(*imageView), "banner_en");

    // The default table is not asked for images, and a key found nowhere keeps the picture.
    ImageViewExtension::setLocalizableKey(*imageView, "Home_Title");
    EXPECT_TRUE(imageView->image());
    EXPECT_EQ(ImageViewExtension::localizableKey(*imageView), "Home_Title");

    // A translation naming no image of the app clears it.
    ImageViewExtension::setLocalizableKey(*imageView, "missing_picture");
    EXPECT_FALSE(imageView->image());
}

// A key set on one view must not show up on another, whether of a different kind or of the same
// kind.
TEST_F(LocalizableKeyTest, EachKindKeepsItsOwnSlot) {
    auto label = ui::make<ui::Label>();
    auto button = ui::make<ui::Button>();
    LabelExtension::setLocalizableKey(*label, "Home_Title");
    EXPECT_EQ(ButtonExtension::localizableKey(*button), "");
    // The title label inside a button is a label of its own.
    EXPECT_EQ(LabelExtension::localizableKey(*button->titleLabel()), "");
}

}  // namespace
