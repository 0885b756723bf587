// One baby prediction against the local stand-ins, from the parents' photos to the stored result:
// the face check uploads both photos to the OSS stand-in, a template comes from the store-module
// fixture, and the services' stand-in makes the baby picture from the two faces.

#include <gtest/gtest.h>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "platform/graphics/Image.h"
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"

using nlohmann::json;

namespace {

// Keeps the groups of the fresh delivery for the test body. A cached delivery is passed over, so
// the template comes from the fixture's answer and not from an earlier load.
class Templates : public AIBabyDataSourceListener {
public:
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& delivered, bool fromCache) override {
        if (!fromCache) {
            groups = delivered;
            done = true;
        }
    }
    void babySimilarModulesDidLoad(const AIBabyDataSourceList&, bool) override {}
    // A failed fresh load also ends the wait. The groups are then still empty, and the test stops
    // at its lookup of the module. A failure from the cache leaves the flag as it was, because the
    // fresh answer is still to come.
    void modulesDidFail(const std::string&, int, bool fromCache) override { done = done || !fromCache; }

    std::vector<AIBabyDataSourceGroup> groups;
    bool done = false;
};

class BabyGenerationEndToEndTest : public facialtest::FaceCheckTest<analyticstest::AnalyticsTest> {
protected:
    // The services start in the constructor, so they are up before a test body asks for a checked
    // parent.
    BabyGenerationEndToEndTest() { startFaceServices(); }

    // Runs one request on a new helper state and returns the picture's URL, or an empty string
    // when no report came. An error is recorded as an expectation that doesn't stop the test, so a
    // caller has to look at the returned string itself.
    std::string generate(const std::shared_ptr<FaceInfoModel>& father,
                         const std::shared_ptr<FaceInfoModel>& mother,
                         const std::optional<json>& extra) {
        auto state = std::make_shared<BPDataHelper>();
        state->updateFatherModel(father);
        state->updateMotherModel(mother);
        babytest::ReportRecorder recorder;
        // The callback holds the recorder by reference. The wait on the next line keeps this
        // frame, and with it the recorder, in place until the answer has been recorded.
        state->request(extra, [&](const auto& report, const auto& error) { recorder.record(report, error); });
        waitFor([&] { return recorder.done(); });
        // Runs what the callback left in the queue while the helper state still exists.
        testsupport::runUntilIdle();
        const auto [report, error] = recorder.got();
        EXPECT_FALSE(error) << error.value_or("");
        return report ? report->babyImageUrl : std::string();
    }
};

