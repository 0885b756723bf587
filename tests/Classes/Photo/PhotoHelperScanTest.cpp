// The album face scan over a library in the fresh home: its slices, the first opening, the
// comparison of later openings with the stored outcome, and the albums it lists.

#include "Classes/Photo/PhotoHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Asset.h"
#include "tests/support/Idle.h"
#include "tests/support/photos/PhotosTestSupport.h"

namespace {

using photostest::IndexEntry;

constexpr double kDay = 86400;
constexpr double kBase = 1.7e9;

std::vector<std::string> ids(const std::vector<photos::Asset>& assets) {
    std::vector<std::string> out;
    for (const auto& a : assets) {
        out.push_back(a.localIdentifier());
    }
    return out;
}

class PhotoHelperScanTest : public photostest::PhotosTest {
protected:
    void SetUp() override {
        PhotosTest::SetUp();
        notifications = addNotificationObserver(PhotoHelper::kNewPicScanningFinishKey,
                                                [this](const foundation::Notification&) { ++posted; });
    }
    // Tiny canvas photos "p<i>.png", p0 the newest, one day apart, plus the named Debian photos at
    // the given dates.
    static std::vector<IndexEntry> library(int tiny, const std::vector<IndexEntry>& photos = {}) {
        std::vector<IndexEntry> entries;
        // The tiny photos go back in time from kBase while the tests date the named ones after it.
        // library(2, grace_hopper at one day) thus gives, newest first, grace_hopper, p0, p1.
        for (int i = 0; i < tiny; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            photostest::writePicture(name, 4, 4, gfx::colors::blue);
            entries.push_back({name, kBase - i * kDay});
        }
        for (const auto& p : photos) {
            photostest::copyTestPhoto(p.path, p.path);
            entries.push_back(p);
        }
        photostest::writeIndex(entries);
        return entries;
    }
    // Loads as the album screen does and runs a full scan to its end; the callbacks' flags.
    std::vector<bool> openAndScan() {
        auto& helper = PhotoHelper::shared();
        helper.loadAlbums();
        std::vector<bool> callbacks;
        // The callback writes to a local vector by reference. The scan therefore has to end within
        // the idle run below, before the vector goes.
        helper.startFaceScan([&callbacks](bool first) { callbacks.push_back(first); });
        testsupport::runUntilIdle(120);
        return callbacks;
    }
    // Reads the defaults and not faceCacheDic, because some tests check what was stored apart from
    // what is in memory. An absent entry gives an empty map.
    static std::map<std::string, bool> storedCache() {
        std::map<std::string, bool> out;
        if (auto stored = foundation::UserDefaults::standard().dictionaryForKey(PhotoHelper::kFaceCacheKey)) {
            for (const auto& [k, v] : stored->items()) {
                out[k] = v.get<bool>();
            }
        }
        return out;
    }

