/*
 * Lists the library's albums and finds the photos that show a face. Opening or reloading refills
 * both album lists, then faceCacheData compares the first album with the face cache and may start
 * a scan of the unknown photos; a full scan begins at startFaceScan. Both scans share one chain,
 * requestScanImages, detectFace, faceRequestCompleted and sliceDone, which returns to an earlier
 * step for the next photo or slice. A filled faceFinish marks a running full scan and
 * newPicFaceScanning a new-picture scan; sliceDone chooses its ending by them.
 */
#include "Classes/Photo/PhotoHelper.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <utility>

#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/FaceDetection.h"

namespace {

// Indexed by the enum's position, so both conversions rely on this order: PhotoViewEditType is
// "1", "3" reads back as PhotoViewCollageEdit, and a text such as "03" matches nothing.
constexpr std::array<std::string_view, 10> kEnterRaw = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Each line has a stream of its own, so a manipulator such as std::fixed affects only the parts
// that follow it in the same call.
template <typename... Parts>
void logLine(const Parts&... parts) {
    std::ostringstream line;
    (line << ... << parts);
    line << '\n';
    std::fputs(line.str().c_str(), stdout);
}

constexpr const char* kLogPrefix = "相册人脸逻辑----";

photos::FetchOptions newestImagesFirst() {
    photos::FetchOptions options;
    options.sortDescriptors = {{"creationDate", false}};
    options.predicate = photos::Predicate::format("mediaType = %d", 1);
    return options;
}

}  // namespace

std::string_view rawValue(PhotoViewEnterType type) {
    return kEnterRaw.at(static_cast<std::size_t>(type));
}

std::optional<PhotoViewEnterType> photoViewEnterTypeFromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < kEnterRaw.size(); ++i) {
        if (kEnterRaw[i] == raw) {
            return static_cast<PhotoViewEnterType>(i);
        }
    }
    return std::nullopt;
}

PhotoHelper& PhotoHelper::shared() {
    return foundation::Environment::current().shared<PhotoHelper>(
        +[] { return std::unique_ptr<PhotoHelper>(new PhotoHelper()); });
}

PhotoHelper::~PhotoHelper() = default;

std::string PhotoHelper::recommendTitle() {
    return localizedString("AlbumRecommend");
}

// Edits AlbumsName in step with the returned list, so both keep the same indexes. Albums without
// images are skipped, which leaves an empty front entry free to mean the recommended album's
// placeholder.
std::vector<photos::FetchResult<photos::Asset>> PhotoHelper::fetchAllAlbums() {
    AlbumsName.clear();
    const auto options = newestImagesFirst();
    const auto smart = photos::AssetCollection::fetchAssetCollectionsWithType(
        photos::AssetCollectionType::smartAlbum, photos::AssetCollectionSubtype::albumRegular);
    const auto user = photos::AssetCollection::fetchAssetCollectionsWithType(
        photos::AssetCollectionType::album, photos::AssetCollectionSubtype::albumRegular);
    std::vector<photos::FetchResult<photos::Asset>> albums;
    for (const auto* collections : {&smart, &user}) {
        for (const auto& collection : *collections) {
            auto assets = photos::Asset::fetchAssetsInAssetCollection(collection, options);
            if (assets.empty()) {
                continue;
            }
            const auto title = collection.localizedTitle().value_or("");
            switch (collection.assetCollectionSubtype()) {
                case photos::AssetCollectionSubtype::albumRegular:
                    albums.push_back(std::move(assets));
                    AlbumsName.push_back(title);
                    break;
                case photos::AssetCollectionSubtype::smartAlbumFavorites:
                case photos::AssetCollectionSubtype::smartAlbumUserLibrary:
                    // Of these two subtypes the one met last ends at index 0, and that album is
                    // the one compared and scanned.
                    albums.insert(albums.begin(), std::move(assets));
                    AlbumsName.insert(AlbumsName.begin(), title);
                    break;
                default:
                    break;
            }
        }
    }
    return albums;
}

// Both lists get the same fresh fetch, so an earlier placeholder is gone until
// insertRecommendAlbum puts it back.
void PhotoHelper::fillLists() {
    asssetFetchResultsobserveChange.clear();
    assetsFetchResults.clear();
    auto albums = fetchAllAlbums();
    asssetFetchResultsobserveChange = albums;
    assetsFetchResults = std::move(albums);
}

