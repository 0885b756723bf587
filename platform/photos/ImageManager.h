#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/PhotoLibrary.h"

namespace photos {

// An image request's identifier; never 0 (kInvalidImageRequestID) for a request that was made.
using ImageRequestID = std::int32_t;
inline constexpr ImageRequestID kInvalidImageRequestID = 0;

// The target size that asks for the original, unscaled.
inline constexpr gfx::Size kImageManagerMaximumSize{-1, -1};

// How the picture meets the target size, with the platform's values: fit inside it, or fill it.
enum class ImageContentMode { aspectFit = 0, aspectFill = 1 };
enum class ImageRequestOptionsDeliveryMode { opportunistic = 0, highQualityFormat = 1, fastFormat = 2 };
// none delivers the original; exact scales to the target size as the content mode says; fast may
// deliver somewhat larger (the nearest halving of the original that still meets the target).
enum class ImageRequestOptionsResizeMode { none = 0, fast = 1, exact = 2 };

struct ImageRequestOptions {
    bool synchronous = false;
    ImageRequestOptionsDeliveryMode deliveryMode = ImageRequestOptionsDeliveryMode::opportunistic;
    ImageRequestOptionsResizeMode resizeMode = ImageRequestOptionsResizeMode::fast;
    // Whether a cloud original may be downloaded.
    bool networkAccessAllowed = false;
    // The download's progress, from 0 to 1, on the main queue.
    std::function<void(double progress)> progressHandler;
};

// What comes with an image: the request, and for a cloud asset whether its original is still only
// in the cloud (present only for cloud assets).
struct ImageResultInfo {
    ImageRequestID requestID = kInvalidImageRequestID;
    std::optional<bool> isInCloud;
    bool degraded = false;
    std::optional<PhotosError> error;
};

// Delivers assets' pictures at the sizes asked for.
//
// Target sizes are in pixels; images come at scale 1 and never larger than the original (the
// picture is not scaled up). Aspect fit scales the picture to lie inside the target, aspect fill
// to cover it; neither crops. Videos bring no picture.
//
// Asynchronous requests decode and scale on the global queue and call the handler once, on the
// main queue; a synchronous request calls it before returning, on the calling thread. A cancelled
// request's handler is not called. A cloud asset's picture up to 720 pixels a side comes from the
// device's preview at once; its original is downloaded (only with network access allowed): the
// progress reaches the handler in the library's steps over its download duration on the main
// queue's clock, and the picture follows. Without network access the handler gets no picture and
// isInCloud true. Thread-safe.
class ImageManager : public std::enable_shared_from_this<ImageManager> {
public:
    using ResultHandler = std::function<void(std::optional<gfx::Image> image, const ImageResultInfo& info)>;

    virtual ~ImageManager();
    static std::shared_ptr<ImageManager> defaultManager();

    ImageRequestID requestImageForAsset(const Asset& asset,
                                        gfx::Size targetSize,
                                        ImageContentMode contentMode,
                                        const ImageRequestOptions& options,
                                        ResultHandler resultHandler);
    void cancelImageRequest(ImageRequestID requestID);

    // The pixel size a picture of `original` pixels is delivered at.
    [[nodiscard]] static gfx::Size deliveredSize(gfx::Size original,
                                                 gfx::Size targetSize,
                                                 ImageContentMode contentMode,
                                                 ImageRequestOptionsResizeMode resizeMode);

    // Requests still waiting for their handler (downloads, decoding).
    [[nodiscard]] std::size_t pendingRequestCount() const;

protected:
    ImageManager() = default;
    // A caching manager's prepared picture for the request, if it holds one.
    [[nodiscard]] virtual std::optional<gfx::Image> cachedImage(const std::string& localIdentifier,
                                                                gfx::Size targetSize,
                                                                ImageContentMode contentMode) const {
        return std::nullopt;
    }
    [[nodiscard]] static std::optional<gfx::Image> render(const Asset& asset,
                                                          gfx::Size targetSize,
                                                          ImageContentMode contentMode,
                                                          ImageRequestOptionsResizeMode resizeMode);

private:
    struct Request;
    void deliver(const std::shared_ptr<Request>& request);
    void finish(const std::shared_ptr<Request>& request, std::optional<gfx::Image> image);
    void startDownload(const std::shared_ptr<Request>& request);

    mutable std::mutex mutex_;
    std::map<ImageRequestID, std::shared_ptr<Request>> requests_;
};

// An image manager that prepares pictures ahead of their requests: pictures cached for an asset,
// size and content mode are delivered from memory. Thread-safe.
class CachingImageManager : public ImageManager {
public:
    static std::shared_ptr<CachingImageManager> make();

    void startCachingImagesForAssets(const std::vector<Asset>& assets,
                                     gfx::Size targetSize,
                                     ImageContentMode contentMode,
                                     const ImageRequestOptions& options = {});
    void stopCachingImagesForAssets(const std::vector<Asset>& assets,
                                    gfx::Size targetSize,
                                    ImageContentMode contentMode,
                                    const ImageRequestOptions& options = {});
    void stopCachingImagesForAllAssets();
    [[nodiscard]] std::size_t cachedImageCount() const;

    bool allowsCachingHighQualityImages = true;

protected:
    [[nodiscard]] std::optional<gfx::Image> cachedImage(const std::string& localIdentifier,
                                                        gfx::Size targetSize,
                                                        ImageContentMode contentMode) const override;

private:
    struct Key {
        std::string localIdentifier;
        double width;
        double height;
        ImageContentMode mode;
        auto operator<=>(const Key&) const = default;
    };
    CachingImageManager() = default;

    mutable std::mutex cacheMutex_;
    std::map<Key, std::optional<gfx::Image>> cache_;
    // Bumped by stopCachingImagesForAllAssets, so preparations started before it are dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace photos