    int posted = 0;
    foundation::ObserverToken notifications;
};

// callbacks holds one flag per slice, true only for the first. endIndex is the index of the last
// photo examined, and 0 for an empty library.
struct SliceCase {
    int photos;
    std::vector<bool> callbacks;
    std::int64_t endIndex;
};

class PhotoHelperSliceTest : public PhotoHelperScanTest, public ::testing::WithParamInterface<SliceCase> {};

// 51: 0–49, then 49–50; 1100: 0–49, 49–1048, 1048–1099; a library without images still finishes.
INSTANTIATE_TEST_SUITE_P(Slices,
                         PhotoHelperSliceTest,
                         ::testing::Values(SliceCase{50, {true}, 49},
                                           SliceCase{51, {true, false}, 50},
                                           SliceCase{1100, {true, false, false}, 1099},
                                           SliceCase{0, {true}, 0}));

// Each later slice starts on the photo where the one before ended. With 51 photos the first slice
// covers 0–49 and calls back with true, the second covers 49–50 and calls back with false, and
// endIndex is 50.
TEST_P(PhotoHelperSliceTest, AFullScanCallsBackOncePerSlice) {
    const auto& c = GetParam();
    library(c.photos);
    EXPECT_EQ(openAndScan(), c.callbacks);
    auto& helper = PhotoHelper::shared();
    EXPECT_EQ(helper.endIndex, c.endIndex);
    EXPECT_FALSE(helper.faceScanning);
    EXPECT_FALSE(helper.faceFinish);
    EXPECT_TRUE(helper.faceList.empty());
    // A photo shared by two slices is stored once, as the map is keyed by id, so the size equals
    // the number of photos.
    EXPECT_EQ(storedCache().size(), std::size_t(c.photos));
}

// astronaut and grace_hopper hold a face, coffee, rocket and chelsea none.
std::vector<IndexEntry> debianPhotos() {
    // The faces stand second and fourth from the newest, so neither the order nor the filter can
    // pass by accident. These dates are all later than kBase, which makes the named photos newer
    // than the tiny ones.
    return {{"coffee.png", kBase + 1 * kDay},
            {"astronaut.png", kBase + 2 * kDay},
            {"rocket.jpg", kBase + 3 * kDay},
            {"grace_hopper.jpg", kBase + 4 * kDay},
            {"chelsea.png", kBase + 5 * kDay}};
}

TEST_F(PhotoHelperScanTest, TheFirstOpeningFindsExactlyTheFacesNewestFirst) {
    library(3, debianPhotos());
    auto& helper = PhotoHelper::shared();
    // loadAlbums() alone fills only the cache in memory; the outcome is stored by the scan, as the
    // empty stored cache below shows.
    helper.loadAlbums();
    // Nothing known yet: every photo is recorded unexamined and the recommended title shows.
    EXPECT_EQ(helper.faceCacheDic.size(), 8u);
    for (const auto& [id, face] : helper.faceCacheDic) {
        EXPECT_FALSE(face) << id;
    }
    ASSERT_FALSE(helper.AlbumsName.empty());
    EXPECT_EQ(helper.AlbumsName.front(), PhotoHelper::recommendTitle());
    EXPECT_TRUE(storedCache().empty());

    std::vector<bool> callbacks;
    helper.startFaceScan([&](bool first) { callbacks.push_back(first); });
    testsupport::runUntilIdle(60);
    EXPECT_EQ(callbacks, std::vector<bool>{true});
    EXPECT_EQ(ids(helper.faceList), (std::vector<std::string>{"ID-grace_hopper.jpg", "ID-astronaut.png"}));
    // Album 0 is the face list although its slot in assetsFetchResults holds only an empty
    // placeholder, as checked below.
    EXPECT_EQ(ids(helper.assetsOfAlbum(0)), ids(helper.faceList));
    // The placeholder and the title lead the lists, still paired.
    EXPECT_EQ(helper.AlbumsName.front(), PhotoHelper::recommendTitle());
    EXPECT_EQ(helper.AlbumsName.size(), helper.assetsFetchResults.size());
    EXPECT_TRUE(helper.assetsFetchResults.front().empty());
    const auto stored = storedCache();
    EXPECT_EQ(stored.size(), 8u);
    EXPECT_TRUE(stored.at("ID-astronaut.png"));
    EXPECT_TRUE(stored.at("ID-grace_hopper.jpg"));
    EXPECT_FALSE(stored.at("ID-chelsea.png"));
    EXPECT_EQ(posted, 0);
}

TEST_F(PhotoHelperScanTest, WithoutAFaceTheRecommendedTitleGoesAgain) {
    library(2, {{"coffee.png", kBase + kDay}, {"rocket.jpg", kBase + 2 * kDay}});
    EXPECT_EQ(openAndScan(), std::vector<bool>{true});
    auto& helper = PhotoHelper::shared();
    EXPECT_TRUE(helper.faceList.empty());
    // With the title and its placeholder gone, the indices move: album 0 is now "Recents" with all
    // four photos, two tiny and two named.
    EXPECT_EQ(helper.AlbumsName, std::vector<std::string>{"Recents"});
    EXPECT_EQ(ids(helper.assetsOfAlbum(0)).size(), 4u);
}

// A later opening compares the library with the stored outcome and examines only the newest 50
// photos it does not know.
TEST_F(PhotoHelperScanTest, ALaterOpeningExaminesTheNewestFiftyNewPhotos) {
    struct Case {
        const char* what;
        int newPhotos;
        int faceAt;  // position of the new face photo, newest first; -1 for none
        bool found;
    };
    // Each case adds 70 new photos, 20 more than are examined. A face at position 0 is found; one
    // at position 60 is not, and the result is then the same as without a face.
    const Case cases[] = {
        {"a face among the newest", 70, 0, true},
        {"a face beyond the fiftieth", 70, 60, false},
        {"no new face", 70, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh library per case: the stored outcome of a first opening with one face.
        std::filesystem::remove_all(photostest::libraryFolder());
        foundation::UserDefaults::standard().removeObjectForKey(PhotoHelper::kFaceCacheKey);
        auto& helper = PhotoHelper::shared();
        helper.faceCacheDic.clear();
        helper.faceList.clear();
        library(2, {{"grace_hopper.jpg", kBase + kDay}});
        photos::PhotoLibrary::shared()->synchronizeWithFolder();
        testsupport::runUntilIdle();
        openAndScan();
        ASSERT_EQ(ids(helper.faceList), std::vector<std::string>{"ID-grace_hopper.jpg"});
        posted = 0;

        // New photos, newer than everything before, the newest first.
        for (int i = 0; i < c.newPhotos; ++i) {
            const std::string file = "new" + std::to_string(i) + (i == c.faceAt ? ".png" : ".png");
            if (i == c.faceAt) {
                photostest::copyTestPhoto("astronaut.png", file);
            } else {
                photostest::writePicture(file, 4, 4, gfx::colors::green);
            }
            const auto outcome = photostest::performAndWait([&] {
                auto request = photos::AssetChangeRequest::creationRequestForAssetFromImageAtFileURL(
                    photostest::libraryFolder() / file);
                // i is the position from the newest: i = 0 is dated 100 days after kBase, i = 69
                // is dated 31 days after it. All are newer than grace_hopper at one day.
                request->setCreationDate(kBase + (100 - i) * kDay);
            });
            ASSERT_TRUE(outcome.success);
            // The asset is made from this file, which lies in the library's own folder; left
            // there, the synchronisation below could take it for a further photo.
            std::filesystem::remove(photostest::libraryFolder() / file);
        }
        photos::PhotoLibrary::shared()->synchronizeWithFolder();
        testsupport::runUntilIdle();

        // startFaceScan() is not called here: the load itself compares the library with the stored
        // outcome and starts examining the new photos. newPicList holds all 70; the limit of 50
        // applies to what is examined.
        helper.loadAlbums();
        EXPECT_EQ(helper.newPicList.size(), std::size_t(c.newPhotos));
        EXPECT_TRUE(helper.newPicFaceScanning);
        testsupport::runUntilIdle(60);
        EXPECT_FALSE(helper.newPicFaceScanning);
        EXPECT_EQ(posted, c.found ? 1 : 0);
        EXPECT_EQ(helper.faceList.size(), c.found ? 2u : 1u);
        EXPECT_EQ(helper.faceList.back().localIdentifier(), "ID-grace_hopper.jpg");
        // Every photo is in the stored outcome, examined or not.
        const auto stored = storedCache();
        // Three photos from the first opening plus 70 new ones make 73. The unexamined ones are
        // stored as false, so a face at position 60 adds no true value.
        EXPECT_EQ(stored.size(), std::size_t(3 + c.newPhotos));
        EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const auto& e) { return e.second; }),
                  c.found ? 2 : 1);
    }
}

