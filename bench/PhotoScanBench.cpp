// The photo library's share of the album face scan, per photo: the 120-pixel thumbnail and the
// face detection on it, and one 360-pixel grid thumbnail. The Debian test photos stand in for a
// library (ZENTROVA_TEST_PHOTOS, else build/testphotos); the library lives in a scratch home.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/FileManager.h"
#include "platform/photos/FaceDetection.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/LibrarySeeding.h"
#include "platform/system/Permissions.h"

namespace {

using namespace photos;

// The library of the benchmark: the test photos in a fresh home folder. None without the photos.
const FetchResult<Asset>* library() {
    static const FetchResult<Asset>* assets = []() -> const FetchResult<Asset>* {
        const char* photos = std::getenv("ZENTROVA_TEST_PHOTOS");
        const std::filesystem::path source = photos && *photos ? photos : "build/testphotos";
        // Removed when the benchmark ends.
        static struct Scratch {
            char path[40] = "/tmp/zentrova-photo-bench-XXXXXX";
            bool made = mkdtemp(path) != nullptr;
            ~Scratch() {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } scratch;
        if (!scratch.made) {
            return nullptr;
        }
        setenv("ZENTROVA_HOME", scratch.path, 1);
        sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary,
                                             sys::AuthorizationStatus::authorized);
        if (seedLibraryIfEmpty(source) == 0) {
            return nullptr;
        }
        return new FetchResult<Asset>(Asset::fetchAssetsWithOptions());
    }();
    return assets;
}

std::optional<gfx::Image> thumbnail(const Asset& asset,
                                    gfx::Size size,
                                    ImageRequestOptionsResizeMode resize) {
    ImageRequestOptions options;
    options.synchronous = true;
    options.deliveryMode = ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.resizeMode = resize;
    options.networkAccessAllowed = true;
    std::optional<gfx::Image> out;
    ImageManager::defaultManager()->requestImageForAsset(
        asset, size, ImageContentMode::aspectFill, options,
        [&out](std::optional<gfx::Image> image, const ImageResultInfo&) { out = std::move(image); });
    return out;
}

void BM_ScanOnePhoto(benchmark::State& state) {
    const auto* assets = library();
    if (!assets) {
        state.SkipWithError("no test photos");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const Asset& asset = assets->objectAtIndex(next++ % assets->count());
        const auto image = thumbnail(asset, {120, 120}, ImageRequestOptionsResizeMode::exact);
        auto request = std::make_shared<DetectFaceRectanglesRequest>();
        benchmark::DoNotOptimize(ImageRequestHandler(*image).performRequests({request}));
    }
}
BENCHMARK(BM_ScanOnePhoto)->Unit(benchmark::kMillisecond);

void BM_GridThumbnail(benchmark::State& state) {
    const auto* assets = library();
    if (!assets) {
        state.SkipWithError("no test photos");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(thumbnail(assets->objectAtIndex(next++ % assets->count()), {360, 360},
                                           ImageRequestOptionsResizeMode::fast));
    }
}
BENCHMARK(BM_GridThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace
