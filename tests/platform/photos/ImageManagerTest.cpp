#include "platform/photos/ImageManager.h"

#include "platform/foundation/FileManager.h"
#include "tests/support/photos/PhotosTestSupport.h"

namespace {

using namespace photos;
using namespace photostest;

using Fit = ImageContentMode;
using Resize = ImageRequestOptionsResizeMode;

struct Delivery {
    int calls = 0;
    std::optional<gfx::Image> image;
    ImageResultInfo info;
};

// Requests a picture and keeps what the handler got (shared, so a late call has somewhere to go).
std::shared_ptr<Delivery> request(
    const Asset& asset,
    gfx::Size size,
    Fit mode,
    ImageRequestOptions options,
    ImageRequestID* id = nullptr,
    const std::shared_ptr<ImageManager>& manager = ImageManager::defaultManager()) {
    auto delivery = std::make_shared<Delivery>();
    const ImageRequestID made =
        manager->requestImageForAsset(asset, size, mode, options, [delivery](auto image, const auto& info) {
            ++delivery->calls;
            delivery->image = std::move(image);
            delivery->info = info;
        });
    EXPECT_NE(made, kInvalidImageRequestID);
    if (id) {
        *id = made;
    }
    return delivery;
}

class ImageManagerTest : public PhotosTest {
protected:
    Asset only() { return Asset::fetchAssetsWithOptions().objectAtIndex(0); }
    Asset cloudPicture() {
        writePicture("cloud.png", 1600, 1200);
        writeIndex({{"cloud.png", 100, false, true}});
        return only();
    }
};

TEST(ImageManagerSizes, TargetSizesArePixelsAndPicturesAreNeverScaledUp) {
    struct Case {
        gfx::Size original, target;
        Fit mode;
        Resize resize;
        gfx::Size delivered;
    };
    const Case cases[] = {
        {{512, 512}, {120, 120}, Fit::aspectFill, Resize::exact, {120, 120}},
        {{512, 600}, {120, 120}, Fit::aspectFill, Resize::exact, {120, 141}},
        {{512, 600}, {120, 120}, Fit::aspectFit, Resize::exact, {102, 120}},
        {{1000, 800}, {360, 360}, Fit::aspectFill, Resize::fast, {500, 400}},
        {{1000, 800}, {360, 360}, Fit::aspectFill, Resize::exact, {450, 360}},
        {{100, 50}, {360, 360}, Fit::aspectFill, Resize::exact, {100, 50}},
        {{1000, 800}, {360, 360}, Fit::aspectFill, Resize::none, {1000, 800}},
        {{1000, 800}, kImageManagerMaximumSize, Fit::aspectFit, Resize::exact, {1000, 800}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageManager::deliveredSize(c.original, c.target, c.mode, c.resize), c.delivered)
            << c.original.width << "x" << c.original.height << " to " << c.target.width << "x"
            << c.target.height;
    }
}

TEST_F(ImageManagerTest, DeliversOnTheMainQueueAtTheSizeAskedFor) {
    writePicture("a.png", 400, 300);
    ImageRequestID id = 0;
    ImageRequestOptions options;
    options.resizeMode = Resize::exact;
    const auto delivery = request(only(), {120, 120}, Fit::aspectFill, options, &id);
    EXPECT_EQ(delivery->calls, 0) << "an asynchronous request answers later";
    ASSERT_TRUE(testsupport::runUntilIdle());
    ASSERT_EQ(delivery->calls, 1);
    ASSERT_TRUE(delivery->image);
    EXPECT_EQ(delivery->image->pixelWidth(), 160);
    EXPECT_EQ(delivery->image->pixelHeight(), 120);
    EXPECT_EQ(delivery->info.requestID, id);
    EXPECT_FALSE(delivery->info.isInCloud) << "only cloud assets carry the flag";

    options.synchronous = true;
    const auto now = request(only(), kImageManagerMaximumSize, Fit::aspectFit, options);
    EXPECT_EQ(now->calls, 1) << "a synchronous request answers before it returns";
    EXPECT_EQ(now->image->pixelWidth(), 400);
}

TEST_F(ImageManagerTest, CancelledRequestsNeverAnswer) {
    writePicture("a.png");
    ImageRequestID id = 0;
    const auto delivery = request(only(), {60, 60}, Fit::aspectFill, {}, &id);
    ImageManager::defaultManager()->cancelImageRequest(id);
    ASSERT_TRUE(testsupport::runUntilIdle());
    EXPECT_EQ(delivery->calls, 0);
    EXPECT_EQ(ImageManager::defaultManager()->pendingRequestCount(), 0u);
}

TEST_F(ImageManagerTest, CloudOriginalsDownloadWithProgressOnTheClock) {
    const Asset asset = cloudPicture();
    auto progress = std::make_shared<std::vector<double>>();
    ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.progressHandler = [progress](double p) { progress->push_back(p); };

    // A grid-sized picture comes from the device's preview at once.
    const auto thumbnail = request(asset, {360, 360}, Fit::aspectFill, options);
    ASSERT_TRUE(testsupport::runUntilIdle());
    EXPECT_TRUE(thumbnail->image);
    EXPECT_EQ(thumbnail->info.isInCloud, true);
    EXPECT_TRUE(progress->empty());

    const auto original = request(asset, kImageManagerMaximumSize, Fit::aspectFit, options);
    for (double expected : {0.25, 0.5, 0.75}) {
        time.advance(0.5);
        EXPECT_EQ(progress->back(), expected);
        EXPECT_EQ(original->calls, 0);
    }
    time.advance(0.5);
    ASSERT_TRUE(testsupport::runUntilIdle());
    EXPECT_EQ(*progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    ASSERT_EQ(original->calls, 1);
    EXPECT_EQ(original->image->pixelWidth(), 1600);
    EXPECT_EQ(original->info.isInCloud, false);

    // Downloaded once, it is on the device for the rest of the run.
    const auto again = request(asset, kImageManagerMaximumSize, Fit::aspectFit, options);
    ASSERT_TRUE(testsupport::runUntilIdle());
    EXPECT_EQ(again->calls, 1);
    EXPECT_EQ(progress->size(), 4u);
}

TEST_F(ImageManagerTest, CloudOriginalsNeedNetworkAccessAndStopWhenCancelled) {
    const Asset asset = cloudPicture();
    const auto refused = request(asset, kImageManagerMaximumSize, Fit::aspectFit, {});
    ASSERT_TRUE(testsupport::runUntilIdle());
    ASSERT_EQ(refused->calls, 1);
    EXPECT_FALSE(refused->image);
    EXPECT_EQ(refused->info.isInCloud, true);

    auto progress = std::make_shared<int>(0);
    ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.progressHandler = [progress](double) { ++*progress; };
    ImageRequestID id = 0;
    const auto cancelled = request(asset, kImageManagerMaximumSize, Fit::aspectFit, options, &id);
    time.advance(0.5);
    ImageManager::defaultManager()->cancelImageRequest(id);
    time.advance(2);
    EXPECT_EQ(*progress, 1);
    EXPECT_EQ(cancelled->calls, 0);
    EXPECT_TRUE(testsupport::expectNothingPending());
}

TEST_F(ImageManagerTest, CachingManagerPreparesPicturesAheadAndForgetsThem) {
    writePicture("a.png", 200, 100);
    const auto manager = CachingImageManager::make();
    manager->startCachingImagesForAssets({only()}, {50, 50}, Fit::aspectFill);
    ASSERT_TRUE(testsupport::runUntilIdle());
    EXPECT_EQ(manager->cachedImageCount(), 1u);
    // The cached picture serves a request even after its file is gone.
    std::filesystem::remove(libraryFolder() / "a.png");
    const auto cached = request(only(), {50, 50}, Fit::aspectFill, {}, nullptr, manager);
    ASSERT_TRUE(testsupport::runUntilIdle());
    ASSERT_TRUE(cached->image);
    EXPECT_EQ(cached->image->pixelHeight(), 50);
    manager->stopCachingImagesForAllAssets();
    EXPECT_EQ(manager->cachedImageCount(), 0u);
}

}  // namespace
