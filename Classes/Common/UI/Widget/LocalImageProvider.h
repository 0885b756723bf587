#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/lottie/LottieImageProvider.h"

// Serves a vector animation's pictures from a folder chosen at run time (the baby-similarity
// animation's downloaded images): for an asset, the picture kept in memoryCache under the asset's
// name, else the file of that name in the folder fileURL, decoded, kept in memoryCache and served;
// a missing or unreadable file gives no picture. The player's default caching and content gravity
// (stretch) stand.
//
// When an instance is released it writes the diagnostic line "REMOVE: LocalImageProvider "
// followed by the instance (its address) to the standard output, then lets its cache and folder
// go; the line names no file and no picture. Held by the animation view it serves (shared
// ownership); called on the main thread.
class LocalImageProvider : public ui::LottieImageProvider {
public:
    explicit LocalImageProvider(std::filesystem::path fileURL) : fileURL_(std::move(fileURL)) {}
    ~LocalImageProvider() override;
    LocalImageProvider(const LocalImageProvider&) = delete;
    LocalImageProvider& operator=(const LocalImageProvider&) = delete;

    [[nodiscard]] const std::filesystem::path& fileURL() const { return fileURL_; }
    [[nodiscard]] std::map<std::string, gfx::Image>& memoryCache() { return memoryCache_; }

    [[nodiscard]] std::optional<gfx::Image> imageForAsset(const ui::LottieImageAsset& asset) override;

private:
    std::filesystem::path fileURL_;
    std::map<std::string, gfx::Image> memoryCache_;
};