TEST_F(PhotoHelperScanTest, DeletingAFacePhotoTellsTheScreenDuringTheComparison) {
    library(2, debianPhotos());
    openAndScan();
    auto& helper = PhotoHelper::shared();
    ASSERT_EQ(helper.faceList.size(), 2u);
    std::filesystem::remove(photostest::libraryFolder() / "astronaut.png");
    photos::PhotoLibrary::shared()->synchronizeWithFolder();
    testsupport::runUntilIdle();
    posted = 0;
    helper.loadAlbums();
    // The run loop does not turn between the load and this check, so the post has to happen inside
    // loadAlbums() itself.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ids(helper.faceList), std::vector<std::string>{"ID-grace_hopper.jpg"});
    EXPECT_EQ(helper.faceCacheDic.count("ID-astronaut.png"), 0u);
    EXPECT_TRUE(helper.newPicList.empty());
}

TEST_F(PhotoHelperScanTest, ALoadDuringAScanReadsNothing) {
    // These 61 photos make two slices, 0–49 and 49–60, which gives the two flags expected at the
    // end.
    library(60, {{"astronaut.png", kBase + kDay}});
    auto& helper = PhotoHelper::shared();
    helper.loadAlbums();
    std::vector<bool> callbacks;
    helper.startFaceScan([&](bool first) { callbacks.push_back(first); });
    // Run until the first thumbnail is under examination.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return helper.faceScanning; }));
    // A stored outcome that would otherwise replace the cache in memory.
    foundation::UserDefaults::standard().set(PhotoHelper::kFaceCacheKey, nlohmann::json{{"x", true}});
    // The names are cleared to show which part of the load still runs during a scan: the album
    // list is built anew, while the stored outcome with "x" is left unread.
    helper.AlbumsName.clear();
    helper.loadAlbums();
    EXPECT_EQ(helper.faceCacheDic.count("x"), 0u);
    EXPECT_EQ(helper.AlbumsName.front(), PhotoHelper::recommendTitle());
    // Another full scan asked for meanwhile takes the running one's callback.
    std::vector<bool> replaced;
    helper.startFaceScan([&](bool first) { replaced.push_back(first); });
    testsupport::runUntilIdle(60);
    // The replacement came before the first slice ended, so the first callback was not called at
    // all, and its successor gets the flags of a complete scan.
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(replaced, (std::vector<bool>{true, false}));
    EXPECT_EQ(ids(helper.faceList), std::vector<std::string>{"ID-astronaut.png"});
}

