// The face check against the local stand-ins: real photos uploaded to the OSS stand-in (or the
// local S3 server) and searched for faces by the services' stand-in, the outcomes the service can
// answer with, and the face records.

#include "Classes/Facial/Common/FacialCheckHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/Helper/BPResultHelper.h"
#include "core/AWSUploadHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "tests/support/Idle.h"
#include "tests/support/core/LocalS3Server.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/statistics/DeviceCountry.h"
#include "tools/objectstore/OSSStandIn.h"

using nlohmann::json;

namespace {

// The path under which the tests script the service's reply, look up its requests and count them.
constexpr const char* kDetect = "/api/v1/face/detect";

// One delegate call in a form that is easy to compare. The message is filled only for "fail" and
// the faces only for "succeed".
struct Outcome {
    std::string kind;
    std::string message;
    std::vector<std::shared_ptr<FaceInfoModel>> faces;
};

// Appends every call in order, so a test that expects exactly one outcome also catches a check
// that reports twice.
class RecordingDelegate : public FacialCheckDelegate {
public:
    void facialCheckDidSucceed(const std::vector<std::shared_ptr<FaceInfoModel>>& faces) override {
        outcomes.push_back({"succeed", "", faces});
    }
    void facialCheckFaceNotFound() override { outcomes.push_back({"notFound", "", {}}); }
    void facialCheckBadFace() override { outcomes.push_back({"badFace", "", {}}); }
    void facialCheckDidFail(const std::string& message) override {
        outcomes.push_back({"fail", message, {}});
    }

    std::vector<Outcome> outcomes;
};

// Which of the helper's two mode flags a check sets. With none, both stay false and the photo goes
// to S3.
enum class Mode { none, oldFacial, aiBaby };

class FacialCheckHelperTest : public testsupport::SignedServicesTest {
protected:
    FacialCheckHelperTest() {
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        startStandIn(pointStoresAtStandIns());
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
    }

    // The OSS endpoint and both CDN bases at the OSS stand-in, the S3 endpoint at the local S3 server
    // when one runs.
    testsupport::TestBundle::Change pointStoresAtStandIns() {
        // The change reads oss and s3 when it is applied, not when it is made. A test that wants
        // the S3 endpoint changed must therefore create the server before it applies the bundle.
        return [this](json&, json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
            settings["faceCDN"]["domestic"] =
                base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
            settings["faceCDN"]["overseas"] =
                base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
            if (s3) {
                settings["objectStore"]["s3"]["endpoint"] = s3->endpoint();
            }
        };
    }

    // The device's region for the uploader (core's device identity) and for the app's country rules.
    void inCountry(const char* code) {
        device.setCountryCode(code);
        testsupport::setCountry(code);
    }

    std::string writeFile(const Bytes& bytes, const std::string& name) {
        const auto path = home.path() / name;
        EXPECT_TRUE(foundation::FileManager::writeAtomically(path, bytes));
        return path.string();
    }
    // The check works on a copy in the test's own home folder. copy_file throws if the target
    // exists, so one test can copy a given photo only once.
    std::string copyPhoto(const char* name) {
        const auto path = home.path() / name;
        std::filesystem::copy_file(testsupport::testPhotoPath(name), path);
        return path.string();
    }

    // Runs one check to its outcome, then a little longer so that a second call would show.
    std::shared_ptr<RecordingDelegate> check(const std::string& path, Mode mode = Mode::oldFacial) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto helper = std::make_shared<FacialCheckHelper>(path);
        helper->isOldFacialMode = mode == Mode::oldFacial;
        helper->isAIBabyMode = mode == Mode::aiBaby;
        helper->delegate = delegate;
        helper->check();
        waitFor([&] { return !delegate->outcomes.empty(); });
        testsupport::runUntilIdle();
        return delegate;
    }

    // The "image" record of the last face-check request the stand-in saw.
    json lastImageRecord() const {
        for (const auto& exchange : standIn->exchanges()) {
            if (exchange.request.path() == kDetect && exchange.verdict.bodyJSON) {
                return (*exchange.verdict.bodyJSON)["image"];
            }
        }
        return {};
    }

    // Empty except in the S3 test; pointStoresAtStandIns leaves the S3 endpoint alone while it is.
    std::unique_ptr<testsupport::LocalS3Server> s3;
    std::unique_ptr<objectstore::OSSStandIn> oss;
};

