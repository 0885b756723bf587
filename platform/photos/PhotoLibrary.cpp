/*
 * Keeps a folder of pictures and videos as a library: each state is an immutable snapshot, and a
 * change builds the next one and swaps it in. Snapshots come from a scan of the folder that takes
 * over what the last state knew, or from applying the requests gathered during performChanges.
 * Both ways end in publish, which swaps the state under the mutex, writes the index and posts the
 * news to the observers. Unchanged files must keep their very record object from one state to the
 * next, because comparing states and finding changed assets both go by the record, not by its
 * fields. New states are made on the main thread; the mutex lets other threads read the current
 * one.
 */
#include "platform/photos/PhotoLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/internal/Exif.h"
#include "platform/photos/internal/FolderWatcher.h"

namespace photos {

using detail::Access;
using detail::AlbumRecord;
using detail::AssetRecord;
using detail::LibraryState;
namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "index.json";

// Gives an upper-case UUID followed by a fixed tail. Each call gives another one, so an identifier
// lasts only because the index stores it and scan carries it over.
std::string newIdentifier() {
    std::string id = foundation::makeUUIDString();
    // The lambda takes unsigned char because std::toupper is undefined for negative char values.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    return id + "/L0/001";
}

// Goes by the extension alone, in any case: "A.JPG" is an image, "b.MOV" a video. None for all
// else, which also keeps index.json, lying in the same folder, from becoming an asset.
std::optional<MediaType> mediaTypeOf(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") {
        return MediaType::image;
    }
    if (ext == ".mp4" || ext == ".mov" || ext == ".m4v") {
        return MediaType::video;
    }
    return std::nullopt;
}

// Looks at the last path part only, so "Album/.b.jpg" is hidden but ".x/b.jpg" is not; scan
// therefore tests a folder itself before it goes in.
bool hidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.empty() || name.front() == '.';
}

// The two values that decide whether a file is still the one a record describes.
struct FileFacts {
    std::uintmax_t size = 0;
    double modified = 0;
};

FileFacts factsOf(const fs::path& path) {
    std::error_code error;
    FileFacts facts;
    facts.size = fs::file_size(path, error);
    // On failure file_size returns the largest possible value, so it is put back to 0. A file
    // whose facts cannot be read then gives the same 0 each time and does not look changed on
    // every scan.
    if (error) {
        facts.size = 0;
    }
    facts.modified = foundation::FileManager::modificationDate(path).value_or(0);
    return facts;
}

// Asked only for a file the library has not seen at this path. The result goes into the index, so
// the fallback to the current time is taken once and does not move with later scans.
double firstDate(const fs::path& path, MediaType type) {
    if (type == MediaType::image) {
        if (const auto bytes = foundation::FileManager::readFile(path)) {
            if (const auto date = detail::exifCreationDate(*bytes)) {
                return *date;
            }
        }
    }
    return foundation::nowSeconds();
}

// Assets are keyed by relative path and albums by folder name. The root, the album and the media
// type are not written, since fromJson derives them from the path. The JSON object sorts its keys,
// so equal states give equal text, which load relies on when it compares.
nlohmann::json toJson(const LibraryState& state) {
    nlohmann::json assets = nlohmann::json::object();
    for (const auto& record : state.assets) {
        assets[record->relativePath.generic_string()] = {
            {"localIdentifier", record->localIdentifier},
            {"creationDate", record->creationDate},
            {"favorite", record->favorite},
            {"cloud", record->cloud},
            {"size", record->fileSize},
            {"modified", record->modificationDate},
        };
    }
    nlohmann::json albums = nlohmann::json::object();
    for (const auto& album : state.albums) {
        albums[album.folder] = {{"localIdentifier", album.localIdentifier}};
    }
    return {
        {"version", 1},
        {"favoritesIdentifier", state.favoritesIdentifier},
        {"libraryIdentifier", state.libraryIdentifier},
        {"assets", assets},
        {"albums", albums},
        {"limitedSelection", state.limitedSelection},
    };
}