void PhotoHelper::loadAlbums() {
    fillLists();
    if (faceScanning) {
        insertRecommendAlbumTitle();
        return;
    }
    if (const auto stored = foundation::UserDefaults::standard().dictionaryForKey(kFaceCacheKey)) {
        std::map<std::string, bool> cache;
        // The stored cache is taken whole or not at all: one value that is not a boolean leaves
        // faceCacheDic as it was.
        bool wellFormed = true;
        for (const auto& [key, value] : stored->items()) {
            if (!value.is_boolean()) {
                wellFormed = false;
                break;
            }
            cache[key] = value.get<bool>();
        }
        if (wellFormed) {
            faceCacheDic = std::move(cache);
        }
    }
    if (!asssetFetchResultsobserveChange.empty()) {
        allPicDataCount = static_cast<std::int64_t>(asssetFetchResultsobserveChange.front().count());
        // The comparison has to come before assetsOfAlbum(0): it fills faceList, and once that
        // holds a photo, index 0 means the face photos.
        faceCacheData(asssetFetchResultsobserveChange.front());
        allPicData = assetsOfAlbum(0);
    }
}

void PhotoHelper::reloadAlbums() {
    fillLists();
    for (const auto& name : AlbumsName) {
        logLine(kLogPrefix, "相册名称:", name);
    }
    imageManager = photos::CachingImageManager::make();
    imageManager->stopCachingImagesForAllAssets();
    if (!faceScanning && !asssetFetchResultsobserveChange.empty()) {
        allPicDataCount = static_cast<std::int64_t>(asssetFetchResultsobserveChange.front().count());
        faceCacheData(asssetFetchResultsobserveChange.front());
    }
}

// While the placeholder is at the front, the fetched albums sit one place further back, the first
// of them at index 1. An index outside the list gives an empty result.
std::vector<photos::Asset> PhotoHelper::assetsOfAlbum(std::int64_t index) const {
    if (index == 0 && !faceList.empty()) {
        return faceList;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= assetsFetchResults.size()) {
        return {};
    }
    return assetsFetchResults[static_cast<std::size_t>(index)].objects();
}

std::string PhotoHelper::titleAt(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= AlbumsName.size()) {
        return {};
    }
    return AlbumsName[static_cast<std::size_t>(index)];
}

void PhotoHelper::insertRecommendAlbumTitle() {
    const auto title = recommendTitle();
    if (!AlbumsName.empty() && AlbumsName.front() != title) {
        AlbumsName.insert(AlbumsName.begin(), title);
    }
}

// An empty front entry is taken for the placeholder, since fetchAllAlbums drops empty albums.
// Repeated calls, one per face photo, therefore add it once.
void PhotoHelper::insertRecommendAlbum() {
    if (!assetsFetchResults.empty() && assetsFetchResults.front().empty()) {
        return;
    }
    assetsFetchResults.insert(assetsFetchResults.begin(), photos::FetchResult<photos::Asset>());
    insertRecommendAlbumTitle();
}

void PhotoHelper::removeRecommendAlbumTitle() {
    const auto title = recommendTitle();
    std::erase(AlbumsName, title);
}