TEST_F(FacialCheckHelperTest, AFacePhotoComesBackWithTheFaceTheServiceFound) {
    const auto path = copyPhoto("astronaut.png");
    const auto delegate = check(path);

    ASSERT_EQ(delegate->outcomes.size(), 1u);
    ASSERT_EQ(delegate->outcomes[0].kind, "succeed");
    ASSERT_EQ(delegate->outcomes[0].faces.size(), 1u);
    const auto& face = *delegate->outcomes[0].faces[0];
    // Her face spans about x 180 to 265 and y 75 to 165 of the 512-pixel picture.
    const auto& box = face.faceRectangleModel;
    // The limits ask the box to cover the middle of the face and leave room around its edges: the
    // left side may start as late as 190 against about 180, and the right side must reach 255 of
    // about 265. A somewhat larger box passes too.
    EXPECT_LE(box.left, 190);
    EXPECT_GE(box.left + box.width, 255);
    EXPECT_LE(box.top, 85);
    EXPECT_GE(box.top + box.height, 150);
    EXPECT_GE(face.age, 18);
    EXPECT_FALSE(face.hasGlass);
    ASSERT_TRUE(face.imageInfoModel);
    EXPECT_EQ(face.imageInfoModel->original_path, path);
    // 4 is the tag for the OSS store outside China, as in the table of
    // TheStoreTagFollowsTheModeAndTheCountry.
    EXPECT_EQ(lastImageRecord()["clound_tag"], 4);
    // The CDN address serves the uploaded file unchanged.
    const auto served = testsupport::fetch(face.imageURL());
    // The upload is fetched back through the address the model builds, and the comparison is byte
    // for byte, so a re-encoded photo would fail.
    ASSERT_TRUE(served);
    const auto original = foundation::FileManager::readFile(path);
    EXPECT_EQ(served, original);
    // The shared baby store holds the first face record under the current parent.
    ASSERT_TRUE(BPResultHelper::shared().fatherInfo);
    EXPECT_EQ((*BPResultHelper::shared().fatherInfo)["left"], box.left);
    EXPECT_EQ(BPResultHelper::shared().fImgInfoModel->key, face.imageInfoModel->key);
}

TEST_F(FacialCheckHelperTest, APhotoWithoutAFaceIsReportedAsSuch) {
    const auto delegate = check(copyPhoto("coffee.png"), Mode::aiBaby);
    ASSERT_EQ(delegate->outcomes.size(), 1u);
    EXPECT_EQ(delegate->outcomes[0].kind, "notFound");
    // A photo without a face must leave the shared baby store untouched, even in the baby mode.
    EXPECT_FALSE(BPResultHelper::shared().fatherInfo);
}

TEST_F(FacialCheckHelperTest, TwoFacesShareOneUploadRecord) {
    // The two face photos side by side, each scaled to 400 points high.
    const auto left = gfx::Image::fromFile(testsupport::testPhotoPath("astronaut.png"));
    const auto right = gfx::Image::fromFile(testsupport::testPhotoPath("grace_hopper.jpg"));
    ASSERT_TRUE(left && right);
    // Keeps each picture's proportions at a height of 400: a 512 by 512 photo becomes 400 wide.
    const double leftWidth = 400 * left->size().width / left->size().height;
    const double rightWidth = 400 * right->size().width / right->size().height;
    // Drawn at scale 1, so that points and pixels agree and the face boxes can be compared with
    // leftWidth, the seam between the two photos.
    const auto both = gfx::Image::render({leftWidth + rightWidth, 400}, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(*left, {0, 0, leftWidth, 400});
        canvas.drawImage(*right, {leftWidth, 0, rightWidth, 400});
    });
    ASSERT_TRUE(both);
    const auto path = writeFile(*both->encodeJPEG(0.9), "both.jpg");

    const auto delegate = check(path);
    ASSERT_EQ(delegate->outcomes.size(), 1u);
    ASSERT_EQ(delegate->outcomes[0].kind, "succeed");
    const auto& faces = delegate->outcomes[0].faces;
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_LT(faces[0]->faceRectangleModel.left, leftWidth);
    EXPECT_GT(faces[1]->faceRectangleModel.left, leftWidth);
    // This compares pointers: both faces must refer to the same record object, not to equal copies
    // of it.
    EXPECT_EQ(faces[0]->imageInfoModel, faces[1]->imageInfoModel);
    EXPECT_EQ(faces[0]->imageInfoModel->original_path, path);
}

TEST_F(FacialCheckHelperTest, TheStoreTagFollowsTheModeAndTheCountry) {
    struct Case {
        Mode mode;
        const char* country;
        int tag;
    };
    // China has tag 5 and the US tag 4 in either mode. The lower-case "cn" shows that the letter
    // case of the country code makes no difference.
    const Case cases[] = {{Mode::oldFacial, "CN", 5},
                          {Mode::aiBaby, "cn", 5},
                          {Mode::oldFacial, "US", 4},
                          {Mode::aiBaby, "US", 4}};
    // This small picture has no face in it, so each case ends in "notFound". The request is still
    // sent, and the tag can be read from it.
    const auto path = writeFile(testsupport::testJPEG(), "small.jpg");
    for (const auto& c : cases) {
        inCountry(c.country);
        // Drops the earlier cases' requests, so the record read below belongs to this country and
        // mode.
        standIn->clearExchanges();
        const auto delegate = check(path, c.mode);
        EXPECT_EQ(delegate->outcomes.at(0).kind, "notFound")
            << c.country << " " << delegate->outcomes.at(0).message;
        EXPECT_EQ(lastImageRecord()["clound_tag"], c.tag) << c.country;
        const auto record = lastImageRecord();
        EXPECT_TRUE(record.contains("key") && record.contains("etag") && record.contains("image_width") &&
                    record.contains("image_height"));
    }
}

