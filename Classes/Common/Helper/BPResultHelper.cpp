/*
 * Holds a baby result in memory and mirrors it to files and user defaults. The constructor loads
 * the indexes, photos and records; setParentInfo then replaces one parent's record in memory, and
 * drawIndexes picks new entries and stores them at once. Photos and records reach the disk only
 * through saveImages and saveInfos. The two text tables are built on first request and kept, so
 * the likeness table carries the figure that similarityPrecent held at that moment.
 */
#include "Classes/Common/Helper/BPResultHelper.h"

#include <memory>
#include <random>

#include "Classes/Common/Helper/JSONHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// These counts must match the number of rows in babyDefaultData and babySimilarityDefaultData,
// because they bound the stored indexes. The mask in drawIndexes also relies on the first one
// being four.
constexpr int kBuiltInCount = 4;
constexpr int kSimilarityCount = 3;

std::string documentsPath(const char* name) {
    return (foundation::FileManager::homeDirectory() / "Documents" / name).string();
}

std::optional<nlohmann::json> readDictionary(const std::string& path) {
    const auto text = foundation::FileManager::readTextFile(path);
    return text ? jsonDictionaryFromString(*text) : std::nullopt;
}

// The text is built before the write is called, so a value that throws in dump leaves the older
// file untouched.
void writeDictionary(const std::string& path, const nlohmann::json& dictionary) {
    // A value JSON cannot carry (text that is not UTF-8) is skipped, as the next save will be.
    try {
        (void)foundation::FileManager::writeAtomically(path, dictionary.dump());
    } catch (const nlohmann::json::exception&) {
    }
}

// An encode that yields nothing is treated like an unset photo: the file on disk stays as it was.
void writeImage(const std::string& path, const std::optional<gfx::Image>& image) {
    if (!image) {
        return;
    }
    if (const auto jpeg = image->encodeJPEG(1.0)) {
        (void)foundation::FileManager::writeAtomically(path, *jpeg);
    }
}

// With a count of 4, a stored 3 stays 3, while 4 and -1 both become 0.
std::int64_t indexWithin(std::int64_t stored, std::int64_t count) {
    return stored >= 0 && stored < count ? stored : 0;
}

}  // namespace

BPResultHelper& BPResultHelper::shared() {
    // The leading plus turns the captureless lambda into a plain function pointer.
    return foundation::Environment::current().shared<BPResultHelper>(
        +[] { return std::make_unique<BPResultHelper>(); });
}

// The paths are const and set in the initialiser list, since the loads in the body read from them.
BPResultHelper::BPResultHelper()
    : fatherImgPath(documentsPath("bp_father_img.jpg")),
      motherImgPath(documentsPath("bp_mother_img.jpg")),
      fModelPath(documentsPath("bp_father_model")),
      mModelPath(documentsPath("bp_mother_model")),
      fImgInfoPath(documentsPath("father_imginfo")),
      mImgInfoPath(documentsPath("mother_imginfo")),
      boyModelPath(documentsPath("bp_boy_model")),
      girlModelPath(documentsPath("bp_girl_model")),
      bImgPath(documentsPath("bp_baby_img.jpg")) {
    loadIndexes();
    loadImages();
    loadInfos();
}

// Set parentType before calling, as it alone decides which pair is replaced. Passing none clears
// the pair in memory, but saveInfos skips unset records, so an earlier file remains and is read
// again by the next instance.
void BPResultHelper::setParentInfo(const std::optional<nlohmann::json>& faceInfo,
                                   const std::optional<S3ImageInfoModel>& imageInfo) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (parentType == ParentType::father) {
        fatherInfo = faceInfo;
        fImgInfoModel = imageInfo;
    } else {
        motherInfo = faceInfo;
        mImgInfoModel = imageInfo;
    }
}

void BPResultHelper::loadIndexes() {
    auto& defaults = foundation::UserDefaults::standard();
    infoIndex = indexWithin(defaults.integerForKey(UD_SAVE_BABY_RESULT_INDEX_KEY), kBuiltInCount);
    similarityIndex =
        indexWithin(defaults.integerForKey(UD_SAVE_BABY_RESULT_Similarity_INDEX_KEY), kSimilarityCount);
    // The dash stands in until a figure has been drawn and stored.
    similarityPrecent = defaults.stringForKey(UD_SAVE_BABY_RESULT_Similarity_PRECENT_KEY).value_or("-");
}

void BPResultHelper::loadImages() {
    fatherImg = gfx::Image::fromFile(fatherImgPath);
    motherImg = gfx::Image::fromFile(motherImgPath);
    babyImg = gfx::Image::fromFile(bImgPath);
}

