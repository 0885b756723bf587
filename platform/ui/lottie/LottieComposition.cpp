/*
 * Parses Lottie JSON into an rlottie animation and rasterises single frames of it into Cairo
 * surfaces. The file and bundle loaders lead to fromData(), which builds the object; named() and
 * filepath() put a cache lookup in front and keep the result afterwards. withImages() edits the
 * stored JSON and has rlottie parse it again, which is why the text is kept beside the animation.
 * Two kinds of lock are in play: one for the environment's cache map, and one in each composition
 * for drawing with its animation.
 */
#include "platform/ui/lottie/LottieComposition.h"

#include <cairo.h>
#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/lottie/LottieLogger.h"

namespace ui {

namespace {

// rlottie joins its resource path and an asset's relative path by plain concatenation.
std::string resourcePathText(const std::filesystem::path& folder) {
    // An empty folder must stay empty: a lone "/" would turn relative picture names into paths
    // from the root, and back() needs at least one character. "/a/img" becomes "/a/img/".
    if (folder.empty()) {
        return {};
    }
    std::string text = folder.string();
    if (text.back() != '/') {
        text += '/';
    }
    return text;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty string here, not nullopt; fromData() then turns it away.
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

// Keys share one flat namespace: a file path, a path plus images folder joined by a newline, or
// whatever text a caller gives setCached(). Storing under a file's path therefore changes what
// filepath() returns for it.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const LottieComposition>> entries;
};

Cache& cache() {
    // The unary plus turns the captureless lambda into a plain function pointer.
    return foundation::Environment::current().shared<Cache>(+[] { return std::make_unique<Cache>(); });
}

// Image assets are the entries of "assets" with a size and a file name; precompositions carry
// "layers" instead.
bool isImageAsset(const nlohmann::json& asset) {
    // The order of the tests matters: operator[] on a const object requires the key to exist, so
    // contains() comes first. The size is not tested; a missing one is read as 0.
    return asset.is_object() && !asset.contains("layers") && asset.contains("p") && asset["p"].is_string() &&
           asset.contains("id") && asset["id"].is_string();
}

double number(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    // A missing or non-numeric value counts as 0, which embeddedPicture() takes as "no size
    // given".
    return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

std::vector<LottieImageAsset> readImageAssets(const std::string& json) {
    std::vector<LottieImageAsset> assets;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the list just comes back empty.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object() || !document.contains("assets") || !document["assets"].is_array()) {
        return assets;
    }
    for (const nlohmann::json& asset : document["assets"]) {
        if (!isImageAsset(asset)) {
            continue;
        }
        LottieImageAsset entry;
        entry.id = asset["id"].get<std::string>();
        entry.name = asset["p"].get<std::string>();
        if (auto folder = asset.find("u"); folder != asset.end() && folder->is_string()) {
            entry.directory = folder->get<std::string>();
        }
        entry.size = gfx::Size{number(asset, "w"), number(asset, "h")};
        assets.push_back(std::move(entry));
    }
    return assets;
}

// The provider's picture fitted into the asset's box by its gravity, as a PNG data URL: rlottie
// draws an embedded picture at its own pixel size, so it is brought to the asset's size first.
std::optional<std::string> embeddedPicture(const gfx::Image& image,
                                           const LottieImageAsset& asset,
                                           gfx::ContentMode gravity) {
    gfx::Size box = asset.size;
    // If either side is below 1, both are replaced: an asset of 0 × 50 with a 200 × 100 picture
    // gets a 200 × 100 box.
    if (box.width < 1 || box.height < 1) {
        box = image.size();
    }
    std::optional<gfx::Image> fitted = gfx::Image::render(box, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(image, gfx::Rect({0, 0}, box), gravity);
    });
    if (!fitted) {
        return std::nullopt;
    }
    auto png = fitted->encodePNG();
    if (!png) {
        return std::nullopt;
    }
    return "data:image/png;base64," + foundation::base64Encode(*png);
}

}  // namespace

// The constructor is public so that make_shared can reach it, while the Passkey keeps other
// callers out. The animation must not be null, as the body uses it at once; fromData() and
// withImages() check it first.
LottieComposition::LottieComposition(Passkey,
                                     std::unique_ptr<rlottie::Animation> animation,
                                     std::string json,
                                     std::filesystem::path resourceFolder)
    : animation_(std::move(animation)), json_(std::move(json)), resourceFolder_(std::move(resourceFolder)) {
    // Reads the member, since the parameter has been moved from by now.
    imageAssets_ = readImageAssets(json_);
    // At least 1, so that frameCount_ - 1, used as the last frame's index, cannot wrap around.
    frameCount_ = std::max<std::size_t>(animation_->totalFrame(), 1);
    frameRate_ = animation_->frameRate();
    // rlottie reports one frame less than the timeline lasts (out point minus in point, minus
    // one); the animation runs for its whole timeline, as every Lottie player plays it.
    duration_ = frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0;
    std::size_t width = 0;
    std::size_t height = 0;
    animation_->size(width, height);
    size_ = gfx::Size{static_cast<double>(width), static_cast<double>(height)};
}