TEST_F(FacialCheckHelperTest, WithoutAModeThePhotoGoesToS3) {
    // This reference belongs to the bundle in place now, so it is used only before useBundle
    // replaces that bundle.
    const auto& settings = foundation::Bundle::main()->settings();
    // The server takes its bucket and keys from the app's settings, so that it accepts what the
    // uploader signs with the same values. It has to exist before the settings change below, which
    // asks it for its endpoint.
    s3 = std::make_unique<testsupport::LocalS3Server>(
        settings["objectStore"]["s3"]["bucket"].get<std::string>(),
        settings["sdk"]["identityPool"]["accessKey"].get<std::string>(),
        settings["sdk"]["identityPool"]["secret"].get<std::string>());
    ZENTROVA_REQUIRE_S3_SERVER(*s3);
    useBundle(pointStoresAtStandIns());
    // The constructor's stores were read from the earlier bundle, so they are read again. The
    // uploader's configuration likewise comes after the new settings.
    standIn->setFaceStores(services::FaceStores::fromMainBundle());
    ASSERT_TRUE(AWSUploadHelper::configureDefaultServiceConfiguration());

    const auto delegate = check(copyPhoto("grace_hopper.jpg"), Mode::none);
    ASSERT_EQ(delegate->outcomes.size(), 1u);
    EXPECT_EQ(delegate->outcomes[0].kind, "succeed");
    // Without a mode the tag is 3, which differs from both OSS tags.
    EXPECT_EQ(lastImageRecord()["clound_tag"], 3);
}

TEST_F(FacialCheckHelperTest, EveryOtherAnswerHasItsOutcome) {
    struct Case {
        const char* name;
        services::ScriptedReply reply;
        std::string kind;
        std::string message;
    };
    // An empty optional leaves "face_info" out of the reply, while an empty array keeps it in with
    // nothing inside. The two have different outcomes below: "fail" for the first and "notFound"
    // for the second.
    const auto success = [](std::optional<json> faceInfo) {
        json reply = {{"status_result", {{"status_code", "SUCCESS"}}}};
        if (faceInfo) {
            reply["face_info"] = *faceInfo;
        }
        services::ScriptedReply scripted;
        scripted.json = reply;
        return scripted;
    };
    const auto code = [](const char* status) {
        services::ScriptedReply scripted;
        scripted.json = json{{"status_result", {{"status_code", status}}}};
        return scripted;
    };
    services::ScriptedReply notJSON;
    // The body is a quoted string, so the reply is no object with a status to read.
    notJSON.rawBody = "\"not a reply\"";
    // A status code the helper does not know becomes the message of the failure, as with
    // IMAGE_TOO_SMALL. Replies that succeed in name but hold no usable faces fail with an empty
    // message; a list of the numbers 1 and 2 counts as that, not as "no face found".
    const Case cases[] = {
        {"bad face", code("BAD_FACE"), "badFace", ""},
        {"another code", code("IMAGE_TOO_SMALL"), "fail", "IMAGE_TOO_SMALL"},
        {"empty face list", success(json::array()), "notFound", ""},
        {"no face list", success(std::nullopt), "fail", ""},
        {"faces that are no objects", success(json::array({1, 2})), "fail", ""},
        {"not JSON", notJSON, "fail", ""},
    };
    const auto path = writeFile(testsupport::testJPEG(), "small.jpg");
    for (const auto& c : cases) {
        // Only the service's answer is scripted. The photo is still uploaded in every case, so
        // each one passes through the whole check.
        standIn->script(kDetect, c.reply);
        const auto delegate = check(path);
        ASSERT_EQ(delegate->outcomes.size(), 1u) << c.name;
        EXPECT_EQ(delegate->outcomes[0].kind, c.kind) << c.name;
        EXPECT_EQ(delegate->outcomes[0].message, c.message) << c.name;
    }
    // None of these answers may leave a face in the shared baby store.
    EXPECT_FALSE(BPResultHelper::shared().fatherInfo);
}

