// The album face scan over a library in the fresh home: its slices, the first opening, the
// comparison of later openings with the stored outcome, and the albums it lists.

#include "Classes/Photo/PhotoHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/StatisticShortcuts.h"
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
        helper.startFaceScan([&callbacks](bool first) { callbacks.push_back(first); });
        testsupport::runUntilIdle(120);
        return callbacks;
    }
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

TEST_P(PhotoHelperSliceTest, AFullScanCallsBackOncePerSlice) {
    const auto& c = GetParam();
    library(c.photos);
    EXPECT_EQ(openAndScan(), c.callbacks);
    auto& helper = PhotoHelper::shared();
    EXPECT_EQ(helper.endIndex, c.endIndex);
    EXPECT_FALSE(helper.faceScanning);
    EXPECT_FALSE(helper.faceFinish);
    EXPECT_TRUE(helper.faceList.empty());
    EXPECT_EQ(storedCache().size(), std::size_t(c.photos));
}

}  // namespace