// With the cache {A: face, B: none, C: face} and the album D, A, B, faceList becomes A, newPicList
// becomes D, C is forgotten, and the drop from two faces to one is announced. Both callers pass an
// element of asssetFetchResultsobserveChange; insertRecommendAlbum inserts into the other list, so
// the reference stays valid during the loop.
void PhotoHelper::faceCacheData(const photos::FetchResult<photos::Asset>& firstAlbum) {
    if (faceScanning) {
        return;
    }
    newPicList.clear();
    // With nothing to compare against, each photo is entered as having no face and none counts as
    // new, so finding the faces is left to a full scan.
    if (faceCacheDic.empty()) {
        for (const auto& asset : firstAlbum) {
            faceCacheDic[asset.localIdentifier()] = false;
        }
        insertRecommendAlbumTitle();
        return;
    }
    logLine(kLogPrefix, firstAlbum.count());
    const double start = foundation::nowSeconds();
    logLine(kLogPrefix, "清空faceList 开始数据对比，判断是否有增删图片，开始执行时间", std::fixed, start);
    faceList.clear();
    std::map<std::string, bool> compared;
    for (const auto& asset : firstAlbum) {
        const auto& id = asset.localIdentifier();
        // Entered at once, so the next comparison in memory no longer takes the photo for new,
        // whether or not its scan has run.
        compared[id] = false;
        if (const auto known = faceCacheDic.find(id); known != faceCacheDic.end()) {
            if (known->second) {
                compared[id] = true;
                faceList.push_back(asset);
                insertRecommendAlbum();
            }
        } else {
            newPicList.push_back(asset);
        }
    }
    const double end = foundation::nowSeconds();
    logLine(kLogPrefix, "faceCacheData(assetList:)", " 任务耗时：", end - start, " 结束时间", std::fixed,
            end);
    const auto faces = [](const std::map<std::string, bool>& cache) {
        return std::count_if(cache.begin(), cache.end(), [](const auto& entry) { return entry.second; });
    };
    // An entry of compared is true only where the cache had it true, so equal counts mean the same
    // face photos. This must be worked out before the move below replaces the cache.
    const bool changed = faces(faceCacheDic) != faces(compared);
    faceCacheDic = std::move(compared);
    if (changed) {
        postNotification(kNewPicScanningFinishKey);
    }
    if (!newPicList.empty()) {
        scanNewPictures([] {
            foundation::DispatchQueue::main().async([] { postNotification(kNewPicScanningFinishKey); });
        });
    }
}

// The completion must hold a callable, because a filled faceFinish is what marks the full scan as
// running.
void PhotoHelper::startFaceScan(std::function<void(bool firstSlice)> completion) {
    if (faceFinish) {
        faceFinish = std::move(completion);
        return;
    }
    if (newPicFaceScanning) {
        // The two scans never run side by side: this one starts when the new pictures are done.
        waitingFullScan_ = std::move(completion);
        return;
    }
    cacheFaceFinish = nullptr;
    faceFinish = std::move(completion);
    // requestScanImages adds to endIndex during new-picture scans too, so a full scan has to reset
    // it.
    endIndex = 0;
    // A full scan works through the first album itself, not the face list it may show.
    if (!asssetFetchResultsobserveChange.empty()) {
        allPicData = asssetFetchResultsobserveChange.front().objects();
        allPicDataCount = static_cast<std::int64_t>(allPicData->size());
    }
    requestScanImages({}, 0, static_cast<std::int64_t>(kFirstSliceLength) - 1,
                      [weak = weakFactory_.getWeakPtr()](std::vector<FaceRequestModel> thumbnails) {
                          if (weak) {
                              weak->detectFace(std::move(thumbnails),
                                               static_cast<std::size_t>(weak->startIndex), true);
                          }
                      });
}

void PhotoHelper::scanNewPictures(std::function<void()> completion) {
    if (newPicList.empty() || newPicFaceScanning || faceFinish) {
        // A running full scan compares and scans the new pictures when it ends.
        return;
    }
    newFaceDataList.clear();
    cacheFaceFinish = std::move(completion);
    // Set before the thumbnails are requested, so a full scan asked for in the meantime waits.
    newPicFaceScanning = true;
    requestScanImages(newPicList, 0, static_cast<std::int64_t>(kFirstSliceLength) - 1,
                      [weak = weakFactory_.getWeakPtr()](std::vector<FaceRequestModel> thumbnails) {
                          if (weak) {
                              weak->detectFace(std::move(thumbnails),
                                               static_cast<std::size_t>(weak->startIndex), true);
                          }
                      });
}