TEST_F(FacialCheckHelperTest, AnUploadThatFailsAsksTheServiceNothing) {
    // Nothing listens on the chosen port, so the connection fails before any photo is stored.
    useBundle([](json&, json& settings) {
        settings["objectStore"]["oss"]["endpoint"] =
            "http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort());
    });
    const auto delegate = check(writeFile(testsupport::testJPEG(), "small.jpg"));
    ASSERT_EQ(delegate->outcomes.size(), 1u);
    EXPECT_EQ(delegate->outcomes[0].kind, "fail");
    // Only the presence of a message is checked, since its wording depends on how the connection
    // failed.
    EXPECT_FALSE(delegate->outcomes[0].message.empty());
    EXPECT_EQ(standIn->exchangeCount(kDetect), 0u);
}

TEST_F(FacialCheckHelperTest, AClearedDelegateHearsNothingWhileTheBabyStoreKeepsTheFace) {
    // The store files the face under the parent set here, so the result is expected in motherInfo
    // while fatherInfo stays empty.
    BPResultHelper::shared().parentType = ParentType::mother;
    auto delegate = std::make_shared<RecordingDelegate>();
    auto helper = std::make_shared<FacialCheckHelper>(copyPhoto("grace_hopper.jpg"));
    helper->isAIBabyMode = true;
    helper->delegate = delegate;
    helper->check();
    // The owner abandons the check and lets go of it while it runs.
    helper->delegate.reset();
    // The test gives up its last reference while the check runs. The face must still reach the
    // store, so a running check may not depend on its owner keeping it.
    helper.reset();
    // The delegate will stay silent, so the store itself is the sign that the check has finished.
    // The idle run that follows gives a stray delegate call time to show.
    waitFor([] { return BPResultHelper::shared().motherInfo.has_value(); });
    testsupport::runUntilIdle();
    EXPECT_TRUE(delegate->outcomes.empty());
    EXPECT_FALSE(BPResultHelper::shared().fatherInfo);
    EXPECT_TRUE(BPResultHelper::shared().mImgInfoModel);
}

TEST(FaceInfoModel, ReadsEachFieldOrItsDefault) {
    struct Case {
        json record;
        std::int64_t age, ethnicity;
        std::string gender;
        bool glass;
        std::int64_t top, left, width, height;
    };
    // A value of the wrong type counts as missing and is not converted: the text "31" gives age 0,
    // 2.5 gives ethnicity 0, and the number 1 leaves the glass flag false. A record that is no
    // object at all gives every default.
    const Case cases[] = {
        {{{"age", 31},
          {"ethnicity", 2},
          {"glass_flag", true},
          {"gender", "M"},
          {"top", 10},
          {"left", 20},
          {"width", 100},
          {"height", 120}},
         31,
         2,
         "M",
         true,
         10,
         20,
         100,
         120},
        {{{"age", "31"}, {"ethnicity", 2.5}, {"glass_flag", 1}, {"top", "10"}}, 0, 0, "", false, 0, 0, 0, 0},
        {json::array(), 0, 0, "", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const FaceInfoModel face(c.record);
        EXPECT_EQ(face.age, c.age) << c.record;
        EXPECT_EQ(face.ethnicity, c.ethnicity) << c.record;
        EXPECT_EQ(face.gender, c.gender) << c.record;
        EXPECT_EQ(face.hasGlass, c.glass) << c.record;
        EXPECT_EQ(face.faceRectangleModel.top, c.top) << c.record;
        EXPECT_EQ(face.faceRectangleModel.left, c.left) << c.record;
        EXPECT_EQ(face.faceRectangleModel.width, c.width) << c.record;
        EXPECT_EQ(face.faceRectangleModel.height, c.height) << c.record;
        // The constructor never fills in the upload record, which is attached separately.
        EXPECT_FALSE(face.imageInfoModel);
    }
}

TEST_F(FacialCheckHelperTest, TheImageAddressTakesTheCountrysCDNBase) {
    useBundle([](json&, json& settings) {
        settings["faceCDN"] = {{"domestic", "https://cdn.cn.example/"}, {"overseas", "https://cdn.example/"}};
    });
    FaceInfoModel face(json::object());
    // Without an upload record there is no key, so the address is empty and not a bare CDN base.
    EXPECT_EQ(face.imageURL(), "");
    auto record = S3ImageInfoModel::initWithDict({{"key", "image/face/20260101/abc/1.jpg"}});
    face.imageInfoModel = std::make_shared<S3ImageInfoModel>(record);
    struct Case {
        const char* country;
        const char* url;
    };
    const Case cases[] = {{"CN", "https://cdn.cn.example/image/face/20260101/abc/1.jpg"},
                          {"US", "https://cdn.example/image/face/20260101/abc/1.jpg"}};
    // One face object gives both addresses in turn, so the base is chosen at each call and must
    // not be stored with the face.
    for (const auto& c : cases) {
        inCountry(c.country);
        EXPECT_EQ(face.imageURL(), c.url) << c.country;
    }
}

}  // namespace
