// The face-ageing request: its body, the image address, the judged reply, and one request against
// the local stand-ins from an uploaded photo to the aged picture.

#include "Classes/Facial/OldFacial/OldFacialHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "platform/graphics/Image.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"

using nlohmann::json;

namespace {

TEST(OldFacialAgeTarget, ReadsOnlyTheSixRawValues) {
    for (const auto target : kAllOldFacialAgeTargets) {
        EXPECT_EQ(oldFacialAgeTarget(rawValue(target)), target);
    }
    for (const char* other : {"", "55", "6", "060", "80 ", "age60"}) {
        EXPECT_FALSE(oldFacialAgeTarget(other)) << other;
    }
}

TEST(OldFacialHelper, TheBodyTakesTheExtraParametersOverItsOwn) {
    const std::pair<std::optional<json>, json> cases[] = {
        {std::nullopt, {{"async", 0}, {"target_age", "60"}}},
        {json{{"style", "film"}}, {{"async", 0}, {"target_age", "60"}, {"style", "film"}}},
        {json{{"async", 1}, {"target_age", 70}}, {{"async", 1}, {"target_age", 70}}},
        {json::array({1, 2}), {{"async", 0}, {"target_age", "60"}}},
    };
    for (const auto& [extra, expected] : cases) {
        EXPECT_EQ(OldFacialHelper::requestBody("60", extra), expected) << (extra ? extra->dump() : "none");
    }
}

class OldFacialAddressTest : public testsupport::SignedServicesTest {};

TEST_F(OldFacialAddressTest, AnAddressWithASchemeIsKeptAndAKeyFollowsTheCDNBase) {
    const std::string domestic = faceCDNBase(true);
    const std::string overseas = faceCDNBase(false);
    ASSERT_FALSE(domestic.empty());
    ASSERT_NE(domestic, overseas);
    const std::tuple<const char*, bool, std::string> cases[] = {
        {"face/ab.jpg", true, domestic + "face/ab.jpg"},
        {"face/ab.jpg", false, overseas + "face/ab.jpg"},
        {"http://cdn.example/a.jpg", false, "http://cdn.example/a.jpg"},
        {"https://cdn.example/a.jpg", true, "https://cdn.example/a.jpg"},
    };
    for (const auto& [given, isDomestic, expected] : cases) {
        EXPECT_EQ(OldFacialHelper::imageAddress(given, isDomestic), expected) << given;
    }
}

TEST(OldFacialHelper, JudgesEachReplyOnce) {
    struct Case {
        const char* name;
        json reply;
        std::optional<RequestError> error;
        std::optional<std::string> url;
        std::optional<std::string> errorText;
    };
    const Case cases[] = {
        {"a result",
         {{"data", {{"result_url", "http://x/r.jpg"}}}},
         std::nullopt,
         "http://x/r.jpg",
         std::nullopt},
        {"no face", {{"error_code", 4007}, {"error_msg", "no face"}}, std::nullopt, std::nullopt, "4007"},
        {"code as text", {{"error_code", "4007"}}, std::nullopt, std::nullopt, ""},
        {"result not text", {{"data", {{"result_url", 3}}}}, std::nullopt, std::nullopt, ""},
        {"empty", json::object(), std::nullopt, std::nullopt, ""},
        {"transport", json::object(), RequestError(NetworkError{0}), std::nullopt,
         SignedRequest::errorDescription(NetworkError{0})},
    };
    for (const auto& c : cases) {
        int calls = 0;
        OldFacialHelper::handleReply(c.reply, c.error, [&](auto url, auto error) {
            ++calls;
            EXPECT_EQ(url, c.url) << c.name;
            EXPECT_EQ(error, c.errorText) << c.name;
        });
        EXPECT_EQ(calls, 1) << c.name;
    }
}

class OldFacialEndToEndTest : public facialtest::FaceCheckTest<testsupport::SignedServicesTest> {
protected:
    OldFacialEndToEndTest() { startFaceServices(); }

    std::shared_ptr<FaceInfoModel> checked(const char* photo) {
        return checkedFace(photo, photo, [](FacialCheckHelper& helper) { helper.isOldFacialMode = true; });
    }

    std::pair<std::optional<std::string>, std::optional<std::string>> aged(const std::string& key,
                                                                           const char* age) {
        bool done = false;
        std::pair<std::optional<std::string>, std::optional<std::string>> got;
        OldFacialHelper::shared().requestOldFacial(key, age, [&](auto url, auto error) {
            got = {url, error};
            done = true;
        });
        waitFor([&] { return done; });
        testsupport::runUntilIdle();
        return got;
    }
};

TEST_F(OldFacialEndToEndTest, AnUploadedFaceComesBackAgedForEachAge) {
    const auto face = checked("astronaut.png");
    ASSERT_TRUE(face && face->imageInfoModel);
    const auto [sixty, noError] = aged(face->imageInfoModel->key, "60");
    ASSERT_TRUE(sixty) << noError.value_or("");
    ASSERT_TRUE(sixty->starts_with(standIn->baseURL() + "/results/")) << *sixty;
    const auto picture = testsupport::fetch(*sixty);
    ASSERT_TRUE(picture);
    const auto decoded = gfx::Image::decode(*picture);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size().width, 512);

    EXPECT_EQ(aged(face->imageInfoModel->key, "60").first, sixty);
    const auto eighty = aged(face->imageInfoModel->key, "80").first;
    ASSERT_TRUE(eighty);
    EXPECT_NE(*eighty, *sixty);
    EXPECT_NE(testsupport::fetch(*eighty), picture);

    // A photo the store does not hold.
    EXPECT_EQ(aged("face/missing.jpg", "60").second, "4002");
}

}  // namespace
