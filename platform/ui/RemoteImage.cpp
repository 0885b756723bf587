/*
 * Keeps one entry per image view and uses it to decide whether an answer that arrives later may
 * still touch that view. setImageWithURL replaces the entry under a fresh generation and then asks
 * the sources in turn, while the callbacks carry just the view's address and that generation.
 * isCurrent checks the pair, and successful and failed answers alike meet in finish. The table has
 * no lock, so it must stay on the main thread.
 */
#include "platform/ui/RemoteImage.h"

#include <memory>
#include <unordered_map>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace ui {

namespace {

// What each image view is loading. Views are told apart by address and generation: a view that
// died and another born at the same address never mix, since the entry holds the view weakly.
struct Load {
    std::weak_ptr<View> view;
    std::uint64_t generation = 0;
    std::string url;
    RemoteImageDownloader::Token token;
    bool finished = false;
};

class Loads {
public:
    static Loads& shared() {
        return foundation::Environment::current().shared<Loads>(+[] { return std::make_unique<Loads>(); });
    }

    // The live entry of the view, dropping one left by a view that died.
    Load* find(const ImageView& view) {
        auto it = entries.find(&view);
        if (it == entries.end()) {
            return nullptr;
        }
        // A dead view locks to null, which differs from the address of the view passed in, so a
        // new view at a reused address does not inherit the old entry.
        if (it->second.view.lock().get() != &view) {
            entries.erase(it);
            return nullptr;
        }
        return &it->second;
    }
    // The pointer is only a lookup key here and is not dereferenced, so callbacks may pass the
    // address of a view that has died.
    [[nodiscard]] bool isCurrent(const ImageView* view, std::uint64_t generation) {
        auto it = entries.find(view);
        return it != entries.end() && it->second.generation == generation && !it->second.view.expired();
    }

    std::unordered_map<const ImageView*, Load> entries;
    std::uint64_t nextGeneration = 1;
};

void finish(const ImageView* key,
            std::uint64_t generation,
            const std::optional<gfx::Image>& image,
            const std::optional<ImageLoadError>& error,
            ImageCacheType type,
            const RemoteImageCompletion& completion) {
    Loads& loads = Loads::shared();
    if (!loads.isCurrent(key, generation)) {
        return;
    }
    Load& load = loads.entries.at(key);
    // The strong reference keeps the view alive through setImage and the completion.
    std::shared_ptr<View> view = load.view.lock();
    load.finished = true;
    // The request has been answered, so a later cancelImageLoad has nothing left to cancel. The
    // entry itself stays, which lets imageURL still report the address.
    load.token = {};
    // Copied because the completion may start or cancel a load on this view and so erase the
    // entry.
    const std::string url = load.url;
    if (image) {
        static_cast<ImageView&>(*view).setImage(image);
    }
    if (completion) {
        completion(image, error, type, url);
    }
}

}  // namespace

void setImageWithURL(ImageView& view,
                     const std::string& url,
                     std::optional<gfx::Image> placeholder,
                     RemoteImageOptions options,
                     RemoteImageCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    cancelImageLoad(view);
    Loads& loads = Loads::shared();
    const std::uint64_t generation = loads.nextGeneration++;
    Load& load = loads.entries[&view];
    load = Load{view.sharedView(), generation, url, {}, false};
    view.setImage(std::move(placeholder));
    const ImageView* key = &view;

    RemoteImageCache& cache = RemoteImageCache::shared();
    if (!options.refreshCached) {
        if (std::optional<gfx::Image> image = cache.imageFromMemory(url)) {
            finish(key, generation, image, std::nullopt, ImageCacheType::memory, completion);
            return;
        }
    }
    // Shared by the refresh path, which runs it at once, and the disk path, which runs it after a
    // miss; by then the view may have moved on, hence the check before any traffic.
    auto fetch = [key, generation, url, retries = options.retries, completion] {
        if (!Loads::shared().isCurrent(key, generation)) {
            return;
        }
        RemoteImageDownloader::Token token = RemoteImageDownloader::shared().download(
            url, retries, [key, generation, url, completion](const ImageDownload& d) {
                // Stored before finish checks the view, so an image whose view died during the
                // download still reaches the cache.
                if (d.image) {
                    RemoteImageCache::shared().store(url, *d.image, d.bytes);
                }
                finish(key, generation, d.image, d.error, ImageCacheType::none, completion);
            });
        // An invalid address is answered inside download, before it returns, and that completion
        // may already have started another load on the view. The second check keeps this token out
        // of the newer entry.
        if (Loads::shared().isCurrent(key, generation)) {
            Loads::shared().entries.at(key).token = token;
        }
    };
    if (options.refreshCached) {
        fetch();
        return;
    }
    cache.queryDisk(url, [key, generation, completion, fetch](std::optional<gfx::Image> image) {
        if (!Loads::shared().isCurrent(key, generation)) {
            return;
        }
        if (image) {
            finish(key, generation, image, std::nullopt, ImageCacheType::disk, completion);
            return;
        }
        fetch();
    });
}

void cancelImageLoad(ImageView& view) {
    Loads& loads = Loads::shared();
    Load* load = loads.find(view);
    if (!load) {
        return;
    }
    // Copied out first, since load points into the entry that the next line erases.
    RemoteImageDownloader::Token token = load->token;
    loads.entries.erase(&view);
    if (token.isValid()) {
        token.cancel();
    }
}

std::optional<std::string> imageURL(const ImageView& view) {
    Load* load = Loads::shared().find(view);
    return load ? std::optional<std::string>(load->url) : std::nullopt;
}

}  // namespace ui
