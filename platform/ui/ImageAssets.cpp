/*
 * Finds an image file in a bundle by trying names in a fixed order, and remembers results by name
 * for the main bundle. The one-argument imageNamed() asks the cache first and on a miss runs the
 * three-argument search with the main bundle and the current screen scale. The three-argument form
 * neither reads nor fills the cache.
 */
#include "platform/ui/ImageAssets.h"

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

struct Images {
    std::map<std::string, std::optional<gfx::Image>> byName;
};
std::map<std::string, std::optional<gfx::Image>>& cache() {
    return foundation::Environment::current()
        .shared<Images>(+[] { return std::make_unique<Images>(); })
        .byName;
}

}  // namespace

std::optional<gfx::Image> imageNamed(std::string_view name,
                                     const foundation::Bundle& bundle,
                                     double screenScale) {
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string_view folders[] = {"", "images"};
    const std::string full(name);
    const auto dot = full.find_last_of('.');
    // A leading dot does not count as an extension. When neither folder holds the exact name, as
    // may happen with "icon.v2", the search goes on below with scale and type suffixes.
    if (dot != std::string::npos && dot > 0) {
        for (std::string_view folder : folders) {
            if (auto path = bundle.pathForResource(full, {}, folder)) {
                return gfx::Image::fromFile(*path);
            }
        }
    }
    // Scale variants, nearest the screen first, then the larger ones, then the smaller ones.
    std::vector<int> scales;
    // A scale of 2 gives the order 2, 3, 1; 2.6 rounds to 3 and gives 3, 2, 1.
    const int wanted = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);
    scales.push_back(wanted);
    for (int s = wanted + 1; s <= 3; ++s) {
        scales.push_back(s);
    }
    for (int s = wanted - 1; s >= 1; --s) {
        scales.push_back(s);
    }
    for (std::string_view folder : folders) {
        for (int s : scales) {
            const std::string stem = s == 1 ? full : full + "@" + std::to_string(s) + "x";
            for (std::string_view type : {"png", "jpg", "jpeg"}) {
                if (auto path = bundle.pathForResource(stem, type, folder)) {
                    if (auto image = gfx::Image::fromFile(*path, static_cast<double>(s))) {
                        return image;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<gfx::Image> imageNamed(std::string_view name) {
    const std::string key(name);
    auto& images = cache();
    auto it = images.find(key);
    if (it != images.end()) {
        return it->second;
    }
    auto image = imageNamed(name, *foundation::Bundle::main(), Screen::scale());
    // A miss is stored too, as an empty optional, so a missing name is not searched for again
    // until the cache is cleared.
    images.emplace(key, image);
    return image;
}

void resetImageCacheForTesting() {
    cache().clear();
}

}  // namespace ui
