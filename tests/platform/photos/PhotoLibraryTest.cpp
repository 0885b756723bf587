/*
 * Exercises the photo library against real files in a temporary folder: fetches, albums, the index
 * file, change requests, observers and permissions. Most tests write pictures, and often an index
 * that gives them dates and flags, then compare the identifiers a fetch returns, which are "ID-"
 * plus the path inside the library when the index is written by the test. Changes go through
 * performAndWait, and observers turn each recorded change into details relative to a fetch result
 * taken earlier. Order matters throughout: files and index are written before the first fetch that
 * should see them.
 */
#include "platform/photos/PhotoLibrary.h"

#include <fstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/Asset.h"
#include "tests/support/photos/PhotosTestSupport.h"

namespace {

using namespace photos;
using namespace photostest;

// A JPEG whose EXIF segment holds DateTimeOriginal (in the Exif IFD that IFD0 points to).
foundation::Bytes jpegTakenAt(const std::string& date) {
    auto bytes = gfx::Image::filled(gfx::colors::blue, {16, 16})->encodeJPEG(0.9).value();
    // Little-endian TIFF, with offsets counted from its first byte. IFD0 starts at 8 and has one
    // entry, tag 0x8769, pointing to the Exif IFD at 26 (8 + 2 + 12 + 4). That one also has a
    // single entry, tag 0x9003, an ASCII value of 20 bytes at 44 (26 + 18), directly behind this
    // table. Adding or removing a byte means recomputing these offsets.
    std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0,  8, 0, 0,  0, 1, 0, 0x69, 0x87, 4, 0,    1,
                                      0,   0,   0,  26, 0, 0, 0,  0, 0, 0, 0,    1,    0, 0x03, 0x90,
                                      2,   0,   20, 0,  0, 0, 44, 0, 0, 0, 0,    0,    0, 0};
    tiff.insert(tiff.end(), date.begin(), date.end());
    // The declared count of 20 is the 19 characters of "YYYY:MM:DD HH:MM:SS" plus this terminating
    // zero, so a date of another length would not fit the table.
    tiff.push_back(0);
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length field counts itself and the payload but not the two marker bytes, and is stored
    // big-endian whatever the TIFF's byte order. For a 19-character date the segment has 10 + 64 =
    // 74 bytes, so the length is 72, stored as 0x00 0x48.
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length & 0xFF);
    // Offset 2 is just behind the JPEG's start-of-image marker, which has to stay first.
    bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    return bytes;
}

// Descending by creation date and limited to media type 1, the images; a video drops out however
// new it is.
FetchOptions newestImagesFirst() {
    FetchOptions options;
    options.sortDescriptors = {{"creationDate", false}};
    options.predicate = Predicate::format("mediaType = %d", 1);
    return options;
}

class PhotoLibraryTest : public PhotosTest {};

