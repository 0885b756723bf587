#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/lottie/LottieImageProvider.h"

// Serves a vector animation's pictures from a folder chosen at run time (an animation unpacked
// into the documents folder): each asset's picture is the file of the asset's name inside that
// folder, decoded once and then kept in memory by name. A missing or undecodable file, or a name
// that would reach outside the folder, gives no picture. The player's default stretching of
// pictures into their assets is kept. Main thread only.
class LocalImageProvider : public ui::LottieImageProvider {
public:
    explicit LocalImageProvider(std::filesystem::path fileURL) : fileURL_(std::move(fileURL)) {}
    ~LocalImageProvider() override;

    [[nodiscard]] const std::filesystem::path& fileURL() const { return fileURL_; }
    [[nodiscard]] const std::map<std::string, gfx::Image>& memoryCache() const { return memoryCache_; }

    [[nodiscard]] std::optional<gfx::Image> imageForAsset(const ui::LottieImageAsset& asset) override;

private:
    std::filesystem::path fileURL_;
    std::map<std::string, gfx::Image> memoryCache_;
};