// The state the index describes; what it cannot read stays out (the folder scan puts the files
// back as new).
LibraryState fromJson(const nlohmann::json& json, const fs::path& root) {
    // The result only serves as the `previous` of a scan, so its order does not matter and it may
    // name files that are gone. Missing library identifiers stay empty here, and scan then makes
    // new ones.
    LibraryState state;
    state.favoritesIdentifier = json.value("favoritesIdentifier", std::string());
    state.libraryIdentifier = json.value("libraryIdentifier", std::string());
    if (const auto it = json.find("assets"); it != json.end() && it->is_object()) {
        for (const auto& [path, entry] : it->items()) {
            const auto id = entry.find("localIdentifier");
            const auto type = mediaTypeOf(path);
            // On a value that is not an object, find gives end(), so looking up the identifier
            // before testing the entry's type does no harm. An entry whose extension is no known
            // media type is dropped too.
            if (!entry.is_object() || id == entry.end() || !id->is_string() || !type) {
                continue;
            }
            auto record = std::make_shared<AssetRecord>();
            record->localIdentifier = id->get<std::string>();
            record->root = root;
            record->relativePath = fs::path(path);
            // The first path part is the album: "Album/b.jpg" gives "Album", "a.jpg" gives "".
            record->album =
                record->relativePath.has_parent_path() ? record->relativePath.begin()->string() : "";
            record->mediaType = *type;
            record->creationDate = entry.value("creationDate", 0.0);
            record->favorite = entry.value("favorite", false);
            record->cloud = entry.value("cloud", false);
            record->fileSize = entry.value("size", std::uintmax_t{0});
            record->modificationDate = entry.value("modified", 0.0);
            state.assets.push_back(std::move(record));
        }
    }
    if (const auto it = json.find("albums"); it != json.end() && it->is_object()) {
        for (const auto& [folder, entry] : it->items()) {
            if (entry.is_object() && entry.contains("localIdentifier") &&
                entry["localIdentifier"].is_string()) {
                state.albums.push_back({entry["localIdentifier"].get<std::string>(), folder});
            }
        }
    }
    if (const auto it = json.find("limitedSelection"); it != json.end() && it->is_array()) {
        for (const auto& id : *it) {
            if (id.is_string()) {
                state.limitedSelection.insert(id.get<std::string>());
            }
        }
    }
    return state;
}

