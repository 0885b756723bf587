/*
 * Delivers pictures of assets at a requested size, either at once on the caller's thread or later
 * on the main thread, and can prepare them ahead in a cache. An asynchronous request is registered
 * under its id, waits for a stepped download if it needs a cloud original, then takes a cached
 * picture or renders one on a background queue, and ends in finish. Queued work holds the manager
 * weakly: once the manager is gone, outstanding handlers are not called.
 */
#include "platform/photos/ImageManager.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"

namespace photos {
namespace {

// Pictures of a cloud asset up to this side come from the preview the device keeps.
constexpr double kPreviewSide = 720;

std::atomic<ImageRequestID> gNextRequestID{1};

// A negative side asks for the full size, as in deliveredSize. The limit itself still counts as a
// preview: 720 by 480 gives false, 721 by 480 gives true.
bool wantsOriginal(gfx::Size target) {
    return target.width < 0 || target.height < 0 || std::max(target.width, target.height) > kPreviewSide;
}

}  // namespace

// Shared by the registry and the queued closures, so it lives until the last of them lets go.
// cancelled is atomic because the background work reads it without the lock; downloadSteps is
// touched only under mutex_.
struct ImageManager::Request {
    explicit Request(Asset a) : asset(std::move(a)) {}
    ImageRequestID id = kInvalidImageRequestID;
    Asset asset;
    gfx::Size targetSize;
    ImageContentMode contentMode = ImageContentMode::aspectFit;
    ImageRequestOptions options;
    ResultHandler handler;
    ImageResultInfo info;
    std::atomic<bool> cancelled{false};
    std::vector<foundation::TaskHandle> downloadSteps;
};

ImageManager::~ImageManager() = default;

std::shared_ptr<ImageManager> ImageManager::defaultManager() {
    return foundation::Environment::current().sharedPointer<ImageManager>(
        +[] { return std::shared_ptr<ImageManager>(new ImageManager()); });
}

// Keeps the proportions, without enlarging or cropping. With exact scaling, 4000 by 3000 into 1000
// by 1000 gives 1000 by 750 when fitted and 1333 by 1000 when filled, so a filled picture can
// exceed the target on one side.
gfx::Size ImageManager::deliveredSize(gfx::Size original,
                                      gfx::Size targetSize,
                                      ImageContentMode contentMode,
                                      ImageRequestOptionsResizeMode resizeMode) {
    if (original.width <= 0 || original.height <= 0 || targetSize.width < 0 || targetSize.height < 0 ||
        resizeMode == ImageRequestOptionsResizeMode::none) {
        return original;
    }
    const double sx = targetSize.width / original.width;
    const double sy = targetSize.height / original.height;
    double scale = contentMode == ImageContentMode::aspectFill ? std::max(sx, sy) : std::min(sx, sy);
    // A fitted target with a zero side gives a scale of 0. It must leave here, before the fast
    // mode divides by the scale.
    if (scale >= 1 || scale <= 0) {
        return original;
    }
    if (resizeMode == ImageRequestOptionsResizeMode::fast) {
        // Rounds the scale up to a power of two, so the result is not smaller than asked: for
        // 0.225, 1 / 0.225 is 4.44, its logarithm floors to 2, and the scale becomes 0.25.
        // Anything above 0.5 becomes 1, the full size.
        scale = std::pow(2.0, -std::floor(std::log2(1 / scale)));
    }
    return {std::max(1.0, std::round(original.width * scale)),
            std::max(1.0, std::round(original.height * scale))};
}

// Uses no manager state, so background closures can call it without keeping the manager alive.
// Gives none for an asset that is not an image and for a file that cannot be loaded.
std::optional<gfx::Image> ImageManager::render(const Asset& asset,
                                               gfx::Size targetSize,
                                               ImageContentMode contentMode,
                                               ImageRequestOptionsResizeMode resizeMode) {
    if (asset.mediaType() != MediaType::image) {
        return std::nullopt;
    }
    auto image = gfx::Image::fromFile(asset.filePath(), 1.0);
    if (!image) {
        return std::nullopt;
    }
    const gfx::Size original(image->pixelWidth(), image->pixelHeight());
    const gfx::Size size = deliveredSize(original, targetSize, contentMode, resizeMode);
    if (size == original) {
        return image->normalized();
    }
    return image->resized(size, gfx::Interpolation::high);
}

ImageRequestID ImageManager::requestImageForAsset(const Asset& asset,
                                                  gfx::Size targetSize,
                                                  ImageContentMode contentMode,
                                                  const ImageRequestOptions& options,
                                                  ResultHandler resultHandler) {
    auto request = std::make_shared<Request>(asset);
    request->id = gNextRequestID.fetch_add(1);
    request->targetSize = targetSize;
    request->contentMode = contentMode;
    request->options = options;
    request->handler = std::move(resultHandler);
    request->info.requestID = request->id;

    const auto library = PhotoLibrary::shared();
    // A preview-sized target needs no download, yet info.isInCloud below still reports that the
    // original is not on the device.
    const bool needsDownload =
        asset.isInCloud() && !library->isDownloaded(asset.localIdentifier()) && wantsOriginal(targetSize);
    if (asset.isInCloud()) {
        request->info.isInCloud = !library->isDownloaded(asset.localIdentifier());
    }

    // This path runs the handler before the caller has the id and does not enter requests_, so
    // such a request cannot be cancelled and is not counted as pending.
    if (options.synchronous) {
        std::optional<gfx::Image> image;
        if (needsDownload && !options.networkAccessAllowed) {
            image = std::nullopt;
        } else {
            if (needsDownload) {
                // A synchronous caller waits for the whole download: it reports done at once.
                if (options.progressHandler) {
                    options.progressHandler(1.0);
                }
                library->markDownloaded(asset.localIdentifier());
                request->info.isInCloud = false;
            }
            image = cachedImage(asset.localIdentifier(), targetSize, contentMode);
            if (!image) {
                image = render(asset, targetSize, contentMode, options.resizeMode);
            }
        }
        if (request->handler) {
            request->handler(std::move(image), request->info);
        }
        return request->id;
    }

    {
        // Registered before any work is queued. The other way round, a quick finish would find
        // nothing to erase and the request would then stay in the map.
        std::lock_guard lock(mutex_);
        requests_[request->id] = request;
    }
    if (needsDownload && !options.networkAccessAllowed) {
        std::weak_ptr<ImageManager> weak = weak_from_this();
        foundation::dispatchToMain([weak, request] {
            if (auto self = weak.lock()) {
                self->finish(request, std::nullopt);
            }
        });
    } else if (needsDownload) {
        startDownload(request);
    } else {
        deliver(request);
    }
    return request->id;
}

// Posts all steps up front, evenly spaced: a duration of 2 with 4 steps gives delays of 0.5, 1,
// 1.5 and 2, with progress 0.25, 0.5, 0.75 and 1. The last step marks the asset as downloaded and
// then delivers it.
void ImageManager::startDownload(const std::shared_ptr<Request>& request) {
    const auto library = PhotoLibrary::shared();
    const int steps = library->cloudDownloadSteps();
    const double duration = library->cloudDownloadDuration();
    std::weak_ptr<ImageManager> weak = weak_from_this();
    std::vector<foundation::TaskHandle> handles;
    for (int step = 1; step <= steps; ++step) {
        handles.push_back(
            foundation::RunLoop::main().postAfter(duration * step / steps, [weak, request, step, steps] {
                auto self = weak.lock();
                // The flag is needed besides the handles: a cancel that arrives before they are
                // stored below has none to drop.
                if (!self || request->cancelled.load()) {
                    return;
                }
                if (request->options.progressHandler) {
                    request->options.progressHandler(static_cast<double>(step) / steps);
                }
                if (step == steps) {
                    PhotoLibrary::shared()->markDownloaded(request->asset.localIdentifier());
                    request->info.isInCloud = false;
                    self->deliver(request);
                }
            }));
    }
    std::lock_guard lock(mutex_);
    request->downloadSteps = std::move(handles);
}

void ImageManager::deliver(const std::shared_ptr<Request>& request) {
    std::weak_ptr<ImageManager> weak = weak_from_this();
    if (auto cached =
            cachedImage(request->asset.localIdentifier(), request->targetSize, request->contentMode)) {
        foundation::dispatchToMain([weak, request, image = std::move(cached)] {
            if (auto self = weak.lock()) {
                self->finish(request, image);
            }
        });
        return;
    }
    foundation::DispatchQueue::global().async([weak, request] {
        // Spares the file read and the resize. A cancel that comes during the render is caught in
        // finish.
        if (request->cancelled.load()) {
            return;
        }
        auto image =
            render(request->asset, request->targetSize, request->contentMode, request->options.resizeMode);
        foundation::dispatchToMain([weak, request, image = std::move(image)] {
            if (auto self = weak.lock()) {
                self->finish(request, image);
            }
        });
    });
}

void ImageManager::finish(const std::shared_ptr<Request>& request, std::optional<gfx::Image> image) {
    {
        std::lock_guard lock(mutex_);
        // Check and erase share the lock under which cancelImageRequest sets the flag. A cancel
        // that still finds the request therefore silences its handler; one that comes after the
        // erase finds nothing, and the handler runs.
        if (request->cancelled.load()) {
            return;
        }
        requests_.erase(request->id);
    }
    // Called without the lock, so the handler may start or cancel requests on this manager.
    if (request->handler) {
        request->handler(std::move(image), request->info);
    }
}

// An unknown, finished or synchronous id is ignored. The handler of a cancelled request is not
// called, not even with none.
void ImageManager::cancelImageRequest(ImageRequestID requestID) {
    std::vector<foundation::TaskHandle> steps;
    {
        std::lock_guard lock(mutex_);
        const auto it = requests_.find(requestID);
        if (it == requests_.end()) {
            return;
        }
        it->second->cancelled.store(true);
        steps = std::move(it->second->downloadSteps);
        requests_.erase(it);
    }
    // Cancelled outside the lock: a step may be waiting for it on the main thread.
    steps.clear();
}

std::size_t ImageManager::pendingRequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

// ---- caching

std::shared_ptr<CachingImageManager> CachingImageManager::make() {
    return std::shared_ptr<CachingImageManager>(new CachingImageManager());
}

void CachingImageManager::startCachingImagesForAssets(const std::vector<Asset>& assets,
                                                      gfx::Size targetSize,
                                                      ImageContentMode contentMode,
                                                      const ImageRequestOptions& options) {
    std::weak_ptr<ImageManager> weak = weak_from_this();
    for (const auto& asset : assets) {
        // Cloud originals are not fetched ahead: only what the device holds is prepared.
        if (asset.isInCloud() && wantsOriginal(targetSize)) {
            continue;
        }
        Key key{asset.localIdentifier(), targetSize.width, targetSize.height, contentMode};
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(cacheMutex_);
            if (cache_.count(key) != 0) {
                continue;
            }
            // The empty entry reserves the key, so a repeated call or a duplicate in the list does
            // not render again. Until it is filled, cachedImage gives none and a request renders
            // for itself. A failed render leaves it empty, and the key is not retried until it has
            // been removed.
            cache_[key] = std::nullopt;
            generation = generation_;
        }
        const auto resizeMode = options.resizeMode;
        foundation::DispatchQueue::global().async(
            [weak, key, asset, targetSize, contentMode, resizeMode, generation] {
                auto image = render(asset, targetSize, contentMode, resizeMode);
                auto self = std::static_pointer_cast<CachingImageManager>(weak.lock());
                if (!self) {
                    return;
                }
                std::lock_guard lock(self->cacheMutex_);
                const auto it = self->cache_.find(key);
                // Keeps a late picture only if its entry still stands and the generation is
                // unchanged. If stopCachingImagesForAllAssets ran meanwhile and the key was added
                // again, the entry exists, but generation_ has moved from, say, 0 to 1 and the old
                // picture is dropped.
                if (it != self->cache_.end() && self->generation_ == generation) {
                    it->second = std::move(image);
                }
            });
    }
}

