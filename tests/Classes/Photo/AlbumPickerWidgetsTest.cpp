// The album picker's widgets: the grid cell's thumbnail loads and its shared cache, its taps, and
// the album row's count and cover.

#include "Classes/Photo/AlbumPickerWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Photo/PhotoHelper.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
#include "tests/Classes/Photo/PhotoTestFixture.h"

namespace {

using photostest::IndexEntry;

// Stands in for the cell's owner and keeps the identifiers of tapped photos in order; the index
// path is ignored.
class TapRecorder : public PhotoCellDelegate {
public:
    void photoCellDidTap(const ui::IndexPath& indexPath, const photos::Asset& asset) override {
        taps.push_back(asset.localIdentifier());
    }
    std::vector<std::string> taps;
};

class AlbumPickerWidgetsTest : public phototest::PhotoScreenTest {
protected:
    // n canvas photos "p<i>.png", p0 the newest.
    static std::vector<photos::Asset> photosOf(int n) {
        // Each photo is dated one second before the previous one, and the fetch sorts by creation
        // date descending. So assets[i] is always p<i>.png, which the tests rely on when they pick
        // photos by index.
        std::vector<IndexEntry> entries;
        for (int i = 0; i < n; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            photostest::writePicture(name, 8, 8, i == 0 ? gfx::colors::green : gfx::colors::blue);
            entries.push_back({name, 1.7e9 - i});
        }
        photostest::writeIndex(entries);
        photos::FetchOptions options;
        options.sortDescriptors = {{"creationDate", false}};
        return photos::Asset::fetchAssetsWithOptions(options).objects();
    }
    // Reads the shared image manager, so requests from all cells count together. A test has to
    // settle before it can expect the number to start from zero again.
    static std::size_t pending() { return photos::ImageManager::defaultManager()->pendingRequestCount(); }
    // The index path is optional here because a cell without one makes no request. The cell joins
    // the screen's view, where toastsOnScreen() looks for toasts.
    std::shared_ptr<PhotoAlbumCell> cell(bool withIndexPath = true) {
        auto made = ui::make<PhotoAlbumCell>(gfx::Rect{0, 0, 100, 100});
        screen->view()->addSubview(made);
        if (withIndexPath) {
            made->indexPath = ui::IndexPath{0, 0};
        }
        return made;
    }
    // Sees direct subviews of the screen's view only; each successful cast adds one.
    std::size_t toastsOnScreen() const {
        std::size_t n = 0;
        for (const auto& v : screen->view()->subviews()) {
            n += std::dynamic_pointer_cast<ui::ToastView>(v) != nullptr;
        }
        return n;
    }
};

// Requests are counted before settle(), while they are still waiting. Setting the same photo twice
// leaves one request, but moving from photo 0 to photo 1 leaves two, so the first is not withdrawn
// when the photo changes.
TEST_F(AlbumPickerWidgetsTest, ACellRequestsOnlyWhatItDoesNotShowYet) {
    const auto assets = photosOf(2);
    struct Case {
        const char* what;
        bool indexPath;
        std::vector<int> given;  // photo indexes set one after the other; -1 for none
        std::size_t requests;    // pending right after the last set
    };
    const Case cases[] = {
        {"a photo", true, {0}, 1},
        {"without an index path", false, {0}, 0},
        {"none", true, {-1}, 0},
        {"the same photo again", true, {0, 0}, 1},
        {"another photo", true, {0, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Photo 0 appears in several rows. Left in the cache, it would be shown without a request
        // and the later counts would be too low.
        PhotoHelper::shared().collectViewCellCacehImageDic.clear();
        auto made = cell(c.indexPath);
        for (const int i : c.given) {
            made->setAsset(i < 0 ? std::nullopt : std::optional<photos::Asset>(assets[i]));
        }
        EXPECT_EQ(pending(), c.requests);
        settle();
        // An image must appear exactly in the rows that requested one.
        EXPECT_EQ(bool(made->imageView()->image()), c.requests > 0);
        made->removeFromSuperview();
    }
}

// The cache is shared between cells and holds up to 200 thumbnails. The next one does not push out
// a single entry but clears everything.
TEST_F(AlbumPickerWidgetsTest, ThumbnailsComeFromTheSharedCacheUntilItPassesTwoHundred) {
    const auto assets = photosOf(201);
    auto& cache = PhotoHelper::shared().collectViewCellCacehImageDic;
    auto made = cell();
    for (int i = 0; i < 200; ++i) {
        made->setAsset(assets[i]);
        // Lets each thumbnail arrive before the cell moves on, so that all 200 get into the cache.
        settle(0);
    }
    EXPECT_EQ(cache.size(), 200u);
    // A seen photo comes from the cache at once.
    auto other = cell();
    other->setAsset(assets[5]);
    EXPECT_EQ(pending(), 0u);
    EXPECT_TRUE(other->imageView()->image());
    // The 201st empties it, itself included.
    made->setAsset(assets[200]);
    settle();
    EXPECT_TRUE(cache.empty());
    // Emptying the cache does not take away the image a cell already shows.
    EXPECT_TRUE(made->imageView()->image());
    // Photo 6 was loaded in the loop above, so needing a request again shows that the older
    // entries are gone too.
    other->setAsset(assets[6]);
    EXPECT_EQ(pending(), 1u);
    settle();
}

// Without reuse, the same photo set twice makes no second request. prepareForReuse() drops the
// waiting request and has to make the cell forget its photo as well, or the cell would stay blank
// when given that photo again.
TEST_F(AlbumPickerWidgetsTest, AReusedCellGivenTheSamePhotoLoadsItAgain) {
    const auto assets = photosOf(1);
    auto made = cell();
    made->setAsset(assets[0]);
    made->prepareForReuse();
    EXPECT_EQ(pending(), 0u);
    made->setAsset(assets[0]);
    EXPECT_EQ(pending(), 1u);
    settle();
    EXPECT_TRUE(made->imageView()->image());
}

// A tap reaches the delegate only once the cell has its image; before that it shows a toast
// instead.
TEST_F(AlbumPickerWidgetsTest, ATapBeforeTheThumbnailShowsTheLoadingToast) {
    const auto assets = photosOf(1);
    auto recorder = std::make_shared<TapRecorder>();
    auto made = cell();
    made->delegate = recorder;
    made->setAsset(assets[0]);
    // There must be no settle() before this tap, or the thumbnail would already be there.
    made->tapClick();
    EXPECT_TRUE(recorder->taps.empty());
    EXPECT_EQ(toastsOnScreen(), 1u);
    // Long enough for the thumbnail, but short of the toast's own time on screen.
    settle(0.1);
    EXPECT_TRUE(made->imageView()->image());
    made->tapClick();
    EXPECT_EQ(recorder->taps, std::vector<std::string>{"ID-p0.png"});
    // The toast goes after its second (and its fade).
    settle(1.5);
    EXPECT_EQ(toastsOnScreen(), 0u);
}

// The count is there at once, while the cover is checked only after settle(). A missing list
// counts as zero photos.
TEST_F(AlbumPickerWidgetsTest, AnAlbumRowShowsItsCountAndItsFirstPhotoAsCover) {
    const auto assets = photosOf(7);
    auto row = ui::make<AlbumSelectCell>();
    row->setAssetList(assets);
    EXPECT_EQ(row->picNum()->text(), "7");
    settle();
    ASSERT_TRUE(row->picImageView()->image());
    // Matches the 8 by 8 pictures that photosOf() writes.
    EXPECT_EQ(row->picImageView()->image()->pixelWidth(), 8);
    row->setAssetList(std::nullopt);
    EXPECT_EQ(row->picNum()->text(), "0");
}

// Each tap flips isOpen, so two taps return to closed. Setting no title clears the text instead of
// keeping the last one.
TEST_F(AlbumPickerWidgetsTest, TheTitleStartsEmptyWithoutAlbumsAndFlipsItsArrow) {
    auto title = ui::make<AlbumTitleView>();
    EXPECT_EQ(title->title()->text(), "");
    EXPECT_FALSE(title->isOpen);
    title->tapClick();
    EXPECT_TRUE(title->isOpen);
    title->tapClick();
    EXPECT_FALSE(title->isOpen);
    title->setTitleString("Trips");
    EXPECT_EQ(title->title()->text(), "Trips");
    title->setTitleString(std::nullopt);
    EXPECT_EQ(title->title()->text(), "");
}

}  // namespace
