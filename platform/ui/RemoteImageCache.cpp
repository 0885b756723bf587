/*
 * Holds decoded images in a least recently used list and their original bytes in files. The memory
 * side is a list, an index of iterators into it and a running cost, and these three must change
 * together. Disk work is queued on one serial queue, so a read, a removal or a flush sees the
 * effect of the writes asked for before it. The queued tasks capture paths and bytes by value, and
 * results return through onMain.
 */
#include "platform/ui/RemoteImageCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    // Each byte gives two digits, high half first: 0x3F becomes "3f". A SHA-256 digest has 32
    // bytes, so the name has 64 characters, whatever the address contains or however long it is.
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

std::size_t costOf(const gfx::Image& image) {
    // Widened before multiplying so that the product is not computed in a narrower type; 1000 x
    // 500 pixels cost 2,000,000 bytes.
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

// The tasks handed over here check for themselves whether their cache still exists.
void onMain(std::function<void()> task) {
    foundation::RunLoop::main().post(std::move(task)).detach();
}

// Removes the files written longest ago until the folder holds at most `limit` bytes.
void trimFolder(const std::filesystem::path& folder, std::uintmax_t limit) {
    std::error_code error;
    struct File {
        std::filesystem::path path;
        std::uintmax_t size;
        std::filesystem::file_time_type written;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    // With the error code overload a folder that does not exist yields no entries instead of
    // throwing, and the total stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        const std::uintmax_t size = entry.file_size(error);
        const auto written = entry.last_write_time(error);
        files.push_back({entry.path(), size, written});
        total += size;
    }
    if (total <= limit) {
        return;
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.written < b.written; });
    // With a limit of 200 and files of 90, 80 and 70 from oldest to newest, the total is 240;
    // removing the 90 leaves 150 and the loop stops. A file that could not be removed still
    // counts, so the next one is tried.
    for (const File& file : files) {
        if (total <= limit) {
            break;
        }
        if (std::filesystem::remove(file.path, error)) {
            total -= file.size;
        }
    }
}

}  // namespace

RemoteImageCache::RemoteImageCache()
    : io_(foundation::DispatchQueue::makeSerial("ui.remote-image-cache.io")) {}

RemoteImageCache& RemoteImageCache::shared() {
    return foundation::Environment::current().shared<RemoteImageCache>(
        +[] { return std::unique_ptr<RemoteImageCache>(new RemoteImageCache()); });
}

std::filesystem::path RemoteImageCache::directory() {
    return foundation::FileManager::cachesDirectory() / "ImageCache";
}

std::filesystem::path RemoteImageCache::pathForKey(const std::string& key) {
    return directory() / sha256Hex(key);
}

// ---- memory

void RemoteImageCache::insertInMemory(const std::string& key, const gfx::Image& image) {
    // An older image under the same key goes first, or its cost would be counted twice and its
    // list node would stay behind without an index entry.
    if (auto it = index_.find(key); it != index_.end()) {
        memoryCost_ -= it->second->cost;
        recent_.erase(it->second);
        index_.erase(it);
    }
    const std::size_t cost = costOf(image);
    // The front is the most recently used end. The entry repeats the key so that trimMemory can
    // get from a list node back to its index entry.
    recent_.push_front({key, image, cost});
    index_[key] = recent_.begin();
    memoryCost_ += cost;
    trimMemory();
}

void RemoteImageCache::trimMemory() {
    // The image just stored stays even when it alone is over the limit.
    while (memoryCost_ > memoryLimit_ && recent_.size() > 1) {
        // With a limit of 100 and costs of 60, 30 and 40 from newest to oldest, the 40 goes and 90
        // remains. The index entry is erased before pop_back because the key is read from the node
        // itself.
        const Entry& oldest = recent_.back();
        memoryCost_ -= oldest.cost;
        index_.erase(oldest.key);
        recent_.pop_back();
    }
}

std::optional<gfx::Image> RemoteImageCache::imageFromMemory(const std::string& key) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto it = index_.find(key);
    if (it == index_.end()) {
        return std::nullopt;
    }
    // splice relinks the node at the front without copying the image, and the iterator kept in the
    // index stays valid.
    recent_.splice(recent_.begin(), recent_, it->second);
    return it->second->image;
}

void RemoteImageCache::setMemoryLimit(std::size_t bytes) {
    // Lowering the limit evicts at once; even a limit of 0 leaves the most recently used image.
    memoryLimit_ = bytes;
    trimMemory();
}

void RemoteImageCache::clearMemory() {
    recent_.clear();
    index_.clear();
    memoryCost_ = 0;
}

// ---- disk

void RemoteImageCache::queryDisk(const std::string& key,
                                 std::function<void(std::optional<gfx::Image>)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::filesystem::path path = pathForKey(key);
    // Read on the I/O queue, handled on main and only while the cache exists.
    auto deliver =
        weakFactory_.bind([this, key, completion = std::move(completion)](std::optional<gfx::Image> image) {
            if (image) {
                // The insertion comes before the completion, so a caller that asks memory again
                // from there finds the image.
                insertInMemory(key, *image);
            }
            if (completion) {
                completion(image);
            }
        });
    io_->async([path, deliver = std::move(deliver)]() mutable {
        std::optional<gfx::Image> image;
        if (std::optional<foundation::Bytes> bytes = foundation::FileManager::readFile(path)) {
            image = gfx::Image::decode(*bytes);
            if (!image) {
                // Removing the file makes the next query a plain miss instead of another failed
                // decode.
                foundation::FileManager::removeItem(path);
            }
        }
        onMain([deliver = std::move(deliver), image = std::move(image)]() mutable {
            deliver(std::move(image));
        });
    });
}

void RemoteImageCache::store(const std::string& key,
                             const gfx::Image& image,
                             std::optional<foundation::Bytes> bytes) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    insertInMemory(key, image);
    // Without bytes just the memory copy is replaced, and a file already stored under this key is
    // left as it is.
    if (!bytes || bytes->empty()) {
        return;
    }
    const std::filesystem::path folder = directory();
    const std::filesystem::path path = pathForKey(key);
    // Trim now and then rather than after every file.
    const bool trim = writesSinceTrim_++ % 50 == 0;
    io_->async([folder, path, bytes = std::move(*bytes), trim] {
        // Repeated for each write because clearDisk removes the folder itself.
        foundation::FileManager::createDirectories(folder);
        (void)foundation::FileManager::writeAtomically(path, bytes);
        if (trim) {
            trimFolder(folder, kDefaultDiskLimit);
        }
    });
}

void RemoteImageCache::removeImage(const std::string& key) {
    if (auto it = index_.find(key); it != index_.end()) {
        memoryCost_ -= it->second->cost;
        recent_.erase(it->second);
        index_.erase(it);
    }
    const std::filesystem::path path = pathForKey(key);
    // Queued behind earlier writes, so a store of the same key still waiting on the queue cannot
    // bring the file back afterwards.
    io_->async([path] { foundation::FileManager::removeItem(path); });
}

void RemoteImageCache::clearDisk(std::function<void()> completion) {
    const std::filesystem::path folder = directory();
    // Only the files go; images in memory stay until clearMemory or eviction.
    io_->async([folder, completion = std::move(completion)]() mutable {
        foundation::FileManager::removeItem(folder);
        if (completion) {
            onMain(std::move(completion));
        }
    });
}

void RemoteImageCache::flushDisk(std::function<void()> completion) {
    // The task does no work of its own: on a serial queue, reaching it means that the tasks queued
    // earlier have run.
    io_->async([completion = std::move(completion)]() mutable { onMain(std::move(completion)); });
}

}  // namespace ui