// The folder as it is now, keeping what `previous` knew of each file that is still the same.
std::shared_ptr<const LibraryState> scan(const fs::path& root, const LibraryState& previous) {
    // Files are recognised by relative path. A renamed or moved file is therefore a removal plus a
    // new asset with a new identifier, and its favourite flag and stored date do not follow it.
    std::map<fs::path, std::shared_ptr<const AssetRecord>> known;
    for (const auto& record : previous.assets) {
        known[record->relativePath] = record;
    }
    // Albums are recognised by folder name in the same way, so renaming a folder gives a new album
    // identifier.
    std::map<std::string, std::string> albumIds;
    for (const auto& album : previous.albums) {
        albumIds[album.folder] = album.localIdentifier;
    }

    auto next = std::make_shared<LibraryState>();
    // Made once, then handed on from state to state. After the first scan they are not empty,
    // which is why sameState need not compare them.
    next->favoritesIdentifier =
        previous.favoritesIdentifier.empty() ? newIdentifier() : previous.favoritesIdentifier;
    next->libraryIdentifier =
        previous.libraryIdentifier.empty() ? newIdentifier() : previous.libraryIdentifier;

    // Takes a path relative to the root and adds one record: the old one, an updated copy, or a
    // new one. Files that are hidden or of no known type are passed over.
    auto addFile = [&](const fs::path& relative) {
        const auto type = mediaTypeOf(relative);
        if (!type || hidden(relative)) {
            return;
        }
        const fs::path absolute = root / relative;
        const FileFacts facts = factsOf(absolute);
        if (const auto it = known.find(relative); it != known.end()) {
            const auto& old = it->second;
            // Both values must match. With size 500 and time 10 on record, a file now at 500 and
            // 10 keeps its record; at 500 and 12 it counts as rewritten, although the size is the
            // same.
            if (old->fileSize == facts.size && old->modificationDate == facts.modified) {
                // Pushes the same object, not an equal copy. A copy would make sameState see a
                // change on every scan, and observers would be told of nothing.
                next->assets.push_back(old);
                return;
            }
            // A rewritten file stays the same asset: the copy keeps the identifier, creation date
            // and flags, and only the facts are new. The old record is left as it is because
            // earlier states and fetch results may still share it.
            auto changed = std::make_shared<AssetRecord>(*old);
            changed->fileSize = facts.size;
            changed->modificationDate = facts.modified;
            next->assets.push_back(std::move(changed));
            return;
        }
        auto record = std::make_shared<AssetRecord>();
        record->localIdentifier = newIdentifier();
        record->root = root;
        record->relativePath = relative;
        record->album = relative.has_parent_path() ? relative.begin()->string() : "";
        record->mediaType = *type;
        record->creationDate = firstDate(absolute, *type);
        record->fileSize = facts.size;
        record->modificationDate = facts.modified;
        next->assets.push_back(std::move(record));
    };

    // A folder that cannot be listed is treated as empty.
    const auto entries = foundation::FileManager::contentsOfDirectory(root).value_or(std::vector<fs::path>{});
    for (const auto& entry : entries) {
        if (hidden(entry)) {
            continue;
        }
        if (foundation::FileManager::isDirectory(entry)) {
            const std::string folder = entry.filename().string();
            const auto it = albumIds.find(folder);
            next->albums.push_back({it != albumIds.end() ? it->second : newIdentifier(), folder});
            for (const auto& file :
                 foundation::FileManager::contentsOfDirectory(entry).value_or(std::vector<fs::path>{})) {
                if (!foundation::FileManager::isDirectory(file)) {
                    addFile(fs::path(folder) / file.filename());
                }
            }
        } else {
            addFile(entry.filename());
        }
    }
    // The order is part of the comparison in sameState, and apply sorts by the same rule. The two
    // must stay alike, or a scan after an apply would report a change that did not happen.
    std::sort(next->assets.begin(), next->assets.end(),
              [](const auto& a, const auto& b) { return a->relativePath < b->relativePath; });
    // Identifiers in the limited selection whose files are gone are dropped, so the selection does
    // not collect dead entries.
    std::set<std::string> present;
    for (const auto& record : next->assets) {
        present.insert(record->localIdentifier);
    }
    for (const auto& id : previous.limitedSelection) {
        if (present.count(id) != 0) {
            next->limitedSelection.insert(id);
        }
    }
    return next;
}

// Assets compare as pointers, in order, so this is cheap but holds only while unchanged records
// are shared between states. Equal fields in another record count as a difference.
bool sameState(const LibraryState& a, const LibraryState& b) {
    if (a.assets != b.assets || a.limitedSelection != b.limitedSelection ||
        a.albums.size() != b.albums.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.albums.size(); ++i) {
        if (a.albums[i].folder != b.albums[i].folder ||
            a.albums[i].localIdentifier != b.albums[i].localIdentifier) {
            return false;
        }
    }
    return true;
}

// A replaced record means a changed asset, even when the new record holds the same values.
bool sameContent(const Asset& a, const Asset& b) {
    return a.record() == b.record();
}
// Only the title counts, so photos added to or removed from an album do not mark the album itself
// as changed.
bool sameContent(const AssetCollection& a, const AssetCollection& b) {
    return a.localizedTitle() == b.localizedTitle();
}

