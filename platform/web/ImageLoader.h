#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace web {

// Where a page's pictures come from: the app's remote-image loader, a test's table of pictures, or
// NetworkImageLoader.
//
// A page asks once per absolute http or https URL (data: URLs it decodes itself). A loader that has
// the picture at hand returns it at once; otherwise it returns none and, when it can fetch it, calls
// `arrived` later on the main thread, with the picture or with none when it failed. `arrived` may
// also never be called; the page then lays the picture out as an empty box. The page holds itself
// weakly in `arrived`, so a loader may keep the callback as long as it likes.
//
// Called on the main thread.
class ImageLoader {
public:
    using Arrival = std::function<void(std::optional<gfx::Image> image)>;

    virtual ~ImageLoader() = default;
    [[nodiscard]] virtual std::optional<gfx::Image> loadImage(const std::string& url, Arrival arrived) = 0;
};

}  // namespace web