TEST_F(BabyGenerationEndToEndTest, TwoUploadedParentsGiveAPictureMadeFromTheirFaces) {
    const auto father = checkedParent("grace_hopper.jpg", ParentType::father);
    const auto mother = checkedParent("astronaut.png", ParentType::mother);
    ASSERT_TRUE(father && mother);

    auto modules = AIBabyDataSourceHelper::make();
    auto templates = std::make_shared<Templates>();
    // The listener is set before the load starts, so it can't miss a delivery.
    modules->delegate = templates;
    modules->loadModules();
    waitFor([&] { return templates->done; });
    // Takes the first group with an entry for the white girl's module, the id that the module
    // choice gives for girl and white. With no such group the iterator is the end, which must not
    // be dereferenced further down.
    const auto group = std::find_if(templates->groups.begin(), templates->groups.end(),
                                    [](const AIBabyDataSourceGroup& g) { return g.contains("146825"); });
    ASSERT_NE(group, templates->groups.end());
    const auto extra = group->at("146825").front()->extraParam;
    ASSERT_TRUE(extra);
    const std::string code = (*extra)["baby_template_code"];

    const std::string url = generate(father, mother, extra);
    ASSERT_TRUE(url.starts_with(standIn->baseURL() + "/results/")) << url;
    const auto picture = testsupport::fetch(url);
    ASSERT_TRUE(picture);
    // Guards the two index reads below. An empty or cut-off body stops the test here.
    ASSERT_GT(picture->size(), 3u);
    // A JPEG stream starts with the bytes FF D8, so these two checks tell a picture from an error
    // text before the decoder is tried.
    EXPECT_EQ((*picture)[0], 0xFF);
    EXPECT_EQ((*picture)[1], 0xD8);
    const auto decoded = gfx::Image::decode(*picture);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size().width, 512);

    // The same inputs make the same picture; other parents another.
    EXPECT_EQ(generate(father, mother, extra), url);
    // An equal URL alone wouldn't show that the second run left the stored picture as it was, so
    // the bytes are compared too.
    EXPECT_EQ(testsupport::fetch(url), picture);
    // The father stands in both places, so the mother is the one input that changes. Both the URL
    // and the bytes have to change with her.
    const std::string other = generate(father, father, extra);
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other, url);
    EXPECT_NE(testsupport::fetch(other), picture);

    // Three calls of generate were made, so three requests and three results are expected. Index 0
    // belongs to the first call, whose template code is compared below.
    const auto requests = storedEvents("a000_effect_request");
    const auto results = storedEvents("a000_effect_result");
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(analyticstest::fieldsOf(requests[0]).tab, code);
    EXPECT_EQ(analyticstest::fieldsOf(results[0]).tab, code);
    EXPECT_EQ(analyticstest::fieldsOf(results[0]).associate, "suc");

    // The prediction screen stores the result as it opens it; a restarted process reads it back.
    auto& stored = BPResultHelper::shared();
    stored.fatherImg = gfx::Image::fromFile(testsupport::testPhotoPath("grace_hopper.jpg"));
    stored.babyImg = decoded;
    // A draw that answers 5 for any bound makes the stored indexes repeatable. The values expected
    // after the restart (information index 1, similarity index 2 and 70%) depend on it.
    stored.drawIndexes([](std::uint32_t) { return 5u; });
    stored.saveImages();
    stored.saveInfos();
    // Key and mother information are copied by value here, so the comparisons after the restart
    // don't read through the old reference.
    const auto fatherKey = stored.fImgInfoModel->key;
    const auto motherInfo = stored.motherInfo;
    // Drains the queue before the restart, so that work still queued by the two saves gets its
    // turn first.
    testsupport::runUntilIdle();
    testsupport::TestEnvironment::active()->restart();
    // The shared object is looked up again after the restart, so the checks see what was read back
    // and not the fields set above.
    auto& restarted = BPResultHelper::shared();
    EXPECT_EQ(restarted.infoIndex, 1);
    EXPECT_EQ(restarted.similarityIndex, 2);
    EXPECT_EQ(restarted.similarityPrecent, "70%");
    ASSERT_TRUE(restarted.fImgInfoModel && restarted.babyImg);
    EXPECT_EQ(restarted.fImgInfoModel->key, fatherKey);
    EXPECT_EQ(restarted.motherInfo, motherInfo);
    EXPECT_EQ(restarted.babyImg->size().width, 512);
}

TEST_F(BabyGenerationEndToEndTest, ParentsTheServiceCannotFetchGetAnErrorCode) {
    struct Case {
        const char* name;
        json body;
    };
    // Two of the cases need a URL on the store's own host, so the endpoint is read from the same
    // configuration that the services use.
    const std::string store = services::FaceStores::fromMainBundle().ossEndpoint;
    const Case cases[] = {
        {"missing picture on the store",
         {{"father_img_url", store + "/none/f.jpg"}, {"mother_img_url", store + "/none/m.jpg"}}},
        {"another host",
         {{"father_img_url", "http://example.com/f.jpg"}, {"mother_img_url", store + "/x/m.jpg"}}},
        {"no parents", json::object()},
    };
    for (const auto& c : cases) {
        // The request helper is called directly, without the parents' models, so the body reaches
        // the service exactly as the case states it, even with no parents in it.
        AIBabyRequestHelper sender;
        babytest::DictionaryRecorder recorder;
        sender.sendRequest(
            c.body, AIBabyDataHelper::kAIBabyUrl,
            [&](const json& d, const std::optional<RequestError>& e) { recorder.record(d, e); });
        waitFor([&] { return recorder.done(); });
        const json reply = std::get<0>(recorder.got());
        // The key is looked for before it is read, because reading a missing key from a constant
        // JSON object is undefined. The code must be a whole number; a string with digits would
        // fail.
        EXPECT_TRUE(reply.contains("error_code") && reply["error_code"].is_number_integer())
            << c.name << reply.dump();
    }
}

}  // namespace