// Size and mode must equal those given when caching started, or nothing is erased. A render under
// way is not interrupted; when it finds no entry, its picture is dropped.
void CachingImageManager::stopCachingImagesForAssets(const std::vector<Asset>& assets,
                                                     gfx::Size targetSize,
                                                     ImageContentMode contentMode,
                                                     const ImageRequestOptions&) {
    std::lock_guard lock(cacheMutex_);
    for (const auto& asset : assets) {
        cache_.erase(Key{asset.localIdentifier(), targetSize.width, targetSize.height, contentMode});
    }
}

void CachingImageManager::stopCachingImagesForAllAssets() {
    std::lock_guard lock(cacheMutex_);
    cache_.clear();
    ++generation_;
}

std::size_t CachingImageManager::cachedImageCount() const {
    std::lock_guard lock(cacheMutex_);
    // Entries that are reserved but still empty are left out.
    return std::count_if(cache_.begin(), cache_.end(),
                         [](const auto& entry) { return entry.second.has_value(); });
}

std::optional<gfx::Image> CachingImageManager::cachedImage(const std::string& localIdentifier,
                                                           gfx::Size targetSize,
                                                           ImageContentMode contentMode) const {
    std::lock_guard lock(cacheMutex_);
    // The size must match exactly: a picture prepared at 200 by 200 does not serve a request for
    // 200 by 201.
    const auto it = cache_.find(Key{localIdentifier, targetSize.width, targetSize.height, contentMode});
    return it == cache_.end() ? std::nullopt : it->second;
}

}  // namespace photos