LottieComposition::~LottieComposition() = default;

std::shared_ptr<const LottieComposition> LottieComposition::fromData(
    std::string json,
    const std::filesystem::path& resourceFolder) {
    if (json.empty()) {
        return nullptr;
    }
    // Our own cache keeps parsed documents; rlottie's would keep a second copy under its key.
    std::unique_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(json, std::string{}, resourcePathText(resourceFolder), false);
    if (!animation) {
        return nullptr;
    }
    // The text is moved only now, after rlottie has parsed it; the new object reads its image list
    // from it.
    return std::make_shared<const LottieComposition>(Passkey{}, std::move(animation), std::move(json),
                                                     resourceFolder);
}

std::shared_ptr<const LottieComposition> LottieComposition::fromFile(
    const std::filesystem::path& path,
    const std::optional<std::filesystem::path>& imagesFolder) {
    std::optional<std::string> json = readFile(path);
    if (!json) {
        return nullptr;
    }
    // An imagesFolder that holds an empty path counts as given, so the file's own folder is not
    // used in that case.
    return fromData(std::move(*json), imagesFolder.value_or(path.parent_path()));
}

std::shared_ptr<const LottieComposition> LottieComposition::named(
    std::string_view name,
    const foundation::Bundle* bundle,
    const std::optional<std::filesystem::path>& imagesFolder) {
    // Holds the main bundle for the whole call, because bundle is only a raw pointer into it.
    std::shared_ptr<foundation::Bundle> mainBundle;
    if (bundle == nullptr) {
        mainBundle = foundation::Bundle::main();
        bundle = mainBundle.get();
    }
    // "clear.json" becomes "clear", while a bare ".json" is left alone because something must
    // remain before the suffix.
    if (name.size() > 5 && name.substr(name.size() - 5) == ".json") {
        name.remove_suffix(5);
    }
    // The top folder wins when both places have a file of this name.
    std::optional<std::filesystem::path> path = bundle->pathForResource(name, "json");
    if (!path) {
        path = bundle->pathForResource(name, "json", "animations");
    }
    if (!path) {
        return nullptr;
    }
    // The key is the resolved path, so "clear" and "clear.json" share one entry. An images folder
    // is added because the same document with other pictures is a different composition.
    std::string key = path->string();
    if (imagesFolder) {
        key += '\n';
        key += imagesFolder->string();
    }
    Cache& shared = cache();
    {
        std::lock_guard lock(shared.mutex);
        if (auto found = shared.entries.find(key); found != shared.entries.end()) {
            return found->second;
        }
    }
    // Parsed outside the lock: two threads asking at once may both parse, and the first one kept wins.
    std::shared_ptr<const LottieComposition> composition = fromFile(*path, imagesFolder);
    // No cache lock is held here, so a log handler may itself use the cache.
    if (!composition) {
        LottieLogger::shared().warn("Could not read the animation at " + path->string());
        return nullptr;
    }
    std::lock_guard lock(shared.mutex);
    // try_emplace() leaves an existing entry as it is and returns it, so a thread that lost the
    // race drops its own copy and shares the first.
    return shared.entries.try_emplace(key, std::move(composition)).first->second;
}

std::shared_ptr<const LottieComposition> LottieComposition::filepath(const std::filesystem::path& path) {
    const std::string key = path.string();
    // cached() takes and releases the lock itself; the mutex is not recursive, so it must not be
    // called with the lock held. The path is not normalised: "a/x.json" and "./a/x.json" are two
    // entries.
    if (auto found = cached(key)) {
        return found;
    }
    std::shared_ptr<const LottieComposition> composition = fromFile(path);
    if (!composition) {
        return nullptr;
    }
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    return shared.entries.try_emplace(key, std::move(composition)).first->second;
}

std::shared_ptr<const LottieComposition> LottieComposition::cached(const std::string& key) {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    auto found = shared.entries.find(key);
    return found != shared.entries.end() ? found->second : nullptr;
}

void LottieComposition::setCached(const std::string& key,
                                  std::shared_ptr<const LottieComposition> composition) {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    if (composition) {
        // Replaces an existing entry, unlike the try_emplace() of the loaders; holders of the old
        // composition keep it.
        shared.entries[key] = std::move(composition);
    } else {
        shared.entries.erase(key);
    }
}

