/*
 * Answers fetch calls by running queries over the library's records and wrapping the matches as
 * assets or collections. A fetch packs its arguments into a query that takes the library state and
 * the access as parameters, runs it once on the main thread, and stores it in the result so that
 * it can be run again on another state. Asset fetches go through run and then select, which
 * applies access, filter and predicate, then the sort, then the limit. Queries capture copies,
 * because they outlive the call that made them.
 */
#include "platform/photos/Asset.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/foundation/DispatchQueue.h"
#include "platform/photos/PhotoLibrary.h"

namespace photos {

using detail::Access;
using detail::AssetRecord;
using detail::LibraryState;

// ---- predicates

std::optional<Predicate> Predicate::format(std::string_view format, std::int64_t argument) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') {
            s.remove_prefix(1);
        }
        while (!s.empty() && s.back() == ' ') {
            s.remove_suffix(1);
        }
        return s;
    };
    std::string_view op;
    std::size_t at = std::string_view::npos;
    // The order matters: "=" is also found inside "!=" and "==", so it is tried last. Tried first
    // on "mediaType != %d", it would leave "mediaType !" as the key, and the format would be
    // refused.
    for (std::string_view candidate : {"!=", "==", "="}) {
        at = format.find(candidate);
        if (at != std::string_view::npos) {
            op = candidate;
            break;
        }
    }
    if (op.empty()) {
        return std::nullopt;
    }
    const std::string_view key = trim(format.substr(0, at));
    const std::string_view value = trim(format.substr(at + op.size()));
    // The placeholder is recognised but not expanded: the number comes from argument. A literal,
    // as in "favorite == 1", gives none.
    if (value != "%d" && value != "%ld" && value != "%lld" && value != "%i" && value != "%@") {
        return std::nullopt;
    }
    // matches knows just these two keys. A key added here needs a branch there too, or it would
    // compare as 0.
    if (key != "mediaType" && key != "favorite") {
        return std::nullopt;
    }
    return Predicate(std::string(key), op == "!=", argument);
}

Predicate Predicate::mediaType(MediaType type) {
    return Predicate("mediaType", false, static_cast<std::int64_t>(type));
}

namespace {

bool matches(const Predicate& predicate, const AssetRecord& record) {
    std::int64_t value = 0;
    if (predicate.key() == "mediaType") {
        value = static_cast<std::int64_t>(record.mediaType);
    } else if (predicate.key() == "favorite") {
        value = record.favorite ? 1 : 0;
    }
    // Works as an exclusive or. For "mediaType != 2" an image gives 1 == 2, which is false, and
    // false != true lets it pass; a video gives true != true and is dropped.
    return (value == predicate.value()) != predicate.negated();
}

// Limited access looks the identifier up in the person's selection, so an empty selection hides
// every record.
bool visible(const LibraryState& state, Access access, const AssetRecord& record) {
    switch (access) {
        case Access::full:
            return true;
        case Access::limited:
            return state.limitedSelection.count(record.localIdentifier) != 0;
        case Access::none:
            return false;
    }
    return false;
}

// The library's records that pass the filter, the access and the options, in the options' order.
template <typename Filter>
std::vector<Asset> select(const LibraryState& state,
                          Access access,
                          const FetchOptions& options,
                          Filter filter) {
    std::vector<std::shared_ptr<const AssetRecord>> records;
    for (const auto& record : state.assets) {
        if (visible(state, access, *record) && filter(*record) &&
            (!options.predicate || matches(*options.predicate, *record))) {
            records.push_back(record);
        }
    }
    // The folder order (by path) breaks ties, so equal dates keep a stable order.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->creationDate < b->creationDate; });
    // Runs from the last descriptor to the first, because each stable pass keeps the previous
    // order among equals. The first descriptor is applied last and so ranks highest: with
    // creationDate then localIdentifier, the identifiers decide only between equal dates.
    for (auto it = options.sortDescriptors.rbegin(); it != options.sortDescriptors.rend(); ++it) {
        const SortDescriptor& sort = *it;
        if (sort.key == "creationDate") {
            std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
                // Descending flips the comparison instead of reversing the list, so equal dates
                // still keep their previous order.
                return sort.ascending ? a->creationDate < b->creationDate : a->creationDate > b->creationDate;
            });
        } else if (sort.key == "localIdentifier") {
            std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
                return sort.ascending ? a->localIdentifier < b->localIdentifier
                                      : a->localIdentifier > b->localIdentifier;
            });
        }
    }
    // Cut after sorting, so a limit of 1 with descending creationDate gives the newest match, not
    // the first one found.
    if (options.fetchLimit != 0 && records.size() > options.fetchLimit) {
        records.resize(options.fetchLimit);
    }
    std::vector<Asset> assets;
    assets.reserve(records.size());
    for (auto& record : records) {
        assets.emplace_back(std::move(record));
    }
    return assets;
}

