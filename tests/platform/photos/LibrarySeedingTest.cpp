/*
 * Checks that seeding copies pictures from a folder into an empty library, skips other files and
 * does nothing once the library holds assets.
 */
#include "platform/photos/LibrarySeeding.h"

#include "platform/photos/Asset.h"
#include "tests/support/photos/PhotosTestSupport.h"

namespace {

using namespace photos;
using namespace photostest;

class LibrarySeedingTest : public PhotosTest {};

TEST_F(LibrarySeedingTest, SeedsOnlyAnEmptyLibraryAndOnlyWithPictures) {
    const auto folder = home.path() / "seeds";
    for (const char* photo : {"astronaut.png", "grace_hopper.jpg"}) {
        ASSERT_TRUE(foundation::FileManager::writeAtomically(
            folder / photo, *foundation::FileManager::readFile(testsupport::testPhotoPath(photo))));
    }
    ASSERT_TRUE(foundation::FileManager::writeAtomically(folder / "notes.txt", std::string("not a picture")));

    EXPECT_EQ(seedLibraryIfEmpty(folder), 2u);
    EXPECT_EQ(Asset::fetchAssetsWithOptions().count(), 2u);
    // The folder still holds both pictures, so the 0 comes from the library no longer being empty;
    // the unchanged count confirms that nothing was added twice.
    EXPECT_EQ(seedLibraryIfEmpty(folder), 0u) << "a library that holds photos is left alone";
    EXPECT_EQ(Asset::fetchAssetsWithOptions().count(), 2u);
}

}  // namespace
