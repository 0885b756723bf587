// The stored baby result in a fresh home: what a first start reads, the drawn entries, the files of
// the parents, and the in-memory result cache.

#include "Classes/Common/Helper/BPResultHelper.h"

#include <gtest/gtest.h>

#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestEnvironment.h"

using nlohmann::json;

namespace {

// Answers the listed numbers in turn, whatever the bound.
BPResultHelper::RandomSource fixedDraws(std::vector<std::uint32_t> draws) {
    // Kept behind a pointer because a lambda's captures are const in its body, and so that a
    // copied source carries on in the same sequence instead of starting over.
    auto next = std::make_shared<std::size_t>(0);
    // Wraps round at the end: with three numbers the fourth call gives the first again. The list
    // must not be empty, as its size is the divisor.
    return [draws = std::move(draws), next](std::uint32_t) { return draws[(*next)++ % draws.size()]; };
}

// The red share sets pictures apart in memory, while the size, 8 by 8, is what the tests can check
// after a file has been read back.
gfx::Image square(double red) {
    return *gfx::Image::filled(gfx::Color{red, 0.5, 0.25, 1}, gfx::Size{8, 8});
}

class BPResultHelperTest : public testsupport::AppTest {};

TEST_F(BPResultHelperTest, FreshInstallShowsTheFirstEntriesAndNoFigure) {
    BPResultHelper helper;
    EXPECT_EQ(helper.infoIndex, 0);
    EXPECT_EQ(helper.similarityIndex, 0);
    // The dash stands for a figure not yet drawn; the similarity table shows it as well.
    EXPECT_EQ(helper.similarityPrecent, "-");
    EXPECT_EQ(helper.parentType, ParentType::father);
    EXPECT_FALSE(helper.fatherImg || helper.motherImg || helper.babyImg || helper.fatherInfo ||
                 helper.fImgInfoModel);
    // The sizes are asserted before indexing. They are also the bounds for stored indexes: 0 to 3
    // here, 0 to 2 for the similarity table.
    ASSERT_EQ(helper.babyDefaultData().size(), 4u);
    EXPECT_EQ(helper.babyDefaultData()[1].height, "48-50cm");
    EXPECT_EQ(helper.babyDefaultData()[3].weight, "2.8-3.2kg");
    ASSERT_EQ(helper.babySimilarityDefaultData().size(), 3u);
    EXPECT_EQ(helper.babySimilarityDefaultData()[2].similarity, "-");
    EXPECT_EQ(helper.fatherImgPath, (home.path() / "Documents/bp_father_img.jpg").string());
}

TEST_F(BPResultHelperTest, DrawnEntriesPersistForNewInstancesOnly) {
    struct Case {
        std::vector<std::uint32_t> draws;
        std::int64_t info;
        std::int64_t similarity;
        const char* figure;
    };
    // The numbers are used in the order info, similarity, figure. 0xFFFFFFFE has to stay unsigned:
    // its remainder by 4 is 2, whereas as a signed 32-bit value it would be -2. In the second row
    // 7 leaves 3. A third number of 1 gives "70%", 0 gives "60%".
    const Case cases[] = {
        {{0xFFFFFFFEu, 2, 1}, 2, 2, "70%"},
        {{7, 0, 0}, 3, 0, "60%"},
    };
    for (const auto& c : cases) {
        // The same instance serves both rows, so its list still has the figure from before the
        // first draw when the second row runs.
        auto& shared = BPResultHelper::shared();
        const std::string before = shared.babySimilarityDefaultData()[0].similarity;
        shared.drawIndexes(fixedDraws(c.draws));
        EXPECT_EQ(shared.infoIndex, c.info);
        EXPECT_EQ(shared.similarityIndex, c.similarity);
        EXPECT_EQ(shared.similarityPrecent, c.figure);
        // The list built before the draw keeps its figure; a new instance reads the stored one.
        EXPECT_EQ(shared.babySimilarityDefaultData()[0].similarity, before);
        BPResultHelper fresh;
        EXPECT_EQ(fresh.infoIndex, c.info);
        EXPECT_EQ(fresh.similarityIndex, c.similarity);
        EXPECT_EQ(fresh.babySimilarityDefaultData()[1].similarity, c.figure);
    }
}

TEST_F(BPResultHelperTest, StoredIndexesOutsideTheirTablesReadAsZero) {
    struct Case {
        std::int64_t info;
        std::int64_t similarity;
        std::int64_t expectedInfo;
        std::int64_t expectedSimilarity;
    };
    // 3 and 2 are the last valid positions and are kept; 4 and 3 are one past the end. The last
    // case pairs a huge info index with a valid similarity of 1, which shows that the two are
    // judged separately.
    for (const Case& c : {Case{3, 2, 3, 2}, Case{4, 3, 0, 0}, Case{-1, -7, 0, 0}, Case{1 << 30, 1, 0, 1}}) {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.set(BPResultHelper::UD_SAVE_BABY_RESULT_INDEX_KEY, c.info);
        defaults.set(BPResultHelper::UD_SAVE_BABY_RESULT_Similarity_INDEX_KEY, c.similarity);
        BPResultHelper helper;
        EXPECT_EQ(helper.infoIndex, c.expectedInfo) << c.info;
        EXPECT_EQ(helper.similarityIndex, c.expectedSimilarity) << c.similarity;
    }
}

TEST_F(BPResultHelperTest, RecordsAreFiledByParentAndSavedWithoutDeletingOlderFiles) {
    auto& shared = BPResultHelper::shared();
    const auto fatherRecord =
        S3ImageInfoModel::initWithDict({{"key", "f.jpg"}, {"etag", "1"}, {"image_width", 640}});
    // parentType is still father here, and it decides where the record goes. The change to mother
    // has to come before the next call.
    shared.setParentInfo(json{{"age", 30}}, fatherRecord);
    shared.parentType = ParentType::mother;
    // No image record is given for the mother, so none is written and mImgInfoModel is still empty
    // after the reread.
    shared.setParentInfo(json{{"age", 28}}, std::nullopt);
    EXPECT_EQ(shared.fatherInfo, (json{{"age", 30}}));
    EXPECT_EQ(shared.motherInfo, (json{{"age", 28}}));
    shared.fatherImg = square(1);
    shared.babyImg = square(0);
    shared.saveImages();
    shared.saveInfos();

    // A later result without a baby picture or a father record leaves the older files in place.
    BPResultHelper later;
    later.fatherInfo.reset();
    later.babyImg.reset();
    later.motherImg = square(0.5);
    later.saveImages();
    later.saveInfos();

    // Another new instance is needed, because files are read on construction and the older
    // instances hold their own values.
    BPResultHelper reread;
    ASSERT_TRUE(reread.fatherImg && reread.babyImg && reread.motherImg);
    EXPECT_EQ(reread.fatherImg->size().width, 8);
    EXPECT_EQ(reread.fatherInfo, (json{{"age", 30}}));
    EXPECT_EQ(reread.motherInfo, (json{{"age", 28}}));
    ASSERT_TRUE(reread.fImgInfoModel);
    EXPECT_EQ(reread.fImgInfoModel->key, "f.jpg");
    EXPECT_EQ(reread.fImgInfoModel->image_width, 640);
    EXPECT_FALSE(reread.mImgInfoModel);
}

TEST_F(BPResultHelperTest, DamagedFilesReadAsNone) {
    BPResultHelper paths;
    // Covers broken JSON, valid JSON that is no object (an array, a text), bytes that are no
    // picture, and an empty file.
    const std::pair<std::string, std::string> files[] = {
        {paths.fModelPath, "{\"age\":"},        {paths.mModelPath, "[1,2]"},
        {paths.boyModelPath, "\"text\""},       {paths.fImgInfoPath, "not json"},
        {paths.fatherImgPath, "not a picture"}, {paths.bImgPath, ""},
    };
    for (const auto& [path, content] : files) {
        // A file that was not written would read as none too, and the test would pass for the
        // wrong reason.
        ASSERT_TRUE(foundation::FileManager::writeAtomically(path, content));
    }
    BPResultHelper helper;
    EXPECT_FALSE(helper.fatherInfo || helper.motherInfo || helper.boyInfo || helper.fImgInfoModel);
    EXPECT_FALSE(helper.fatherImg || helper.babyImg);
}

TEST_F(BPResultHelperTest, CacheKeepsTheLastResultOfAModule) {
    auto& cache = BPResultCacheHelper::shared();
    EXPECT_FALSE(cache.cachedResult("146825"));
    cache.addResult("146825", square(1), "http://r/1.jpg");
    // A different size, 4 instead of 8, shows below which of the two pictures was kept.
    cache.addResult("146825", *gfx::Image::filled(gfx::Color{0, 0, 0, 1}, gfx::Size{4, 4}), "http://r/2.jpg");
    cache.addResult("146813", square(0), "http://r/3.jpg");
    ASSERT_TRUE(cache.cachedResult("146825"));
    EXPECT_EQ(cache.cachedResult("146825")->size().width, 4);
    EXPECT_EQ(cache.imageUrlCaches.at("146825"), "http://r/2.jpg");
    // Three additions for two modules leave two entries, since the repeated id replaces its own.
    EXPECT_EQ(cache.caches.size(), 2u);
}

}  // namespace