// The query gets state and access as arguments instead of looking them up itself, so a later run
// can be given different ones. The same shared query object is run here and handed to the result.
FetchResult<Asset> run(FetchResult<Asset>::Query query) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto shared = std::make_shared<const FetchResult<Asset>::Query>(std::move(query));
    const auto state = PhotoLibrary::shared()->state();
    return FetchResult<Asset>((*shared)(*state, PhotoLibrary::currentAccess()), shared);
}

}  // namespace

// ---- assets

Asset::Asset(std::shared_ptr<const AssetRecord> record) : record_(std::move(record)) {}

const std::string& Asset::localIdentifier() const {
    return record_->localIdentifier;
}
MediaType Asset::mediaType() const {
    return record_->mediaType;
}
std::optional<double> Asset::creationDate() const {
    return record_->creationDate;
}
bool Asset::isFavorite() const {
    return record_->favorite;
}
bool Asset::isInCloud() const {
    return record_->cloud;
}
std::filesystem::path Asset::filePath() const {
    return record_->root / record_->relativePath;
}
const std::string& Asset::albumName() const {
    return record_->album;
}

FetchResult<Asset> Asset::fetchAssetsWithOptions(const FetchOptions& options) {
    return run([options](const LibraryState& state, Access access) {
        return select(state, access, options, [](const AssetRecord&) { return true; });
    });
}

FetchResult<Asset> Asset::fetchAssetsInAssetCollection(const AssetCollection& collection,
                                                       const FetchOptions& options) {
    const auto subtype = collection.assetCollectionSubtype();
    const auto type = collection.assetCollectionType();
    const std::string folder = collection.folder();
    return run([options, subtype, type, folder](const LibraryState& state, Access access) {
        // This filter may capture by reference: select calls it before returning, while the
        // query's own captures still exist.
        return select(state, access, options, [&](const AssetRecord& record) {
            // A user album is matched by folder name and its subtype plays no part. For other
            // types the subtype decides: favourites test the flag, the user library takes every
            // record, and the rest match nothing.
            if (type == AssetCollectionType::album) {
                return record.album == folder;
            }
            if (subtype == AssetCollectionSubtype::smartAlbumFavorites) {
                return record.favorite;
            }
            return subtype == AssetCollectionSubtype::smartAlbumUserLibrary;
        });
    });
}

// The result follows the sort order of the options, not the order of the identifiers. The set
// folds duplicates, and an identifier that is unknown or hidden by the access is left out, so the
// result can be shorter than the list.
FetchResult<Asset> Asset::fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers,
                                                          const FetchOptions& options) {
    const std::set<std::string> wanted(identifiers.begin(), identifiers.end());
    return run([options, wanted](const LibraryState& state, Access access) {
        return select(state, access, options,
                      [&](const AssetRecord& record) { return wanted.count(record.localIdentifier) != 0; });
    });
}

// ---- collections

AssetCollection::AssetCollection(std::string localIdentifier,
                                 AssetCollectionType type,
                                 AssetCollectionSubtype subtype,
                                 std::optional<std::string> localizedTitle,
                                 std::string folder)
    : localIdentifier_(std::move(localIdentifier)),
      type_(type),
      subtype_(subtype),
      localizedTitle_(std::move(localizedTitle)),
      folder_(std::move(folder)) {}

// Neither the options nor the access affect this list: without permission the albums are still
// listed, while fetching their assets gives none. User albums need the subtype any or
// albumRegular, and the type moment gives an empty list.
FetchResult<AssetCollection> AssetCollection::fetchAssetCollectionsWithType(
    AssetCollectionType type,
    AssetCollectionSubtype subtype,
    const std::optional<FetchOptions>&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    FetchResult<AssetCollection>::Query query = [type, subtype](const LibraryState& state, Access) {
        std::vector<AssetCollection> out;
        const bool all =
            subtype == AssetCollectionSubtype::any || subtype == AssetCollectionSubtype::albumRegular;
        if (type == AssetCollectionType::smartAlbum) {
            if (all || subtype == AssetCollectionSubtype::smartAlbumFavorites) {
                out.emplace_back(state.favoritesIdentifier, type, AssetCollectionSubtype::smartAlbumFavorites,
                                 "Favorites");
            }
            if (all || subtype == AssetCollectionSubtype::smartAlbumUserLibrary) {
                out.emplace_back(state.libraryIdentifier, type, AssetCollectionSubtype::smartAlbumUserLibrary,
                                 "Recents");
            }
        } else if (type == AssetCollectionType::album && all) {
            for (const auto& album : state.albums) {
                // The folder name is passed twice: as the title, and as the folder that
                // fetchAssetsInAssetCollection compares with each record's album.
                out.emplace_back(album.localIdentifier, type, AssetCollectionSubtype::albumRegular,
                                 album.folder, album.folder);
            }
        }
        return out;
    };
    auto shared = std::make_shared<const FetchResult<AssetCollection>::Query>(std::move(query));
    const auto state = PhotoLibrary::shared()->state();
    return FetchResult<AssetCollection>((*shared)(*state, PhotoLibrary::currentAccess()), shared);
}

}  // namespace photos