// Runs the fetch's own query again on the new state and compares the two results by local
// identifier. A result without a query cannot be brought up to date and gives none.
template <typename T>
std::optional<FetchResultChangeDetails<T>> detailsOf(const FetchResult<T>& before,
                                                     const LibraryState& after,
                                                     Access access) {
    if (!before.query()) {
        return std::nullopt;
    }
    // The query goes along into the new result, so that the caller can keep it and ask for details
    // again at the next change.
    FetchResult<T> next((*before.query())(after, access), before.query());
    std::map<std::string, std::size_t> beforeIndex;
    std::map<std::string, std::size_t> afterIndex;
    for (std::size_t i = 0; i < before.count(); ++i) {
        beforeIndex[before.objectAtIndex(i).localIdentifier()] = i;
    }
    for (std::size_t i = 0; i < next.count(); ++i) {
        afterIndex[next.objectAtIndex(i).localIdentifier()] = i;
    }
    FetchResultChangeDetails<T> details{before, next};
    // Identifiers found in both results, each list in its own order. Leaving out removed and
    // inserted objects means that a mere shift of position is not taken for a move.
    std::vector<std::string> commonBefore;
    std::vector<std::string> commonAfter;
    for (std::size_t i = 0; i < before.count(); ++i) {
        const auto& object = before.objectAtIndex(i);
        if (afterIndex.count(object.localIdentifier()) == 0) {
            details.removedIndexes.push_back(i);
            details.removedObjects.push_back(object);
        } else {
            commonBefore.push_back(object.localIdentifier());
        }
    }
    for (std::size_t i = 0; i < next.count(); ++i) {
        const auto& object = next.objectAtIndex(i);
        const auto it = beforeIndex.find(object.localIdentifier());
        if (it == beforeIndex.end()) {
            details.insertedIndexes.push_back(i);
            details.insertedObjects.push_back(object);
            continue;
        }
        commonAfter.push_back(object.localIdentifier());
        // Compares the old object at its old index with the new one; the index reported is the one
        // in the new result.
        if (!sameContent(before.objectAtIndex(it->second), object)) {
            details.changedIndexes.push_back(i);
            details.changedObjects.push_back(object);
        }
    }
    // Example: before A, B, C and after C, A, D. Removed is index 1 (B), inserted is index 2 (D),
    // and the common lists are A, C and C, A, so there are moves. With after A, C, D both lists
    // are A, C and there are none.
    details.hasMoves = commonBefore != commonAfter;
    if (details.removedIndexes.empty() && details.insertedIndexes.empty() && details.changedIndexes.empty() &&
        !details.hasMoves) {
        return std::nullopt;
    }
    return details;
}

}  // namespace

// ---- changes

std::optional<FetchResultChangeDetails<Asset>> PhotoLibraryChange::changeDetails(
    const FetchResult<Asset>& fetchResult) const {
    // Uses the access taken when the change was published, so every observer of one change sees it
    // under the same permission.
    return detailsOf(fetchResult, *after_, access_);
}

std::optional<FetchResultChangeDetails<AssetCollection>> PhotoLibraryChange::changeDetails(
    const FetchResult<AssetCollection>& fetchResult) const {
    return detailsOf(fetchResult, *after_, access_);
}

// Zeroing the source's id makes its destructor do nothing; otherwise it would end the registration
// just handed over. Zero can mean "none" because the library counts ids from 1.
ChangeObserverRegistration::ChangeObserverRegistration(ChangeObserverRegistration&& other) noexcept
    : library_(std::move(other.library_)), id_(std::exchange(other.id_, 0)) {}

