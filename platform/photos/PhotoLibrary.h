#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/Fetch.h"
#include "platform/system/Permissions.h"

namespace photos {

namespace detail {
class FolderWatcher;

// One file of the library as the index knows it. Immutable: a change makes a new record, so a
// change tells a changed asset by its record.
struct AssetRecord {
    std::string localIdentifier;
    std::filesystem::path root;          // the library folder
    std::filesystem::path relativePath;  // "a.jpg" or "Album/b.jpg"
    std::string album;                   // "" for a file directly in the library folder
    MediaType mediaType = MediaType::image;
    double creationDate = 0;
    bool favorite = false;
    bool cloud = false;
    // What the folder showed, so that a file rewritten in place counts as changed.
    std::uintmax_t fileSize = 0;
    double modificationDate = 0;
};

struct AlbumRecord {
    std::string localIdentifier;
    std::string folder;
};

// The whole library at one moment. Immutable and shared by the fetches and changes made from it.
struct LibraryState {
    std::vector<std::shared_ptr<const AssetRecord>> assets;  // by relative path
    std::vector<AlbumRecord> albums;                         // by folder name
    std::set<std::string> limitedSelection;
    std::string favoritesIdentifier;
    std::string libraryIdentifier;
};
}  // namespace detail

// An error of the photo library, with the platform's codes.
struct PhotosError {
    enum class Code {
        internalError = -1,
        invalidResource = 3302,
        accessUserDenied = 3311,
        changeNotSupported = 3300
    };
    Code code = Code::internalError;
    std::string localizedDescription;
};

// What one fetch result became through a library change.
template <typename T>
struct FetchResultChangeDetails {
    FetchResult<T> fetchResultBeforeChanges;
    FetchResult<T> fetchResultAfterChanges;
    bool hasIncrementalChanges = true;
    // Indexes of removed objects are in the result before, of inserted and changed ones after.
    std::vector<std::size_t> removedIndexes;
    std::vector<std::size_t> insertedIndexes;
    std::vector<std::size_t> changedIndexes;
    std::vector<T> removedObjects;
    std::vector<T> insertedObjects;
    std::vector<T> changedObjects;
    // True when objects in both results stand in another order.
    bool hasMoves = false;
};

// One change of the library, as its observers hear it.
class PhotoLibraryChange {
public:
    PhotoLibraryChange(std::shared_ptr<const detail::LibraryState> before,
                       std::shared_ptr<const detail::LibraryState> after,
                       detail::Access access)
        : before_(std::move(before)), after_(std::move(after)), access_(access) {}

    // What the fetch that made the result gives after the change; none when the change did not
    // touch it (nothing inserted, removed, changed or moved), or for a result made by hand.
    [[nodiscard]] std::optional<FetchResultChangeDetails<Asset>> changeDetails(
        const FetchResult<Asset>& fetchResult) const;
    [[nodiscard]] std::optional<FetchResultChangeDetails<AssetCollection>> changeDetails(
        const FetchResult<AssetCollection>& fetchResult) const;

private:
    std::shared_ptr<const detail::LibraryState> before_;
    std::shared_ptr<const detail::LibraryState> after_;
    detail::Access access_;
};

// Told about every change of the library, whether made through performChanges or by someone
// adding, changing or removing files in the folder. Held weakly.
class PhotoLibraryChangeObserver {
public:
    virtual ~PhotoLibraryChangeObserver() = default;
    virtual void photoLibraryDidChange(const PhotoLibraryChange& change) = 0;
};

class PhotoLibrary;

// Keeps one change observer registered; destroying it (or reset()) unregisters. Move-only.
class [[nodiscard]] ChangeObserverRegistration {
public:
    ChangeObserverRegistration() = default;
    ~ChangeObserverRegistration() { reset(); }
    ChangeObserverRegistration(ChangeObserverRegistration&& other) noexcept;
    ChangeObserverRegistration& operator=(ChangeObserverRegistration&& other) noexcept;
    ChangeObserverRegistration(const ChangeObserverRegistration&) = delete;
    ChangeObserverRegistration& operator=(const ChangeObserverRegistration&) = delete;
    void reset();
    [[nodiscard]] bool isRegistered() const { return id_ != 0 && !library_.expired(); }

private:
    friend class PhotoLibrary;
    ChangeObserverRegistration(std::weak_ptr<PhotoLibrary> library, std::uint64_t id)
        : library_(std::move(library)), id_(id) {}
    std::weak_ptr<PhotoLibrary> library_;
    std::uint64_t id_ = 0;
};

// The placeholder of an asset that a change request creates: its identifier is known at once.
struct ObjectPlaceholder {
    std::string localIdentifier;
};

// A request to create, change or delete assets, made inside the block of
// PhotoLibrary::performChanges (outside one the factories give null). Main thread or the thread
// that runs the block.
class AssetChangeRequest {
public:
    // A new picture from an image (saved as a PNG file in the library folder).
    static std::shared_ptr<AssetChangeRequest> creationRequestForAssetFromImage(const gfx::Image& image);
    // A new picture from a file, copied into the library folder with its own format.
    static std::shared_ptr<AssetChangeRequest> creationRequestForAssetFromImageAtFileURL(
        const std::filesystem::path& file);
    static std::shared_ptr<AssetChangeRequest> changeRequestForAsset(const Asset& asset);
    // Removes the assets' files.
    static void deleteAssets(const std::vector<Asset>& assets);

