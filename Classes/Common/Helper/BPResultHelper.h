#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/S3ImageInfoModel.h"
#include "platform/graphics/Image.h"

// Which parent a baby-prediction photo is for.
enum class ParentType { father, mother };

// One of the built-in descriptions of a newborn that a baby result shows.
class BabyBuiltInInfoModel {
public:
    BabyBuiltInInfoModel(std::string height, std::string weight, std::string character)
        : height(std::move(height)), weight(std::move(weight)), character(std::move(character)) {}

    std::string height;
    std::string weight;
    std::string character;
};

// One of the built-in likeness texts of a baby result, with the figure drawn for it.
class BabySimilarityInfoModel {
public:
    BabySimilarityInfoModel(std::string similarity, std::string content)
        : similarity(std::move(similarity)), content(std::move(content)) {}

    std::string similarity;
    std::string content;
};

// The stored baby result: the last parents' photos and face records (files in the home's Documents,
// each written atomically; photos as JPEG at full quality, records as compact JSON) and which built-in
// description, likeness text and figure the current result shows (three user-defaults keys), so the
// result screen, its views and its share card agree, also after a restart.
//
// The face check fills the records as the parents are picked; the prediction screen draws the
// entries and saves everything when it opens a result. Saving never deletes: a parent left unset
// keeps its older file. A stored index outside its table (a damaged or edited defaults file) reads
// as 0. A file that is missing, not an image or not a JSON object reads as none.
//
// One shared instance (made on first use, reading the stored values once); short-lived instances
// read them afresh, which is how the readers see a figure drawn after the shared one built its
// likeness list. Main thread.
class BPResultHelper {
public:
    // A random source answering a uniform number below its bound.
    using RandomSource = std::function<std::uint32_t(std::uint32_t bound)>;

    static constexpr const char* UD_SAVE_BABY_RESULT_INDEX_KEY = "ud_save_baby_result_index";
    static constexpr const char* UD_SAVE_BABY_RESULT_Similarity_INDEX_KEY =
        "ud_save_baby_result_similarity_index";
    static constexpr const char* UD_SAVE_BABY_RESULT_Similarity_PRECENT_KEY =
        "ud_save_baby_result_similarity_precent_index";

    static BPResultHelper& shared();

    BPResultHelper();

    // Files the face under the father or the mother by `parentType`.
    void setParentInfo(const std::optional<nlohmann::json>& faceInfo,
                       const std::optional<S3ImageInfoModel>& imageInfo);

    // Draws the entries of a new result and stores them. `random` defaults to the system's source.
    void drawIndexes(const RandomSource& random = {});
    void saveImages();
    void saveInfos();

    // Made on first read and kept.
    [[nodiscard]] const std::vector<BabyBuiltInInfoModel>& babyDefaultData();
    [[nodiscard]] const std::vector<BabySimilarityInfoModel>& babySimilarityDefaultData();

    const std::string fatherImgPath;
    const std::string motherImgPath;
    const std::string fModelPath;
    const std::string mModelPath;
    const std::string fImgInfoPath;
    const std::string mImgInfoPath;
    const std::string boyModelPath;
    const std::string girlModelPath;
    const std::string bImgPath;

    ParentType parentType = ParentType::father;
    std::optional<nlohmann::json> fatherInfo;
    std::optional<nlohmann::json> motherInfo;
    std::optional<nlohmann::json> boyInfo;
    std::optional<nlohmann::json> girlInfo;
    std::optional<gfx::Image> fatherImg;
    std::optional<gfx::Image> motherImg;
    std::optional<gfx::Image> babyImg;
    std::optional<S3ImageInfoModel> fImgInfoModel;
    std::optional<S3ImageInfoModel> mImgInfoModel;
    std::int64_t infoIndex = 0;
    std::int64_t similarityIndex = 0;
    std::string similarityPrecent = "-";

private:
    void loadIndexes();
    void loadImages();
    void loadInfos();

    std::optional<std::vector<BabyBuiltInInfoModel>> babyDefaultData_;
    std::optional<std::vector<BabySimilarityInfoModel>> babySimilarityDefaultData_;
};
