/*
 * Checks how an image record is built from a JSON dictionary or an image file and turned back into
 * JSON. Reading is lenient: a field of the wrong kind keeps its default while the others are still
 * taken. A file supplies only the pixel size, leaving key and etag empty.
 */
#include "core/S3ImageInfoModel.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

TEST(S3ImageInfoModel, FromDictionaryTakesOnlyFieldsOfTheirKind) {
    struct Case {
        nlohmann::json dictionary;
        std::string key, etag;
        std::int64_t width, height;
    };
    // Sizes must be JSON integers: 1.5 is not rounded and true is not read as 1, so both leave 0.
    // An array in place of a dictionary gives a record of defaults rather than an error.
    const Case cases[] = {
        {nlohmann::json::object(), "", "", 0, 0},
        {{{"key", "image/face/a.jpg"}, {"etag", "E1"}, {"image_width", 640}, {"image_height", 480}},
         "image/face/a.jpg",
         "E1",
         640,
         480},
        // A width given as text, a key given as a number: neither is taken.
        {{{"key", 7}, {"etag", "E2"}, {"image_width", "640"}, {"image_height", 480}}, "", "E2", 0, 480},
        {{{"image_width", 1.5}, {"image_height", true}}, "", "", 0, 0},
        {nlohmann::json::array(), "", "", 0, 0},
    };
    for (const auto& c : cases) {
        const auto model = S3ImageInfoModel::initWithDict(c.dictionary);
        EXPECT_EQ(model.key, c.key) << c.dictionary;
        EXPECT_EQ(model.etag, c.etag) << c.dictionary;
        EXPECT_EQ(model.image_width, c.width) << c.dictionary;
        EXPECT_EQ(model.image_height, c.height) << c.dictionary;
        EXPECT_EQ(model.original_path, "");
        EXPECT_EQ(model.clound_tag, 0);
    }
}

TEST(S3ImageInfoModel, DictionaryFormHasExactlyFourKeys) {
    auto model = S3ImageInfoModel::initWithDict(
        {{"key", "k"}, {"etag", "e"}, {"image_width", 3}, {"image_height", 2}});
    // Both fields get values other than their defaults, so that their absence from the output is a
    // real result. Comparing the whole object would also catch a fifth key.
    model.original_path = "/somewhere/photo.jpg";
    model.clound_tag = 5;
    const nlohmann::json expected = {{"key", "k"}, {"etag", "e"}, {"image_height", 2}, {"image_width", 3}};
    EXPECT_EQ(model.toDictionary(), expected);
}

TEST(S3ImageInfoModel, FromFileMeasuresTheStoredBitmap) {
    testsupport::TempHome home;
    // The sides differ so that a swap of width and height would show.
    const auto image = gfx::Image::filled(gfx::Color::rgb(1, 0, 0), {30, 20});
    ASSERT_TRUE(image);
    const auto path = home.path() / "photo@2x.jpg";
    ASSERT_TRUE(foundation::FileManager::writeAtomically(path, *image->encodeJPEG(0.8)));

    // Pixels, not points: the "@2x" in the name changes nothing.
    const auto model = S3ImageInfoModel::initWithFile(path.string());
    EXPECT_EQ(model.image_width, 30);
    EXPECT_EQ(model.image_height, 20);
    EXPECT_EQ(model.key, "");
    EXPECT_EQ(model.etag, "");

    // An unreadable path is not reported as an error; a size of 0 by 0 is the only sign of it.
    const auto missing = S3ImageInfoModel::initWithFile((home.path() / "missing.jpg").string());
    EXPECT_EQ(missing.image_width, 0);
    EXPECT_EQ(missing.image_height, 0);
}