std::shared_ptr<const LottieComposition> LottieComposition::withImages(LottieImageProvider& provider) const {
    // The provider is not asked at all here. shared_from_this() works because the factories create
    // the object with make_shared.
    if (imageAssets_.empty()) {
        return shared_from_this();
    }
    nlohmann::json document = nlohmann::json::parse(json_, nullptr, false);
    if (!document.is_object()) {
        return nullptr;
    }
    // "assets" is known to be an array: imageAssets_ was filled from this same text and is not
    // empty.
    for (nlohmann::json& asset : document["assets"]) {
        if (!isImageAsset(asset)) {
            continue;
        }
        const std::string id = asset["id"].get<std::string>();
        // Matched by id, so assets that repeat an id all get the first one's name and size.
        auto described = std::find_if(imageAssets_.begin(), imageAssets_.end(),
                                      [&](const LottieImageAsset& entry) { return entry.id == id; });
        if (described == imageAssets_.end()) {
            continue;
        }
        std::optional<std::string> picture;
        // The gravity is asked for only once there is a picture. One that cannot be scaled or
        // encoded leaves picture empty, just as if the provider had none.
        if (std::optional<gfx::Image> image = provider.imageForAsset(*described)) {
            picture = embeddedPicture(*image, *described, provider.contentsGravity(*described));
        }
        // An asset without a picture points at no file at all, so nothing is drawn for it.
        asset["u"] = "";
        asset["p"] = picture.value_or("");
        // 1 marks "p" as holding the picture's data itself instead of a file name.
        asset["e"] = picture ? 1 : 0;
    }
    // The edited text becomes the copy's own document, so withImages() can be called on the copy
    // too: the ids are unchanged. The copy gets no resource folder, since its pictures travel
    // inside the text.
    std::string json = document.dump();
    std::unique_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(json, std::string{}, std::string{}, false);
    if (!animation) {
        return nullptr;
    }
    return std::make_shared<const LottieComposition>(Passkey{}, std::move(animation), std::move(json),
                                                     std::filesystem::path{});
}

void LottieComposition::clearCache() {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    shared.entries.clear();
}

std::size_t LottieComposition::cachedCount() {
    Cache& shared = cache();
    std::lock_guard lock(shared.mutex);
    return shared.entries.size();
}

std::size_t LottieComposition::frameAtProgress(double progress) const {
    // Infinity counts as invalid and gives the first frame, not the last.
    if (!std::isfinite(progress) || progress <= 0) {
        return 0;
    }
    if (progress >= 1) {
        return frameCount_ - 1;
    }
    // Rounds to the nearest frame: with 11 frames, 0.26 gives 2.6 and so frame 3, and the last
    // frame shows from about 0.95 on.
    return std::min(static_cast<std::size_t>(std::lround(progress * static_cast<double>(frameCount_ - 1))),
                    frameCount_ - 1);
}

std::optional<gfx::Image> LottieComposition::render(double progress, gfx::Size size, double scale) const {
    return renderFrame(frameAtProgress(progress), size, scale);
}

std::optional<gfx::Image> LottieComposition::renderFrame(std::size_t frame,
                                                         gfx::Size size,
                                                         double scale,
                                                         Fit fit) const {
    // NaN must be caught here: its comparisons are false, so it would pass the range checks below
    // and reach the casts to int.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !std::isfinite(scale) || scale <= 0) {
        return std::nullopt;
    }
    // Limits are checked on doubles, before the casts, so a huge size cannot overflow int. A side
    // of 33.3 at scale 2 is 66.6 and becomes 67 pixels; zero and negative sides fall below 1 and
    // are refused.
    const double pixelWidth = std::ceil(size.width * scale);
    const double pixelHeight = std::ceil(size.height * scale);
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > gfx::Image::kMaxSide ||
        pixelHeight > gfx::Image::kMaxSide ||
        pixelWidth * pixelHeight > static_cast<double>(gfx::Image::kMaxPixels)) {
        return std::nullopt;
    }
    const int width = static_cast<int>(pixelWidth);
    const int height = static_cast<int>(pixelHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface instead of null, and that still has to be released.
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty() afterwards
    // so that it notices the new contents.
    cairo_surface_flush(surface);
    // rlottie writes premultiplied 0xAARRGGBB words, Cairo's ARGB32 layout, and clears the
    // surface before drawing; Cairo rows may be padded, hence the stride.
    rlottie::Surface target(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
                            static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                            static_cast<std::size_t>(cairo_image_surface_get_stride(surface)));
    {
        // Only the drawing is serialised: the surface belongs to this call, but the animation is
        // shared by the callers of this composition.
        std::lock_guard lock(renderMutex_);
        animation_->renderSync(std::min(frame, frameCount_ - 1), target, fit == Fit::aspect);
    }
    cairo_surface_mark_dirty(surface);
    // The surface is handed over to the image, so it is not destroyed here as it is on the error
    // path.
    return gfx::Image::adoptCairoSurface(surface, scale);
}

}  // namespace ui