ChangeObserverRegistration& ChangeObserverRegistration::operator=(
    ChangeObserverRegistration&& other) noexcept {
    if (this != &other) {
        // Ends the registration held so far before taking the new one; without this the old
        // observer would stay in the library's list with nothing left to remove it.
        reset();
        library_ = std::move(other.library_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// Can be called repeatedly, and after the library has gone: the weak pointer then locks to null
// and only the fields are cleared.
void ChangeObserverRegistration::reset() {
    if (id_ != 0) {
        if (auto library = library_.lock()) {
            library->unregister(id_);
        }
    }
    id_ = 0;
    library_.reset();
}

// ---- change requests

struct PhotoLibrary::Transaction {
    // Shared with the code in the block, so what it sets on a request after creating it is still
    // seen when apply reads the request.
    std::vector<std::shared_ptr<AssetChangeRequest>> requests;
    // A set, so an asset named for deletion twice counts once.
    std::set<std::string> deletions;
};

// Returns a reference to the pointer so that performChanges can set and clear it. Being per
// thread, blocks running on different threads at once do not see each other's requests.
PhotoLibrary::Transaction*& PhotoLibrary::currentTransaction() {
    // The block of performChanges runs on the calling thread; its requests find it here.
    thread_local Transaction* current = nullptr;
    return current;
}

std::shared_ptr<AssetChangeRequest> AssetChangeRequest::creationRequestForAssetFromImage(
    const gfx::Image& image) {
    auto* transaction = PhotoLibrary::currentTransaction();
    if (!transaction) {
        return nullptr;
    }
    std::shared_ptr<AssetChangeRequest> request(new AssetChangeRequest());
    // The identifier is made now so that the block can note it; apply gives the same one to the
    // new record. Encoding and writing wait until then.
    request->placeholder_ = ObjectPlaceholder{newIdentifier()};
    request->image_ = image;
    transaction->requests.push_back(request);
    return request;
}

std::shared_ptr<AssetChangeRequest> AssetChangeRequest::creationRequestForAssetFromImageAtFileURL(
    const std::filesystem::path& file) {
    auto* transaction = PhotoLibrary::currentTransaction();
    if (!transaction) {
        return nullptr;
    }
    std::shared_ptr<AssetChangeRequest> request(new AssetChangeRequest());
    request->placeholder_ = ObjectPlaceholder{newIdentifier()};
    // Only the path is kept. The file is read in apply, on a later turn of the main queue, so it
    // must still be there after the block has returned.
    request->sourceFile_ = file;
    transaction->requests.push_back(request);
    return request;
}

std::shared_ptr<AssetChangeRequest> AssetChangeRequest::changeRequestForAsset(const Asset& asset) {
    auto* transaction = PhotoLibrary::currentTransaction();
    if (!transaction) {
        return nullptr;
    }
    std::shared_ptr<AssetChangeRequest> request(new AssetChangeRequest());
    // Holds the identifier, not the record, as the record may be replaced before apply runs. If no
    // asset has this identifier by then, the request changes nothing and reports no error.
    request->target_ = asset.localIdentifier();
    transaction->requests.push_back(request);
    return request;
}

// Only notes the identifiers; outside a performChanges block it does nothing. The files go in
// apply, after the other requests of the block.
void AssetChangeRequest::deleteAssets(const std::vector<Asset>& assets) {
    if (auto* transaction = PhotoLibrary::currentTransaction()) {
        for (const auto& asset : assets) {
            transaction->deletions.insert(asset.localIdentifier());
        }
    }
}

// ---- the library

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    // The constructor is private, so std::make_shared cannot reach it and the object is made with
    // new. The plus sign turns the lambda into a plain function pointer.
    return foundation::Environment::current().sharedPointer<PhotoLibrary>(
        +[] { return std::shared_ptr<PhotoLibrary>(new PhotoLibrary()); });
}

// The first scan runs here, but watching cannot start yet: weak_from_this() is empty until a
// shared_ptr owns the object. That is left to the first registration.
PhotoLibrary::PhotoLibrary() : root_(libraryDirectory()) {
    load();
}

PhotoLibrary::~PhotoLibrary() {
    // Joins the watcher's thread before anything it could post to goes.
    watcher_.reset();
}

sys::AuthorizationStatus PhotoLibrary::authorizationStatus() {
    return sys::Permissions::shared().status(sys::PermissionKind::photoLibrary);
}

void PhotoLibrary::requestAuthorization(std::function<void(sys::AuthorizationStatus)> handler) {
    sys::Permissions::shared().request(sys::PermissionKind::photoLibrary, std::move(handler));
}

detail::Access PhotoLibrary::currentAccess() {
    switch (authorizationStatus()) {
        case sys::AuthorizationStatus::authorized:
            return Access::full;
        case sys::AuthorizationStatus::limited:
            return Access::limited;
        default:
            return Access::none;
    }
}

// Asking for the path also creates the folder.
fs::path PhotoLibrary::libraryDirectory() {
    const fs::path path = foundation::FileManager::homeDirectory() / "Photos";
    foundation::FileManager::createDirectories(path);
    return path;
}

// The lock covers only the copy of the pointer. The caller then holds a snapshot that does not
// change, and can read it without a lock while newer states are published.
std::shared_ptr<const LibraryState> PhotoLibrary::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Reads the index, brings it up to date with the folder and stores the result without going
// through publish, as no observer can be registered during construction.
void PhotoLibrary::load() {
    LibraryState known;
    const fs::path indexPath = root_ / kIndexName;
    std::optional<std::string> text = foundation::FileManager::readTextFile(indexPath);
    if (text) {
        // With exceptions turned off, broken text gives a discarded value, which is not an object
        // and so takes the else branch.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            known = fromJson(json, root_);
        } else {
            // Kept for whoever wants to see what broke it; the folder is read anew.
            foundation::FileManager::moveAside(indexPath);
            // Makes the test below write a fresh index.
            text.reset();
        }
    }
    auto next = scan(root_, known);
    {
        std::lock_guard lock(mutex_);
        state_ = next;
    }
    // Compares the text that would be written with the text that was read, so a start with nothing
    // new leaves the file untouched.
    if (!text || toJson(*next).dump(2) != *text) {
        writeIndex(*next);
    }
}

// A failed write is only logged. The state in memory stays in force, and the next published change
// writes the whole index again.
void PhotoLibrary::writeIndex(const LibraryState& state) const {
    if (!foundation::FileManager::writeAtomically(root_ / kIndexName, toJson(state).dump(2))) {
        std::fprintf(stderr, "photos: cannot write %s\n", (root_ / kIndexName).c_str());
    }
}

void PhotoLibrary::synchronizeWithFolder() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto next = scan(root_, *state());
    // The watcher also wakes for files that apply wrote itself. Their records already hold the
    // size and time on disk, so the scan gives an equal state and the change is not told twice.
    if (!sameState(*state(), *next)) {
        publish(std::move(next));
    }
}