// first and last are inclusive and count only when the source has more than 50 photos; a shorter
// one is taken whole. The bounds are clamped: 49 to 1048 out of 120 photos gives 49 to 119.
void PhotoHelper::requestScanImages(const std::vector<photos::Asset>& list,
                                    std::int64_t first,
                                    std::int64_t last,
                                    std::function<void(std::vector<FaceRequestModel>)> handler) {
    beginRequestId = 0;
    const std::vector<photos::Asset> empty;
    const auto& source = !list.empty() ? list : (allPicData ? *allPicData : empty);
    std::vector<photos::Asset> slice;
    if (source.size() > kFirstSliceLength) {
        const auto from = std::clamp<std::int64_t>(first, 0, static_cast<std::int64_t>(source.size()));
        const auto to = std::clamp<std::int64_t>(last + 1, from, static_cast<std::int64_t>(source.size()));
        slice.assign(source.begin() + from, source.begin() + to);
    } else {
        slice = source;
    }
    if (slice.empty()) {
        foundation::DispatchQueue::main().async([handler = std::move(handler)] { handler({}); });
        return;
    }
    // Moves to the position of the slice's last photo. With 1200 photos the first 50 give 49, the
    // slice 49 to 1048 adds 999 and gives 1048, and 1048 to 1199 adds 151 and gives 1199, where
    // sliceDone stops.
    endIndex += static_cast<std::int64_t>(slice.size()) - 1;

    photos::ImageRequestOptions options;
    options.synchronous = false;
    // The slice is complete by a count of results, so each photo must answer once; opportunistic
    // delivery may send a rough image first and be counted twice.
    options.deliveryMode = photos::ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.resizeMode = photos::ImageRequestOptionsResizeMode::exact;
    options.networkAccessAllowed = true;

    struct Gathering {
        std::size_t expected = 0;
        std::vector<FaceRequestModel> collector;
        std::function<void(std::vector<FaceRequestModel>)> handler;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->expected = slice.size();
    gathering->handler = std::move(handler);
    auto manager = photos::ImageManager::defaultManager();
    for (const auto& asset : slice) {
        manager->requestImageForAsset(
            asset, {kScanThumbnailSide, kScanThumbnailSide}, photos::ImageContentMode::aspectFill, options,
            [weak = weakFactory_.getWeakPtr(), gathering, asset](std::optional<gfx::Image> image,
                                                                 const photos::ImageResultInfo& info) {
                if (!weak) {
                    return;
                }
                if (image && weak->beginRequestId == 0) {
                    weak->beginRequestId = info.requestID;
                }
                // A photo without a thumbnail still counts, as examined without a face, so the
                // slice always completes.
                gathering->collector.push_back({std::move(image), asset});
                if (gathering->collector.size() < gathering->expected) {
                    return;
                }
                // Results may arrive in any order. A photo without a creation date sorts as 0, and
                // equal dates keep their order of arrival.
                std::stable_sort(gathering->collector.begin(), gathering->collector.end(),
                                 [](const FaceRequestModel& a, const FaceRequestModel& b) {
                                     return a.asset.creationDate().value_or(0) >
                                            b.asset.creationDate().value_or(0);
                                 });
                gathering->handler(std::move(gathering->collector));
            });
    }
}

// faceScanning goes up here, once the thumbnails have come, not when they are requested. From then
// until the scan ends, faceCacheData returns without touching the lists or the cache.
void PhotoHelper::detectFace(std::vector<FaceRequestModel> thumbnails, std::size_t index, bool firstSlice) {
    faceScanning = true;
    if (index >= thumbnails.size()) {
        sliceDone(thumbnails.size(), firstSlice);
        return;
    }
    auto picture = thumbnails[index].pic;
    if (!picture) {
        faceRequestCompleted(std::move(thumbnails), index, firstSlice, false);
        return;
    }
    foundation::DispatchQueue::global().async(
        [weak = weakFactory_.getWeakPtr(), picture = std::move(*picture), thumbnails = std::move(thumbnails),
         index, firstSlice]() mutable {
            auto request = std::make_shared<photos::DetectFaceRectanglesRequest>();
            photos::ImageRequestHandler handler(std::move(picture));
            // A failure is only logged; without results the photo counts as having no face, and
            // the scan goes on.
            if (const auto error = handler.performRequests({request})) {
                logLine("Throws：", error->localizedDescription);
            }
            const bool hasFace = request->results() && !request->results()->empty();
            foundation::DispatchQueue::main().async(
                [weak, thumbnails = std::move(thumbnails), index, firstSlice, hasFace]() mutable {
                    // The weak pointer only travels through the global queue; it is tested and
                    // used here, back on the main queue.
                    if (weak) {
                        weak->faceRequestCompleted(std::move(thumbnails), index, firstSlice, hasFace);
                    }
                });
        });
}

void PhotoHelper::faceRequestCompleted(std::vector<FaceRequestModel> thumbnails,
                                       std::size_t index,
                                       bool firstSlice,
                                       bool hasFace) {
    if (hasFace) {
        recordFace(thumbnails[index].asset);
    }
    if (index + 1 < thumbnails.size()) {
        detectFace(std::move(thumbnails), index + 1, firstSlice);
        return;
    }
    sliceDone(thumbnails.size(), firstSlice);
}

// Closes a new-picture scan, asks for the full scan's next slice, or closes the full scan. The
// thumbnails argument is a count used for the log alone.
void PhotoHelper::sliceDone(std::size_t thumbnails, bool firstSlice) {
    logLine(kLogPrefix, "扫描数：", thumbnails, "-----人脸数：", faceList.size());
    if (newPicFaceScanning) {
        faceScanning = false;
        newPicFaceScanning = false;
        writeFaceCache();
        // The flags are already down and the member is emptied before the call, so the callback
        // may start another scan.
        auto finished = std::move(cacheFaceFinish);
        cacheFaceFinish = nullptr;
        if (!newFaceDataList.empty() && finished) {
            finished();
        }
        // newPicFaceScanning has to be false by now, or startFaceScan would only put the request
        // back in waiting.
        if (waitingFullScan_) {
            auto completion = std::move(*waitingFullScan_);
            waitingFullScan_.reset();
            startFaceScan(std::move(completion));
        }
        return;
    }
    if (!faceFinish) {
        return;
    }
    const auto count = allPicDataCount;
    if (endIndex < count - 1) {
        // Starts at endIndex itself, the photo just examined. With 120 photos and endIndex 49 it
        // asks for 49 to 119, since min(1049, 120) - 1 is 119.
        requestScanImages({}, endIndex, std::min(endIndex + kSliceLength, count) - 1,
                          [weak = weakFactory_.getWeakPtr()](std::vector<FaceRequestModel> next) {
                              if (weak) {
                                  weak->detectFace(std::move(next),
                                                   static_cast<std::size_t>(weak->startIndex), false);
                              }
                          });
        faceFinish(firstSlice);
        return;
    }
    faceScanning = false;
    newPicFaceScanning = false;
    auto callback = std::move(faceFinish);
    // Must be empty before scanNewPictures, which does not start while faceFinish is set.
    faceFinish = nullptr;
    scanNewPictures(
        [] { foundation::DispatchQueue::main().async([] { postNotification(kNewPicScanningFinishKey); }); });
    writeFaceCache();
    // The title may have been added before any face was known, as faceCacheData does for an empty
    // cache; without a face it goes again.
    if (faceList.empty()) {
        removeRecommendAlbumTitle();
    }
    if (callback) {
        callback(firstSlice);
    }
}

// Keeps faceList, the cache and the album list in step. Filling newFaceDataList is what later lets
// sliceDone run the new-picture completion. New pictures go before the faces already listed, while
// a full scan appends.
void PhotoHelper::recordFace(const photos::Asset& asset) {
    // The photo that ends one slice begins the next: it is examined twice but listed once.
    if (std::find(faceList.begin(), faceList.end(), asset) == faceList.end()) {
        if (newPicFaceScanning) {
            faceList.insert(faceList.begin(), asset);
            newFaceDataList.push_back(asset);
        } else {
            faceList.push_back(asset);
        }
    }
    logLine(kLogPrefix, "-检查到人脸，总数：", faceList.size());
    faceCacheDic[asset.localIdentifier()] = true;
    insertRecommendAlbum();
}

// Replaces the stored dictionary as a whole. It runs when a scan ends, not after each slice, so a
// full scan cut short leaves the stored cache as it was.
void PhotoHelper::writeFaceCache() const {
    nlohmann::json cache = nlohmann::json::object();
    for (const auto& [id, face] : faceCacheDic) {
        cache[id] = face;
    }
    foundation::UserDefaults::standard().set(kFaceCacheKey, cache);
}
