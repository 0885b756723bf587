#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/photos/Fetch.h"

namespace photos {

class AssetCollection;

// One picture or video of the library: a file in the home folder's Photos/ or in one of its
// albums (subfolders). A value taken at fetch time: later changes to the library reach it only
// through a new fetch. Copies share the record; any thread may read one.
class Asset {
public:
    explicit Asset(std::shared_ptr<const detail::AssetRecord> record);

    // Stable for as long as the file keeps its name and folder ("<UUID>/L0/001").
    [[nodiscard]] const std::string& localIdentifier() const;
    [[nodiscard]] MediaType mediaType() const;
    // Seconds since 1970: the EXIF date of the picture, else when the library first saw the file.
    [[nodiscard]] std::optional<double> creationDate() const;
    [[nodiscard]] bool isFavorite() const;
    // True when the original lives in the cloud library: the full-size image then arrives after a
    // download (ImageManager).
    [[nodiscard]] bool isInCloud() const;
    // The file, for the image manager.
    [[nodiscard]] std::filesystem::path filePath() const;
    // The album folder's name, empty for a file directly in Photos/.
    [[nodiscard]] const std::string& albumName() const;

    [[nodiscard]] const std::shared_ptr<const detail::AssetRecord>& record() const { return record_; }

    // Every asset the access allows, filtered and sorted by the options. Main thread only (the
    // access comes from the permission status), as are the other fetches.
    [[nodiscard]] static FetchResult<Asset> fetchAssetsWithOptions(const FetchOptions& options = {});
    [[nodiscard]] static FetchResult<Asset> fetchAssetsInAssetCollection(const AssetCollection& collection,
                                                                         const FetchOptions& options = {});
    [[nodiscard]] static FetchResult<Asset> fetchAssetsWithLocalIdentifiers(
        const std::vector<std::string>& identifiers,
        const FetchOptions& options = {});

    friend bool operator==(const Asset& a, const Asset& b) {
        return a.localIdentifier() == b.localIdentifier();
    }

private:
    std::shared_ptr<const detail::AssetRecord> record_;
};

// The kinds of collections, with the platform's values.
enum class AssetCollectionType { album = 1, smartAlbum = 2, moment = 3 };

// Collection subtypes, with the platform's values. Fetching smart albums with albumRegular (as
// with any) gives all of them.
enum class AssetCollectionSubtype : std::int64_t {
    albumRegular = 2,
    smartAlbumFavorites = 203,
    smartAlbumUserLibrary = 209,
    any = 0x7FFFFFFF,
};

// An album: a smart album (the whole library, 209, titled "Recents"; the favourites, 203,
// "Favorites") or a user album, one per subfolder of Photos/ with the folder's name as its title.
// A value; any thread may read one.
class AssetCollection {
public:
    AssetCollection(std::string localIdentifier,
                    AssetCollectionType type,
                    AssetCollectionSubtype subtype,
                    std::optional<std::string> localizedTitle,
                    std::string folder = {});

    [[nodiscard]] const std::string& localIdentifier() const { return localIdentifier_; }
    [[nodiscard]] AssetCollectionType assetCollectionType() const { return type_; }
    [[nodiscard]] AssetCollectionSubtype assetCollectionSubtype() const { return subtype_; }
    [[nodiscard]] const std::optional<std::string>& localizedTitle() const { return localizedTitle_; }
    // The folder under Photos/ of a user album; empty for smart albums.
    [[nodiscard]] const std::string& folder() const { return folder_; }

    // Smart albums come favourites first, then the library; user albums by folder name. The
    // options are accepted and not used: the app fetches collections without any. Main thread only.
    [[nodiscard]] static FetchResult<AssetCollection> fetchAssetCollectionsWithType(
        AssetCollectionType type,
        AssetCollectionSubtype subtype,
        const std::optional<FetchOptions>& options = std::nullopt);

    friend bool operator==(const AssetCollection& a, const AssetCollection& b) {
        return a.localIdentifier_ == b.localIdentifier_;
    }

private:
    std::string localIdentifier_;
    AssetCollectionType type_;
    AssetCollectionSubtype subtype_;
    std::optional<std::string> localizedTitle_;
    std::string folder_;
};

}  // namespace photos
