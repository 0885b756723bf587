// Three similarity requests for two uploaded parent photos against the local stand-ins: the face
// check uploads both photos to the OSS stand-in, the template comes from the store-module fixture,
// and the services' stand-in weighs the father's face by each bucket's likeness setting.

#include <cmath>
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/BabySimilar/Logic/AIBabySimilarDataSourceHelper.h"
#include "Classes/Facial/BabySimilar/Logic/BabySimilarDataHelper.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"

using nlohmann::json;

namespace {

// The mean difference of two equally sized pictures per colour channel, 0 to 255.
double meanDifference(const gfx::Image& a, const gfx::Image& b) {
    const auto left = a.toRGBA();
    const auto right = b.toRGBA();
    // Pictures that cannot be compared give 0, which fails the test's "greater than 4" check
    // instead of slipping through it.
    if (left.size() != right.size() || left.empty()) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Every fourth byte is alpha and is left out.
        if (i % 4 != 3) {
            sum += std::abs(static_cast<int>(left[i]) - static_cast<int>(right[i]));
        }
    }
    // Three of four bytes were summed: two pixels are 8 bytes and 6 colour values, so a difference
    // of 10 in each sums to 60 and gives a mean of 10.
    return sum / (static_cast<double>(left.size()) * 3 / 4);
}

// Keeps the network's delivery alone; whatever comes from the cache neither fills models nor ends
// the wait.
class Templates : public AIBabyDataSourceListener {
public:
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>&, bool) override {}
    void babySimilarModulesDidLoad(const AIBabyDataSourceList& delivered, bool fromCache) override {
        if (!fromCache) {
            models = delivered;
            done = true;
        }
    }
    // A failure from the network ends the wait as well, with models left empty, so the test then
    // stops at its template lookup.
    void modulesDidFail(const std::string&, int, bool fromCache) override { done = done || !fromCache; }

    AIBabyDataSourceList models;
    bool done = false;
};

class BabySimilarEndToEndTest : public facialtest::FaceCheckTest<analyticstest::AnalyticsTest> {
protected:
    BabySimilarEndToEndTest() { startFaceServices(); }

    // The picture's address for one bucket, through the one helper the result screen keeps.
    std::string request(BabySimilarDataHelper& helper,
                        const json& extra,
                        BabySimilarRatio ratio,
                        const FaceInfoModel& father,
                        const FaceInfoModel& mother) {
        // A copy, so the template's own extraParam stays as delivered for the next bucket.
        json params = extra;
        params["apperance_slider"] = std::string(rawValue(ratio));
        // The completion captures these locals by reference, so it has to have run before this
        // function returns. The mutex is needed because it may run on another thread than the
        // polling below.
        std::mutex mutex;
        std::optional<std::string> url;
        std::optional<std::string> error;
        bool done = false;
        // The helper takes the mother first, the reverse of this function's own order.
        helper.request(params, mother, father,
                       [&](const std::optional<std::string>& u, const std::optional<std::string>& e) {
                           std::lock_guard lock(mutex);
                           url = u;
                           error = e;
                           done = true;
                       });
        waitFor([&] {
            std::lock_guard lock(mutex);
            return done;
        });
        EXPECT_FALSE(error) << error.value_or("");
        // After an error this is an empty string, which cannot pass the caller's check of the
        // address prefix.
        return url.value_or("");
    }
};

TEST_F(BabySimilarEndToEndTest, ThreeLikenessSettingsGiveThreeStablePictures) {
    const auto father = checkedParent("grace_hopper.jpg", ParentType::father);
    const auto mother = checkedParent("astronaut.png", ParentType::mother);
    ASSERT_TRUE(father && mother);

    auto modules = AIBabySimilarDataSourceHelper::make();
    auto templates = std::make_shared<Templates>();
    modules->delegate = templates;
    modules->loadModules();
    waitFor([&] { return templates->done; });
    const auto chosen = std::find_if(templates->models.begin(), templates->models.end(),
                                     [](const auto& model) { return model->moduleId == "151679"; });
    ASSERT_NE(chosen, templates->models.end());
    ASSERT_TRUE((*chosen)->extraParam);

    BabySimilarDataHelper helper;
    std::vector<std::string> urls;
    // Equal byte strings collapse into one entry, so a size of 3 means that no two pictures are
    // the same.
    std::set<Bytes> pictures;
    // Filled in loop order, like urls: index 0 is ratio_03, 1 is ratio_05 and 2 is ratio_07. The
    // checks after the loop rely on this when they compare the two outer settings and look up
    // urls[1].
    std::vector<gfx::Image> decoded;
    for (const auto ratio :
         {BabySimilarRatio::ratio_03, BabySimilarRatio::ratio_05, BabySimilarRatio::ratio_07}) {
        const std::string url = request(helper, *(*chosen)->extraParam, ratio, *father, *mother);
        ASSERT_TRUE(url.starts_with(standIn->baseURL() + "/results/")) << url;
        const auto picture = testsupport::fetch(url);
        // Both the fetch and the decoding are checked before either result is dereferenced below.
        ASSERT_TRUE(picture && gfx::Image::decode(*picture)) << url;
        pictures.insert(*picture);
        decoded.push_back(*gfx::Image::decode(*picture));
        urls.push_back(url);
        // Gives each request its own time. The repeat of ratio_05 at the end is sent ten seconds
        // after the first one and must still lead to the same address.
        time.advance(5);
    }
    EXPECT_EQ(pictures.size(), 3u);
    // Not just other bytes: the father's share shows.
    EXPECT_GT(meanDifference(decoded[0], decoded[2]), 4.0);
    // The same bucket asked again is the same picture.
    EXPECT_EQ(request(helper, *(*chosen)->extraParam, BabySimilarRatio::ratio_05, *father, *mother), urls[1]);
}

}  // namespace
