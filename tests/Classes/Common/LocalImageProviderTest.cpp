/*
 * Checks an image provider that serves animation pictures by file name from one folder and keeps
 * what it has loaded in a memory cache. The fixture writes one real PNG and one file that is not a
 * picture into a folder below the test's home directory. The tests then cover a hit, a cached
 * answer, names that must give nothing, and the line printed on destruction.
 */
#include "Classes/Common/UI/Widget/LocalImageProvider.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/Classes/Common/CommonTest.h"

namespace {

namespace fs = std::filesystem;

class LocalImageProviderTest : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        folder = home.path() / "Documents" / "babysimilar";
        fs::create_directories(folder);
        const auto png = gfx::Image::filled(gfx::colors::red, {8, 4})->encodePNG();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a test reads it.
        std::ofstream(folder / "img_0.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        std::ofstream(folder / "broken.png") << "not a picture";
    }

    static ui::LottieImageAsset asset(std::string name) {
        // Only the name differs between cases; it is both the file looked up in the folder and the
        // key in the cache.
        return {"image_0", std::move(name), "images/", {8, 4}};
    }

    fs::path folder;
};

TEST_F(LocalImageProviderTest, ServesTheFolderFilesAndKeepsThemInMemory) {
    LocalImageProvider provider(folder);
    auto image = provider.imageForAsset(asset("img_0.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 8);
    ASSERT_EQ(provider.memoryCache().count("img_0.png"), 1u);

    // The cache answers first, even once the file has gone.
    fs::remove(folder / "img_0.png");
    EXPECT_TRUE(provider.imageForAsset(asset("img_0.png")));
    // No such file exists in the folder, so a width of 2 can only come from the cache entry.
    provider.memoryCache().emplace("preset.png", *gfx::Image::filled(gfx::colors::blue, {2, 2}));
    EXPECT_EQ(provider.imageForAsset(asset("preset.png"))->pixelWidth(), 2);
}

TEST_F(LocalImageProviderTest, MissingUnreadableAndOutsideFilesGiveNoPicture) {
    std::ofstream(home.path() / "Documents" / "secret.png") << "outside the folder";
    LocalImageProvider provider(folder);
    for (const char* name : {"missing.png", "broken.png", "../secret.png", "", "sub/img_0.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(provider.imageForAsset(asset(name)));
    }
    // A failed lookup leaves no entry behind, not even an empty one.
    EXPECT_TRUE(provider.memoryCache().empty());
}

TEST_F(LocalImageProviderTest, ReleasingItWritesItsLine) {
    auto provider = std::make_unique<LocalImageProvider>(folder);
    std::ostringstream address;
    // The address is written down while the object still lives, since the expected line contains
    // it.
    address << static_cast<const void*>(provider.get());
    testing::internal::CaptureStdout();
    provider.reset();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "REMOVE: LocalImageProvider <LocalImageProvider: " + address.str() + ">\n");
}

}  // namespace
