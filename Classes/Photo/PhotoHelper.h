#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/WeakFactory.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/Fetch.h"
#include "platform/photos/ImageManager.h"

// One thumbnail of a scan's slice with its photo. The picture is none when the photo brought no
// thumbnail; it is then counted as examined without a face.
struct FaceRequestModel {
    std::optional<gfx::Image> pic;
    photos::Asset asset;
};

// Where a photo screen was opened from, by its raw text.
enum class PhotoViewEnterType {
    PhotoViewEditType,
    PhotoViewCollageType,
    PhotoViewCollageEdit,
    PhotoViewFilterType,
    PhotoViewTemplateType,
    PhotoViewTemplateEditType,
    PhotoViewTimeLineType,
    SecretAlbumType,
    EnterCollageFrom3DTouchType,
    PNEnterType,
};
[[nodiscard]] std::string_view rawValue(PhotoViewEnterType type);
[[nodiscard]] std::optional<PhotoViewEnterType> photoViewEnterTypeFromRawValue(std::string_view raw);

// The album screen's data source and the background face scan of the photo library.
//
// The albums with images are listed newest first; a recommended album at the front holds the
// photos the scan found a face on. The scan examines 120 × 120 pixel thumbnails one at a time, in
// slices (the 50 newest first, then up to 1000 at a time), and keeps its outcome per local
// identifier in user defaults ("kFacePickDataCacheKey"), so a later opening only compares the
// library with it and examines at most the 50 newest unknown photos. "kNewPicScanningFinishKey"
// tells the album screen that the recommended album changed.
//
// Every list and the face cache belong to the main queue: detection runs on the global queue and
// hands its answer back there before anything is recorded, so the screen never reads a list while
// it is being written. The scan's callbacks run on the main queue too. A full scan always starts
// at the first photo; one asked for while a new-picture scan runs starts when that one ends.
//
// One shared instance per environment, created on first use. Main thread only.
class PhotoHelper {
public:
    static constexpr const char* kFaceCacheKey = "kFacePickDataCacheKey";
    static constexpr const char* kNewPicScanningFinishKey = "kNewPicScanningFinishKey";
    static constexpr std::size_t kFirstSliceLength = 50;
    static constexpr std::int64_t kSliceLength = 1000;
    static constexpr double kScanThumbnailSide = 120;

    static PhotoHelper& shared();
    ~PhotoHelper();

    // The album list as shown; index 0 is an empty placeholder while the recommended album shows.
    std::vector<photos::FetchResult<photos::Asset>> assetsFetchResults;
    // The album list as last fetched, without the placeholder.
    std::vector<photos::FetchResult<photos::Asset>> asssetFetchResultsobserveChange;
    // Titles paired by index with assetsFetchResults (see titleAt for reads).
    std::vector<std::string> AlbumsName;
    std::shared_ptr<photos::CachingImageManager> imageManager;
    std::optional<PhotoViewEnterType> enterType;
    std::vector<photos::Asset> faceList;
    // The grid cells' thumbnails by local identifier; emptied as a whole past 200 entries.
    std::map<std::string, gfx::Image> collectViewCellCacehImageDic;
    std::int64_t startIndex = 0;
    std::int64_t endIndex = 0;
    std::int64_t beginRequestId = 0;
    std::map<std::string, bool> faceCacheDic;
    std::vector<photos::Asset> newPicList;
    std::optional<std::vector<photos::Asset>> allPicData;
    std::int64_t allPicDataCount = 0;
    std::function<void(bool firstSlice)> faceFinish;
    std::function<void()> cacheFaceFinish;
    bool faceScanning = false;
    bool newPicFaceScanning = false;
    std::vector<photos::Asset> newFaceDataList;

    // Fetches the albums that hold images (library and favourites first) and refills AlbumsName.
    std::vector<photos::FetchResult<photos::Asset>> fetchAllAlbums();
    // After a library change: the lists again, compared with the cache in memory.
    void reloadAlbums();
    // When the album screen opens: the lists, the stored cache and the comparison, unless a scan
    // runs (then only the lists and the recommended title).
    void loadAlbums();
    // The grid's photos of an album: the face photos for index 0 once one is known.
    [[nodiscard]] std::vector<photos::Asset> assetsOfAlbum(std::int64_t index) const;
    // The title at an index; empty where there is none.
    [[nodiscard]] std::string titleAt(std::int64_t index) const;
    void removeRecommendAlbumTitle();
    void insertRecommendAlbumTitle();
    void insertRecommendAlbum();
    // Starts a full scan, or hands the running one a new callback. Called after every slice.
    void startFaceScan(std::function<void(bool firstSlice)> completion);
    // Examines the newest 50 photos the cache did not know; the completion runs at its end only
    // when one of them has a face.
    void scanNewPictures(std::function<void()> completion);
    // Compares the first album with the face cache: rebuilds faceList, drops deleted photos,
    // notes new ones and scans them.
    void faceCacheData(const photos::FetchResult<photos::Asset>& firstAlbum);
    // Requests a slice's thumbnails; the handler gets them newest first once all have come (at
    // once, on a later turn, for an empty slice).
    void requestScanImages(const std::vector<photos::Asset>& list,
                           std::int64_t first,
                           std::int64_t last,
                           std::function<void(std::vector<FaceRequestModel>)> handler);
    // Examines the thumbnail at index of a slice, then the next one, then ends the slice.
    void detectFace(std::vector<FaceRequestModel> thumbnails, std::size_t index, bool firstSlice);

    // The recommended album's title ("AlbumRecommend"), looked up anew each time.
    [[nodiscard]] static std::string recommendTitle();

private:
    PhotoHelper() = default;

    void faceRequestCompleted(std::vector<FaceRequestModel> thumbnails,
                              std::size_t index,
                              bool firstSlice,
                              bool hasFace);
    void sliceDone(std::size_t thumbnails, bool firstSlice);
    void recordFace(const photos::Asset& asset);
    void writeFaceCache() const;
    void fillLists();

    // A full scan asked for while a new-picture scan runs.
    std::optional<std::function<void(bool)>> waitingFullScan_;
    foundation::WeakFactory<PhotoHelper> weakFactory_{this};
};