TEST_F(PhotoHelperScanTest, AlbumsWithImagesComeLibraryAndFavouritesFirst) {
    photostest::writePicture("a.png");
    photostest::writePicture("fav.png");
    photostest::writePicture("Trips/t.png");
    photostest::writePicture("Beach/b.png");
    // Clips holds nothing but a video, so it must be missing from the album names.
    ASSERT_TRUE(foundation::FileManager::writeAtomically(photostest::libraryFolder() / "Clips/c.mp4", "x"));
    photostest::writeIndex({{"a.png", kBase},
                            {"fav.png", kBase + 1, true},
                            {"Trips/t.png", kBase + 2},
                            {"Beach/b.png", kBase + 3},
                            {"Clips/c.mp4", kBase + 4}});
    auto& helper = PhotoHelper::shared();
    const auto albums = helper.fetchAllAlbums();
    ASSERT_EQ(albums.size(), helper.AlbumsName.size());
    // Smart albums come favourites then library, each inserted at the front.
    EXPECT_EQ(helper.AlbumsName, (std::vector<std::string>{"Recents", "Favorites", "Beach", "Trips"}));
    // "Recents" gathers the images of all folders, newest first; the video, though newest of all,
    // is not among them.
    EXPECT_EQ(photostest::identifiers(albums[0]),
              (std::vector<std::string>{"ID-Beach/b.png", "ID-Trips/t.png", "ID-fav.png", "ID-a.png"}));
    // An index past the end gives an empty title and an empty list instead of failing; with four
    // albums, 7 is such an index.
    EXPECT_EQ(helper.titleAt(7), "");
    EXPECT_TRUE(helper.assetsOfAlbum(7).empty());
}

}  // namespace