    // The created asset's placeholder; none for a change of an existing asset.
    [[nodiscard]] const std::optional<ObjectPlaceholder>& placeholderForCreatedAsset() const {
        return placeholder_;
    }
    void setCreationDate(double secondsSince1970) { creationDate_ = secondsSince1970; }
    void setFavorite(bool favorite) { favorite_ = favorite; }
    // Not in the platform's request: marks the original as kept in the cloud library.
    void setInCloud(bool inCloud) { cloud_ = inCloud; }

private:
    friend class PhotoLibrary;
    AssetChangeRequest() = default;

    std::optional<ObjectPlaceholder> placeholder_;
    std::optional<gfx::Image> image_;
    std::optional<std::filesystem::path> sourceFile_;
    std::optional<std::string> target_;  // the changed asset's identifier
    std::optional<double> creationDate_;
    std::optional<bool> favorite_;
    std::optional<bool> cloud_;
};

// The photo library: the home folder's Photos/, where every picture or video file is an asset and
// every subfolder a user album (folders inside albums are not read). Photos/index.json keeps, per
// file, the stable local identifier, the creation date (the EXIF date, else when the library first
// saw the file), the favourite and cloud flags, and the limited-access selection; it is written
// atomically after every change.
//
// What fetches show follows the photo permission (sys::Permissions): everything when authorized,
// only the selection when limited, nothing otherwise. Changes come through performChanges or from
// the folder itself: once an observer is registered, the folder is watched (inotify) and files a
// person adds, rewrites or removes become changes too. Observers hear every change on the main
// queue, on a later turn.
//
// One shared instance per environment, created on first use; it reads the folder then. Main
// thread only, except where a member says otherwise.
class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    using ChangeCompletion = std::function<void(bool success, const std::optional<PhotosError>& error)>;

    static std::shared_ptr<PhotoLibrary> shared();
    ~PhotoLibrary();

    // The photo permission, as sys::Permissions keeps it.
    [[nodiscard]] static sys::AuthorizationStatus authorizationStatus();
    static void requestAuthorization(std::function<void(sys::AuthorizationStatus)> handler);

    [[nodiscard]] static std::filesystem::path libraryDirectory();

    [[nodiscard]] ChangeObserverRegistration registerChangeObserver(
        std::weak_ptr<PhotoLibraryChangeObserver> observer);

    // Runs the block at once (on the calling thread, any thread) to collect its change requests,
    // then applies them on the main queue's next turn: the completion follows there, and the
    // observers hear the change on the turn after. Without permission (denied, restricted, not
    // determined) nothing is applied and the completion reports accessUserDenied. Assets created
    // under limited access join the selection.
    void performChanges(std::function<void()> changes, ChangeCompletion completion);

    // Reads the folder now and reports what changed; the watcher calls it after the folder changed.
    void synchronizeWithFolder();

    // The limited-access selection (the person's choice of photos), by local identifier.
    [[nodiscard]] std::set<std::string> limitedSelection() const;
    void setLimitedSelection(std::set<std::string> identifiers);

    // How long the simulated download of a cloud original takes, and in how many steps its
    // progress is reported. Any thread.
    [[nodiscard]] double cloudDownloadDuration() const { return cloudDownloadDuration_.load(); }
    void setCloudDownloadDuration(double seconds) { cloudDownloadDuration_.store(seconds); }
    [[nodiscard]] int cloudDownloadSteps() const { return cloudDownloadSteps_.load(); }
    void setCloudDownloadSteps(int steps) { cloudDownloadSteps_.store(steps < 1 ? 1 : steps); }
    // Whether the cloud original of an asset came down in this run. Any thread.
    [[nodiscard]] bool isDownloaded(const std::string& localIdentifier) const;
    void markDownloaded(const std::string& localIdentifier);

    // The current state, for the fetches. Any thread.
    [[nodiscard]] std::shared_ptr<const detail::LibraryState> state() const;
    // What fetches may see now. Main thread only.
    [[nodiscard]] static detail::Access currentAccess();

private:
    struct Observer {
        std::uint64_t id;
        std::weak_ptr<PhotoLibraryChangeObserver> observer;
    };
    struct Transaction;
    friend class AssetChangeRequest;
    friend class ChangeObserverRegistration;

    PhotoLibrary();
    void unregister(std::uint64_t id);
    void load();
    std::optional<PhotosError> apply(const Transaction& transaction);
    // Swaps in the new state, writes the index and tells the observers.
    void publish(std::shared_ptr<const detail::LibraryState> next);
    void writeIndex(const detail::LibraryState& state) const;
    void startWatching();
    static Transaction*& currentTransaction();

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::shared_ptr<const detail::LibraryState> state_;
    std::set<std::string> downloaded_;
    std::vector<Observer> observers_;
    std::uint64_t nextObserverId_ = 1;
    std::unique_ptr<detail::FolderWatcher> watcher_;
    foundation::TaskScope tasks_;
    std::atomic<double> cloudDownloadDuration_{2.0};
    std::atomic<int> cloudDownloadSteps_{4};
};

}  // namespace photos