void BPResultHelper::loadInfos() {
    fatherInfo = readDictionary(fModelPath);
    motherInfo = readDictionary(mModelPath);
    boyInfo = readDictionary(boyModelPath);
    girlInfo = readDictionary(girlModelPath);
    // A missing or unreadable record leaves the model unset, as this runs only during
    // construction.
    if (const auto record = readDictionary(fImgInfoPath)) {
        fImgInfoModel = S3ImageInfoModel::initWithDict(*record);
    }
    if (const auto record = readDictionary(mImgInfoPath)) {
        mImgInfoModel = S3ImageInfoModel::initWithDict(*record);
    }
}

void BPResultHelper::drawIndexes(const RandomSource& random) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    RandomSource source = random;
    if (!source) {
        // The distribution includes both ends, hence bound - 1; a bound of 0 would wrap around,
        // and the calls below pass only non-zero bounds. The engine is seeded once per thread and
        // reused across draws.
        source = [](std::uint32_t bound) {
            static thread_local std::mt19937 engine{std::random_device{}()};
            return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
        };
    }
    auto& defaults = foundation::UserDefaults::standard();
    // The low two bits of a 32-bit draw: four equally likely entries.
    infoIndex = static_cast<std::int64_t>(source(UINT32_MAX) & 0x3);
    defaults.set(UD_SAVE_BABY_RESULT_INDEX_KEY, infoIndex);
    // The modulo keeps the index within the table even if a supplied source ignores its bound: an
    // answer of 5 gives 2.
    similarityIndex = static_cast<std::int64_t>(source(kSimilarityCount) % kSimilarityCount);
    defaults.set(UD_SAVE_BABY_RESULT_Similarity_INDEX_KEY, similarityIndex);
    // An answer of 0 gives "60%" and 1 gives "70%", so each is equally likely with a uniform
    // source.
    similarityPrecent = source(2) % 2 == 0 ? "60%" : "70%";
    defaults.set(UD_SAVE_BABY_RESULT_Similarity_PRECENT_KEY, similarityPrecent);
}

void BPResultHelper::saveImages() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    writeImage(fatherImgPath, fatherImg);
    writeImage(motherImgPath, motherImg);
    writeImage(bImgPath, babyImg);
}

void BPResultHelper::saveInfos() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Pointers pair each record with its path without copying the JSON. In the loop, one
    // dereference reaches the optional and the second its value.
    const std::pair<const std::optional<nlohmann::json>*, const std::string*> records[] = {
        {&fatherInfo, &fModelPath},
        {&motherInfo, &mModelPath},
        {&boyInfo, &boyModelPath},
        {&girlInfo, &girlModelPath}};
    for (const auto& [record, path] : records) {
        if (*record) {
            writeDictionary(*path, **record);
        }
    }
    if (fImgInfoModel) {
        writeDictionary(fImgInfoPath, fImgInfoModel->toDictionary());
    }
    if (mImgInfoModel) {
        writeDictionary(mImgInfoPath, mImgInfoModel->toDictionary());
    }
}

// The texts are localized on the first call and then stay fixed for this instance. The returned
// reference is valid as long as the helper lives.
const std::vector<BabyBuiltInInfoModel>& BPResultHelper::babyDefaultData() {
    if (!babyDefaultData_) {
        babyDefaultData_ = std::vector<BabyBuiltInInfoModel>{
            {"50-52cm", "3.1-3.5kg", localizedString("BP_Result_Baby_Default_Character1")},
            {"48-50cm", "2.6-2.9kg", localizedString("BP_Result_Baby_Default_Character2")},
            {"51-53cm", "3.4-3.9kg", localizedString("BP_Result_Baby_Default_Character3")},
            {"49-51cm", "2.8-3.2kg", localizedString("BP_Result_Baby_Default_Character4")},
        };
    }
    return *babyDefaultData_;
}

// The three rows share one figure and differ only in text. Call drawIndexes before the first read
// if the rows are to show the new figure.
const std::vector<BabySimilarityInfoModel>& BPResultHelper::babySimilarityDefaultData() {
    if (!babySimilarityDefaultData_) {
        printLog("similarityPrecent " + similarityPrecent);
        babySimilarityDefaultData_ = std::vector<BabySimilarityInfoModel>{
            {similarityPrecent, localizedString("BP_similarity_text1")},
            {similarityPrecent, localizedString("BP_similarity_text2")},
            {similarityPrecent, localizedString("BP_similarity_text3")},
        };
    }
    return *babySimilarityDefaultData_;
}