// The state is swapped before the observers' task is posted, so a fetch made while they hear the
// change already shows it. The index is written outside the lock, so that readers on other threads
// do not wait for the disk.
void PhotoLibrary::publish(std::shared_ptr<const LibraryState> next) {
    std::shared_ptr<const LibraryState> before;
    {
        std::lock_guard lock(mutex_);
        before = std::exchange(state_, next);
    }
    writeIndex(*next);
    // Read now, not when the task runs: the change keeps the permission of the moment it was made.
    const Access access = currentAccess();
    tasks_.post([this, before, next, access] {
        const PhotoLibraryChange change(before, next, access);
        // Observers may register or unregister others while they hear the change.
        const auto observers = observers_;
        for (const auto& entry : observers) {
            // Goes through a copy but checks the live list before each call. An observer removed
            // by an earlier one is skipped, and one added meanwhile first hears the next change.
            const bool still = std::any_of(observers_.begin(), observers_.end(),
                                           [&](const Observer& o) { return o.id == entry.id; });
            if (auto observer = entry.observer.lock(); observer && still) {
                observer->photoLibraryDidChange(change);
            }
        }
    });
}

// The caller must keep the returned registration, since dropping it unregisters the observer at
// once.
ChangeObserverRegistration PhotoLibrary::registerChangeObserver(
    std::weak_ptr<PhotoLibraryChangeObserver> observer) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::uint64_t id = nextObserverId_++;
    observers_.push_back({id, std::move(observer)});
    startWatching();
    return ChangeObserverRegistration(weak_from_this(), id);
}

