#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/lottie/LottieImageProvider.h"

namespace rlottie {
class Animation;
}

namespace gfx {
class Canvas;
}

namespace foundation {
class Bundle;
}

namespace ui {

// A vector animation (a Lottie JSON document) parsed once and rendered frame by frame with
// rlottie.
//
// Animations of the app bundle are loaded by name through one shared cache, so every player of
// "clear" shares one parsed document; animations read from a file path go through the same cache
// under their path, and callers may store any composition there under a key of their own. The
// images an animation names are read from its resource folder: the folder of its JSON file unless
// another is given. An image provider (LottieImageProvider.h) replaces them with its own pictures
// in a copy made by withImages(). A picture that is missing is simply not drawn.
//
// Frames are rendered at any size into an image of the premultiplied ARGB format Cairo uses, scaled
// to fit inside that size with the animation's aspect ratio kept (centred). Rendering is serialised
// per composition, so compositions may be shared between threads; the cache is thread-safe too.
class LottieComposition : public std::enable_shared_from_this<LottieComposition> {
public:
    struct Passkey {
    private:
        Passkey() = default;
        friend class LottieComposition;
    };
    LottieComposition(Passkey,
                      std::unique_ptr<rlottie::Animation> animation,
                      std::string json,
                      std::filesystem::path resourceFolder);
    ~LottieComposition();
    LottieComposition(const LottieComposition&) = delete;
    LottieComposition& operator=(const LottieComposition&) = delete;

    // "<name>.json" of the bundle (the main bundle when none is given; a name that already ends in
    // ".json" is taken as it is), in its top folder or in "animations/", through the shared cache.
    // imagesFolder overrides where its pictures are read from. Null when the bundle has no such file or it is
    // not a Lottie document; a failure is not cached, so a later call tries again.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> named(
        std::string_view name,
        const foundation::Bundle* bundle = nullptr,
        const std::optional<std::filesystem::path>& imagesFolder = std::nullopt);
    // A document read from a file through the shared cache, under the file's path.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> filepath(const std::filesystem::path& path);
    // A document read from a file, not cached; its pictures come from the file's folder unless
    // imagesFolder says otherwise.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> fromFile(
        const std::filesystem::path& path,
        const std::optional<std::filesystem::path>& imagesFolder = std::nullopt);
    // A document given as text, not cached. Pictures named by relative paths are looked up under
    // resourceFolder; pictures embedded as data are always available.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> fromData(
        std::string json,
        const std::filesystem::path& resourceFolder = {});

    // The shared cache by key; storing null removes the key.
    [[nodiscard]] static std::shared_ptr<const LottieComposition> cached(const std::string& key);
    static void setCached(const std::string& key, std::shared_ptr<const LottieComposition> composition);
    // Forgets every cached composition (players keep the ones they hold). The cache belongs to the
    // environment, so a new one starts empty.
    static void clearCache();
    [[nodiscard]] static std::size_t cachedCount();

    // Frames of the timeline (its out point minus its in point), at least 1.
    [[nodiscard]] std::size_t frameCount() const { return frameCount_; }
    // Frames per second as the document states it.
    [[nodiscard]] double frameRate() const { return frameRate_; }
    // Seconds from the first frame to the end of the timeline.
    [[nodiscard]] double duration() const { return duration_; }
    // The document's own canvas size, in points.
    [[nodiscard]] gfx::Size size() const { return size_; }

    // The pictures the document names (image assets), in document order.
    [[nodiscard]] const std::vector<LottieImageAsset>& imageAssets() const { return imageAssets_; }
    // A copy of this animation drawing the provider's pictures in place of its own (see
    // LottieImageProvider.h), not cached. The copy is this composition itself when the document
    // names no pictures.
    [[nodiscard]] std::shared_ptr<const LottieComposition> withImages(LottieImageProvider& provider) const;

    // The frame shown at progress p of the timeline (0 the first frame, 1 the last), p clamped to
    // [0, 1].
    [[nodiscard]] std::size_t frameAtProgress(double progress) const;

    // Renders one frame into a transparent image of size × scale pixels (each side rounded up),
    // fitted with the aspect ratio kept (centred) or stretched to the whole size. Frames past the
    // last render as the last. None for an empty or oversized size.
    enum class Fit { aspect, stretch };
    [[nodiscard]] std::optional<gfx::Image> renderFrame(std::size_t frame,
                                                        gfx::Size size,
                                                        double scale = 1,
                                                        Fit fit = Fit::aspect) const;
    [[nodiscard]] std::optional<gfx::Image> render(double progress, gfx::Size size, double scale = 1) const;

private:
    std::unique_ptr<rlottie::Animation> animation_;
    // The document as read and where its pictures come from, for withImages().
    std::string json_;
    std::filesystem::path resourceFolder_;
    std::vector<LottieImageAsset> imageAssets_;
    mutable std::mutex renderMutex_;
    std::size_t frameCount_ = 1;
    double frameRate_ = 0;
    double duration_ = 0;
    gfx::Size size_;
};

}  // namespace ui