// A predicate is accepted as one known key, an operator of =, == or != and a %d placeholder. An
// unknown key, a missing comparison or a literal number in place of %d gives no predicate rather
// than one that matches everything.
TEST(Predicate, ParsesTheComparisonsFetchesUse) {
    struct Case {
        const char* format;
        bool parses;
        bool negated;
    };
    const Case cases[] = {
        {"mediaType = %d", true, false}, {"mediaType == %d", true, false}, {"favorite != %d", true, true},
        {"title = %d", false, false},    {"mediaType", false, false},      {"mediaType = 1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const auto predicate = Predicate::format(c.format, 1);
        ASSERT_EQ(predicate.has_value(), c.parses);
        if (predicate) {
            EXPECT_EQ(predicate->negated(), c.negated);
            EXPECT_EQ(predicate->value(), 1);
        }
    }
}

TEST_F(PhotoLibraryTest, FetchesFilterByMediaTypeAndSortByDateInEveryAlbum) {
    writePicture("old.png");
    writePicture("new.png");
    writePicture("Trip/middle.png");
    writePicture("Trip/favourite.png");
    ASSERT_TRUE(foundation::FileManager::writeAtomically(libraryFolder() / "Clips/clip.mp4",
                                                         std::string("not decoded")));
    // The dates follow neither the order of writing nor the names, so the expected order can come
    // only from sorting. The clip is the newest at 500, which would put it first if the media type
    // filter failed.
    writeIndex({{"old.png", 100},
                {"new.png", 400},
                {"Trip/middle.png", 200},
                {"Trip/favourite.png", 300, true},
                {"Clips/clip.mp4", 500}});

    EXPECT_EQ(identifiers(Asset::fetchAssetsWithOptions(newestImagesFirst())),
              (std::vector<std::string>{"ID-new.png", "ID-Trip/favourite.png", "ID-Trip/middle.png",
                                        "ID-old.png"}));
    // Without sort descriptors: oldest first, videos included.
    EXPECT_EQ(Asset::fetchAssetsWithOptions().count(), 5u);

    const auto smart = AssetCollection::fetchAssetCollectionsWithType(AssetCollectionType::smartAlbum,
                                                                      AssetCollectionSubtype::albumRegular);
    // The cases below take these collections by position, so the counts are asserted before any is
    // read: favourites then user library, and the folder albums by title. Files directly in the
    // library folder belong to no folder album.
    ASSERT_EQ(smart.count(), 2u);
    EXPECT_EQ(smart.objectAtIndex(0).assetCollectionSubtype(), AssetCollectionSubtype::smartAlbumFavorites);
    EXPECT_EQ(smart.objectAtIndex(1).assetCollectionSubtype(), AssetCollectionSubtype::smartAlbumUserLibrary);
    const auto albums = AssetCollection::fetchAssetCollectionsWithType(AssetCollectionType::album,
                                                                       AssetCollectionSubtype::albumRegular);
    ASSERT_EQ(albums.count(), 2u);
    EXPECT_EQ(albums.objectAtIndex(0).localizedTitle(), "Clips");
    EXPECT_EQ(albums.objectAtIndex(1).localizedTitle(), "Trip");

    struct Case {
        AssetCollection collection;
        std::vector<std::string> images;
    };
    // "Clips" exists as an album but holds just a video, so its image fetch is empty. The
    // favourite appears in three collections: favourites, the user library and its own folder
    // "Trip".
    const Case cases[] = {
        {smart.objectAtIndex(0), {"ID-Trip/favourite.png"}},
        {smart.objectAtIndex(1), {"ID-new.png", "ID-Trip/favourite.png", "ID-Trip/middle.png", "ID-old.png"}},
        {albums.objectAtIndex(0), {}},
        {albums.objectAtIndex(1), {"ID-Trip/favourite.png", "ID-Trip/middle.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.collection.localizedTitle());
        EXPECT_EQ(identifiers(Asset::fetchAssetsInAssetCollection(c.collection, newestImagesFirst())),
                  c.images);
    }
}

TEST_F(PhotoLibraryTest, IndexKeepsIdentifiersDatesAndFlagsAcrossRestarts) {
    // Compared exactly with the PNG's date below, which works only while the clock stands still
    // between this line and the first fetch.
    const double start = foundation::nowSeconds();
    writePicture("plain.png");
    ASSERT_TRUE(foundation::FileManager::writeAtomically(libraryFolder() / "taken.jpg",
                                                         jpegTakenAt("2021:03:04 05:06:07")));
    auto first = Asset::fetchAssetsWithOptions(newestImagesFirst());
    ASSERT_EQ(first.count(), 2u);
    // The EXIF date for the JPEG; the moment the library first saw the PNG for the other.
    EXPECT_EQ(first.objectAtIndex(0).creationDate(), start);
    // 2021-03-04 05:06:07 read as UTC: 1614816000 for midnight plus 18367 seconds (5 × 3600 + 6 ×
    // 60 + 7). Reading the date in a local time zone would shift this number.
    EXPECT_EQ(first.objectAtIndex(1).creationDate(), 1614834367.0);
    ASSERT_TRUE(performAndWait([&] {
                    AssetChangeRequest::changeRequestForAsset(first.objectAtIndex(1))->setFavorite(true);
                }).success);

    // With the clock 60 seconds on, a PNG dated anew after the restart would show start + 60
    // instead of start. Access is then granted again, since a fetch without permission finds
    // nothing.
    time.advance(60);
    testsupport::TestEnvironment::active()->restart();
    setPhotoStatus(sys::AuthorizationStatus::authorized);
    const auto again = Asset::fetchAssetsWithOptions(newestImagesFirst());
    EXPECT_EQ(identifiers(again), identifiers(first));
    EXPECT_EQ(again.objectAtIndex(0).creationDate(), start);
    EXPECT_TRUE(again.objectAtIndex(1).isFavorite());
    // Written whole through a renamed temporary file: nothing else is left in the folder.
    const auto entries = foundation::FileManager::contentsOfDirectory(libraryFolder()).value();
    for (const auto& entry : entries) {
        EXPECT_NE(entry.filename().string().front(), '.') << entry;
    }
}

TEST_F(PhotoLibraryTest, DamagedIndexIsSetAsideAndTheFolderReadAnew) {
    writePicture("a.png");
    ASSERT_TRUE(
        foundation::FileManager::writeAtomically(libraryFolder() / "index.json", std::string("{not json")));
    EXPECT_EQ(Asset::fetchAssetsWithOptions().count(), 1u);
    int setAside = 0;
    const auto entries = foundation::FileManager::contentsOfDirectory(libraryFolder()).value();
    for (const auto& entry : entries) {
        // rfind with position 0 is a prefix test, so any ending after "index.json.damaged" counts;
        // the bool adds 1 for each match.
        setAside += entry.filename().string().rfind("index.json.damaged", 0) == 0;
    }
    EXPECT_EQ(setAside, 1);
    const auto text = foundation::FileManager::readTextFile(libraryFolder() / "index.json");
    ASSERT_TRUE(text);
    // With exceptions off, broken text parses to a discarded value for which contains() is false,
    // so a bad new index fails the expectation instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(*text, nullptr, false).contains("assets"));
}

TEST_F(PhotoLibraryTest, ObserversHearChangesWithDetailsPerFetchResult) {
    writePicture("a.png");
    writePicture("b.png");
    writeIndex({{"a.png", 100}, {"b.png", 200, true}});
    auto observer = std::make_shared<RecordingObserver>();
    // Changes are delivered for as long as this registration is held; resetting it near the end
    // unregisters the observer.
    auto registration = PhotoLibrary::shared()->registerChangeObserver(observer);
    // Starting points for the details below: images is b.png (200) at 0 and a.png (100) at 1,
    // favourites is b.png alone. Both stay as fetched while the library changes.
    const auto images = Asset::fetchAssetsWithOptions(newestImagesFirst());
    const auto favourites = Asset::fetchAssetsInAssetCollection(
        AssetCollection::fetchAssetCollectionsWithType(AssetCollectionType::smartAlbum,
                                                       AssetCollectionSubtype::smartAlbumFavorites)
            .objectAtIndex(0));

    // A save: the placeholder names the new asset, which is the newest.
    std::string placeholder;
    const auto saved = performAndWait([&] {
        auto request = AssetChangeRequest::creationRequestForAssetFromImage(
            *gfx::Image::filled(gfx::colors::green, {8, 8}));
        // The identifier is known inside the block, before the asset is saved, and must be the one
        // the observer later sees inserted.
        placeholder = request->placeholderForCreatedAsset()->localIdentifier;
    });
    EXPECT_TRUE(saved.success);
    EXPECT_FALSE(saved.error);
    ASSERT_EQ(observer->changes.size(), 1u);
    auto details = observer->changes[0].changeDetails(images);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->insertedIndexes, std::vector<std::size_t>{0});
    EXPECT_EQ(details->insertedObjects.at(0).localIdentifier(), placeholder);
    EXPECT_TRUE(details->removedIndexes.empty());
    EXPECT_EQ(details->fetchResultAfterChanges.count(), 3u);
    EXPECT_FALSE(observer->changes[0].changeDetails(favourites)) << "the save did not touch the favourites";
    EXPECT_FALSE(observer->changes[0].changeDetails(FetchResult<Asset>())) << "a result made by hand";

    // A change of a flag and a deletion.
    ASSERT_TRUE(performAndWait([&] {
                    // Two requests in one block reach the observer as a single change, the second
                    // one recorded.
                    AssetChangeRequest::changeRequestForAsset(images.objectAtIndex(1))->setFavorite(true);
                    AssetChangeRequest::deleteAssets({images.objectAtIndex(0)});
                }).success);
    ASSERT_EQ(observer->changes.size(), 2u);
    details = observer->changes[1].changeDetails(images);
    ASSERT_TRUE(details);
    // The removed index is a position in images, where b.png was 0. Counted from the library after
    // the save it would be 1, behind the new green picture.
    EXPECT_EQ(details->removedIndexes, std::vector<std::size_t>{0});
    EXPECT_EQ(details->changedIndexes, std::vector<std::size_t>{1});
    EXPECT_FALSE(foundation::FileManager::fileExists(libraryFolder() / "b.png"));
    details = observer->changes[1].changeDetails(favourites);
    ASSERT_TRUE(details);
    // The one change swaps the content of the favourites: b.png leaves through its deletion and
    // a.png enters through its new flag.
    EXPECT_EQ(identifiers(details->fetchResultAfterChanges), std::vector<std::string>{"ID-a.png"});

    registration.reset();
    ASSERT_TRUE(performAndWait([&] { AssetChangeRequest::deleteAssets({images.objectAtIndex(1)}); }).success);
    EXPECT_EQ(observer->changes.size(), 2u) << "no change after unregistering";
}

TEST_F(PhotoLibraryTest, FilesAPersonAddsOrRemovesBecomeChanges) {
    writePicture("a.png");
    writeIndex({{"a.png", 100}});
    auto observer = std::make_shared<RecordingObserver>();
    auto registration = PhotoLibrary::shared()->registerChangeObserver(observer);
    const auto before = Asset::fetchAssetsWithOptions(newestImagesFirst());
    // The folder watch may report a new album before its file: wait for the change that brings it.
    auto waitFor = [&](const FetchResult<Asset>& from, auto wanted) {
        std::optional<FetchResultChangeDetails<Asset>> found;
        // Every pass looks at all changes recorded so far, so one that arrived before the call
        // counts too; if several match, the last wins. When the limit of 10 runs out the result is
        // empty, which the callers assert on.
        foundation::RunLoop::main().runUntil(
            [&] {
                for (const auto& change : observer->changes) {
                    if (auto details = change.changeDetails(from); details && wanted(*details)) {
                        found = details;
                    }
                }
                return found.has_value();
            },
            10);
        return found;
    };

    // Written by someone else, outside the library's own changes: seen through the folder watch.
    writePicture("Holiday/new.png");
    auto details = waitFor(before, [](const auto& d) { return d.insertedObjects.size() == 1; });
    ASSERT_TRUE(details);
    EXPECT_EQ(details->insertedObjects[0].albumName(), "Holiday");

    // Copied out because details is overwritten by the next wait, and the removal has to be
    // measured from the result that already contains the new file.
    const auto after = details->fetchResultAfterChanges;
    std::filesystem::remove(libraryFolder() / "a.png");
    details = waitFor(after, [](const auto& d) { return d.removedObjects.size() == 1; });
    ASSERT_TRUE(details);
    EXPECT_EQ(details->removedObjects.at(0).localIdentifier(), "ID-a.png");
    EXPECT_TRUE(testsupport::runUntilIdle());
}

TEST_F(PhotoLibraryTest, AccessFollowsThePhotoPermission) {
    writePicture("a.png");
    writePicture("b.png");
    writeIndex({{"a.png", 100}, {"b.png", 200}});
    // Set once for all cases but visible in just one: with full access both pictures are fetched,
    // with limited access a.png alone.
    PhotoLibrary::shared()->setLimitedSelection({"ID-a.png"});
    testsupport::runUntilIdle();

    struct Case {
        sys::AuthorizationStatus status;
        std::vector<std::string> visible;
        bool saves;
    };
    // Undetermined and restricted access behave like denial: fetches come back empty rather than
    // failing, and a save reports accessUserDenied.
    const Case cases[] = {
        {sys::AuthorizationStatus::authorized, {"ID-b.png", "ID-a.png"}, true},
        {sys::AuthorizationStatus::limited, {"ID-a.png"}, true},
        {sys::AuthorizationStatus::denied, {}, false},
        {sys::AuthorizationStatus::notDetermined, {}, false},
        {sys::AuthorizationStatus::restricted, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sys::authorizationStatusName(c.status)));
        setPhotoStatus(c.status);
        EXPECT_EQ(identifiers(Asset::fetchAssetsWithOptions(newestImagesFirst())), c.visible);
        std::string created;
        const auto outcome = performAndWait([&] {
            created = AssetChangeRequest::creationRequestForAssetFromImage(
                          *gfx::Image::filled(gfx::colors::blue, {4, 4}))
                          ->placeholderForCreatedAsset()
                          ->localIdentifier;
        });
        EXPECT_EQ(outcome.success, c.saves);
        if (c.saves) {
            // A picture the app saved stays visible to it, limited access or not.
            EXPECT_EQ(Asset::fetchAssetsWithLocalIdentifiers({created}).count(), 1u);
            // Removes the saved picture again, so the next case starts from the same two files.
            // Left in place, it would turn up in the next fetch and break the expected list.
            ASSERT_TRUE(performAndWait([&] {
                            AssetChangeRequest::deleteAssets(
                                Asset::fetchAssetsWithLocalIdentifiers({created}).objects());
                        }).success);
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, PhotosError::Code::accessUserDenied);
        }
    }
}

TEST_F(PhotoLibraryTest, ChangeRequestsOutsideAChangeBlockAreRefused) {
    writePicture("a.png");
    const auto assets = Asset::fetchAssetsWithOptions();
    // Outside performAndWait the two request functions return null, while deleteAssets returns
    // nothing to check. Hence the idle run before the count: a deletion carried out late would
    // show as 0 instead of 1.
    EXPECT_FALSE(
        AssetChangeRequest::creationRequestForAssetFromImage(*gfx::Image::filled(gfx::colors::blue, {4, 4})));
    EXPECT_FALSE(AssetChangeRequest::changeRequestForAsset(assets.objectAtIndex(0)));
    AssetChangeRequest::deleteAssets(assets.objects());
    testsupport::runUntilIdle();
    EXPECT_EQ(Asset::fetchAssetsWithOptions().count(), 1u);
}

}  // namespace