// An id that is not in the list is ignored. The watcher keeps running even when the last observer
// leaves.
void PhotoLibrary::unregister(std::uint64_t id) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; }),
        observers_.end());
}

void PhotoLibrary::startWatching() {
    if (watcher_) {
        return;
    }
    foundation::RunLoop& loop = foundation::RunLoop::main();
    // Weak, because a posted read can run after the library has gone, and because the library owns
    // the watcher: a strong pointer in its callback would keep the library alive for ever.
    std::weak_ptr<PhotoLibrary> weak = weak_from_this();
    // Atomic, since the watcher's thread sets it and the main loop clears it.
    auto pending = std::make_shared<std::atomic<bool>>(false);
    // One read of the folder per burst of events: the flag stays set until the read runs.
    watcher_ = std::make_unique<detail::FolderWatcher>(root_, [&loop, weak, pending] {
        if (pending->exchange(true)) {
            return;
        }
        loop.post([weak, pending] {
                // Cleared before the folder is read. An event that arrives during the scan then
                // posts another read; clearing it afterwards could lose a change to a file already
                // scanned.
                pending->store(false);
                if (auto self = weak.lock()) {
                    self->synchronizeWithFolder();
                }
            })
            .detach();
    });
}

std::set<std::string> PhotoLibrary::limitedSelection() const {
    return state()->limitedSelection;
}

// Publishes without comparing, so observers are told even when the selection is the same.
// Identifiers are not checked here; unknown ones drop out at the next scan.
void PhotoLibrary::setLimitedSelection(std::set<std::string> identifiers) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto next = std::make_shared<LibraryState>(*state());
    next->limitedSelection = std::move(identifiers);
    publish(std::move(next));
}

bool PhotoLibrary::isDownloaded(const std::string& localIdentifier) const {
    std::lock_guard lock(mutex_);
    return downloaded_.count(localIdentifier) != 0;
}

void PhotoLibrary::markDownloaded(const std::string& localIdentifier) {
    std::lock_guard lock(mutex_);
    downloaded_.insert(localIdentifier);
}

// The transaction is shared with the posted task because it has to outlive this call. If the
// library has gone by the time the task runs, nothing is applied and the completion is not called.
void PhotoLibrary::performChanges(std::function<void()> changes, ChangeCompletion completion) {
    auto transaction = std::make_shared<Transaction>();
    currentTransaction() = transaction.get();
    if (changes) {
        changes();
    }
    currentTransaction() = nullptr;
    std::weak_ptr<PhotoLibrary> weak = weak_from_this();
    foundation::RunLoop::main()
        .post([weak, transaction, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            std::optional<PhotosError> error;
            // Permission is looked at when the changes are applied, not when they were asked for,
            // so an answer given in between counts.
            if (currentAccess() == Access::none) {
                error = PhotosError{PhotosError::Code::accessUserDenied,
                                    "The operation couldn't be completed: no access to the photo library."};
            } else {
                error = self->apply(*transaction);
            }
            if (completion) {
                // The new state is already in place here, so a fetch made in the completion shows
                // the change.
                completion(!error, error);
            }
        })
        .detach();
}

