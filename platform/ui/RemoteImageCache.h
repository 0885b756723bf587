#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/WeakFactory.h"
#include "platform/graphics/Image.h"

namespace ui {

// Where an image came from.
enum class ImageCacheType { none, disk, memory };

// The cache of downloaded images, by address: decoded images in memory, the downloaded bytes on
// disk in Library/Caches/ImageCache (one file per address, named by the SHA-256 of the address,
// written atomically).
//
// The memory part keeps the most recently used images up to a total cost (pixels × 4 bytes,
// 100 MB by default) and is used on the main thread only. The disk part reads and writes on a
// serial queue of its own and answers on the main thread; it keeps at most 200 MB, dropping the
// files written longest ago. A file that no longer decodes counts as absent and is removed.
// The single instance is created on first use.
class RemoteImageCache {
public:
    static constexpr std::size_t kDefaultMemoryLimit = 100u << 20;
    static constexpr std::uintmax_t kDefaultDiskLimit = 200u << 20;

    static RemoteImageCache& shared();

    [[nodiscard]] std::optional<gfx::Image> imageFromMemory(const std::string& key);
    // Looks on disk; a hit is kept in memory too. completion runs on the main thread.
    void queryDisk(const std::string& key, std::function<void(std::optional<gfx::Image>)> completion);
    // Keeps the image in memory and, with its bytes, on disk.
    void store(const std::string& key, const gfx::Image& image, std::optional<foundation::Bytes> bytes);
    void removeImage(const std::string& key);
    void clearMemory();
    // Removes every file; completion (optional) runs on the main thread.
    void clearDisk(std::function<void()> completion = {});
    // Runs completion on the main thread once every disk write asked for so far is done.
    void flushDisk(std::function<void()> completion);

    [[nodiscard]] static std::filesystem::path directory();
    [[nodiscard]] static std::filesystem::path pathForKey(const std::string& key);
    void setMemoryLimit(std::size_t bytes);
    [[nodiscard]] std::size_t memoryCost() const { return memoryCost_; }

private:
    RemoteImageCache();
    void trimMemory();
    void insertInMemory(const std::string& key, const gfx::Image& image);

    struct Entry {
        std::string key;
        gfx::Image image;
        std::size_t cost = 0;
    };
    std::list<Entry> recent_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t memoryCost_ = 0;
    std::size_t memoryLimit_ = kDefaultMemoryLimit;
    std::shared_ptr<foundation::DispatchQueue> io_;
    int writesSinceTrim_ = 0;
    foundation::WeakFactory<RemoteImageCache> weakFactory_{this};
};

}  // namespace ui
