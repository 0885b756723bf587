#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RemoteImageCache.h"
#include "platform/ui/RemoteImageDownloader.h"

namespace ui {

struct RemoteImageOptions {
    // Further tries after a failed transfer.
    int retries = 0;
    // Skips the caches and downloads afresh (the result is cached again).
    bool refreshCached = false;
};

using RemoteImageCompletion = std::function<void(const std::optional<gfx::Image>& image,
                                                 const std::optional<ImageLoadError>& error,
                                                 ImageCacheType cacheType,
                                                 const std::string& url)>;

// Loads the image at an address into an image view: the image view side of the image downloader
// and cache.
//
// The placeholder shows at once (none leaves the view empty). The image then comes from memory
// (set before the call returns), else from disk, else from the network, and is cached on the way;
// a failure leaves the placeholder. One load per view: a new call, or cancelImageLoad, forgets the
// load before it (its completion never runs and its image never shows), which is what a cell
// reused for another row needs. Loads of a view that is gone are dropped. The completion runs on
// the main thread after the image is set. Main thread only.
void setImageWithURL(ImageView& view,
                     const std::string& url,
                     std::optional<gfx::Image> placeholder = std::nullopt,
                     RemoteImageOptions options = {},
                     RemoteImageCompletion completion = {});
void cancelImageLoad(ImageView& view);
// The address of the view's current (or last finished) load, if any.
[[nodiscard]] std::optional<std::string> imageURL(const ImageView& view);

}  // namespace ui