// Works on a copy of the state, while files are written and removed as it goes. A request that
// fails does not stop the others: what succeeded is still published, and the last error is
// returned.
std::optional<PhotosError> PhotoLibrary::apply(const Transaction& transaction) {
    auto next = std::make_shared<LibraryState>(*state());
    const bool limited = currentAccess() == Access::limited;
    std::optional<PhotosError> error;
    int number = 0;
    // Tries numbers until no file has the name: with IMG_0001.png and IMG_0002.png there, a PNG
    // becomes IMG_0003.png. The counter runs on through the whole transaction, so a JPEG after it
    // starts at IMG_0004.jpg. Past 9999 the name just grows longer.
    auto freeName = [&](const std::string& extension) {
        for (;;) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d%s", ++number, extension.c_str());
            if (!foundation::FileManager::fileExists(root_ / name)) {
                return fs::path(name);
            }
        }
    };
    for (const auto& request : transaction.requests) {
        if (request->target_) {
            for (auto& record : next->assets) {
                if (record->localIdentifier != *request->target_) {
                    continue;
                }
                // Replaces the record instead of editing it, as older states share it. Values the
                // request did not set stay: with only the favourite set, date and cloud flag are
                // kept. Even a request that sets nothing makes a new record and so counts as a
                // change.
                auto changed = std::make_shared<AssetRecord>(*record);
                changed->creationDate = request->creationDate_.value_or(changed->creationDate);
                changed->favorite = request->favorite_.value_or(changed->favorite);
                changed->cloud = request->cloud_.value_or(changed->cloud);
                record = std::move(changed);
            }
            continue;
        }
        std::optional<Bytes> bytes;
        fs::path name;
        std::optional<double> exifDate;
        if (request->image_) {
            bytes = request->image_->encodePNG();
            name = freeName(".png");
        } else if (request->sourceFile_) {
            bytes = foundation::FileManager::readFile(*request->sourceFile_);
            const auto type = mediaTypeOf(*request->sourceFile_);
            // An extension that mediaTypeOf does not know is refused by dropping the bytes, which
            // leads to the same error as an unreadable file. Video extensions pass.
            if (!type) {
                bytes.reset();
            }
            std::string extension = request->sourceFile_->extension().string();
            name = freeName(extension);
            if (bytes) {
                exifDate = detail::exifCreationDate(*bytes);
            }
        }
        if (!bytes) {
            error = PhotosError{PhotosError::Code::invalidResource, "The picture could not be read."};
            continue;
        }
        if (!foundation::FileManager::writeAtomically(root_ / name, *bytes)) {
            error = PhotosError{PhotosError::Code::internalError, "The picture could not be written."};
            continue;
        }
        // Taken from the file as written, so that the next scan finds the same size and time and
        // keeps this record.
        const FileFacts facts = factsOf(root_ / name);
        auto record = std::make_shared<AssetRecord>();
        record->localIdentifier = request->placeholder_->localIdentifier;
        record->root = root_;
        record->relativePath = name;
        record->mediaType = mediaTypeOf(name).value_or(MediaType::image);
        // A date set on the request wins over the EXIF date, and that over the current time. An
        // asset made from an image in memory has no EXIF date here.
        record->creationDate = request->creationDate_.value_or(exifDate.value_or(foundation::nowSeconds()));
        record->favorite = request->favorite_.value_or(false);
        record->cloud = request->cloud_.value_or(false);
        record->fileSize = facts.size;
        record->modificationDate = facts.modified;
        next->assets.push_back(record);
        // Without this, someone with limited access would not see the photo just added.
        if (limited) {
            next->limitedSelection.insert(record->localIdentifier);
        }
    }
    // Comes after the requests, so an asset both changed and deleted in one block ends up deleted.
    if (!transaction.deletions.empty()) {
        std::vector<std::shared_ptr<const AssetRecord>> kept;
        for (const auto& record : next->assets) {
            if (transaction.deletions.count(record->localIdentifier) != 0) {
                foundation::FileManager::removeItem(root_ / record->relativePath);
                next->limitedSelection.erase(record->localIdentifier);
            } else {
                kept.push_back(record);
            }
        }
        next->assets = std::move(kept);
    }
    // New records were put at the end; this restores the order by path that scan produces.
    // IMG_0003.png, for one, belongs before b.jpg.
    std::sort(next->assets.begin(), next->assets.end(),
              [](const auto& a, const auto& b) { return a->relativePath < b->relativePath; });
    // A transaction that was empty or failed altogether leaves the state equal, so the index is
    // not written and observers hear nothing.
    if (!sameState(*state(), *next)) {
        publish(std::move(next));
    }
    return error;
}

}  // namespace photos
