// The face-ageing road from a launched app, against the local stand-ins: the home's face-ageing
// banner page, the start screen, the camera showing the front source's face, the photo edit screen
// and its face check, the edit screen unlocked by the normal plan's rewarded video, the aged picture
// from the local service beside the photo; another age asks again, and the first age comes back from
// the cache without a request.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/system/Permissions.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"
#include "tools/objectstore/OSSStandIn.h"

using nlohmann::json;

namespace {

// The object store the face check uploads to and the folder the front camera reads, made before the
// harness writes the settings that point at them.
struct FaceRoadStores {
    FaceRoadStores() {
        // The process id keeps test processes that run side by side apart, and the counter does
        // the same for fixtures within one process. Each fixture so gets a folder of its own that
        // its destructor can remove whole.
        static int made = 0;
        front = std::filesystem::temp_directory_path() /
                ("zentrova-front-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::create_directories(front);
        std::filesystem::copy_file(testsupport::testPhotoPath("astronaut.png"), front / "astronaut.png");
    }
    ~FaceRoadStores() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test process.
        std::error_code ignored;
        std::filesystem::remove_all(front, ignored);
    }
    void configure(json& settings) {
        // The local store is built from the settings as they arrive, and only then is there a base
        // URL to write back into them.
        oss =
            std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromSettings(settings));
        const std::string base = oss->baseURL();
        settings["objectStore"]["oss"]["endpoint"] = base;
        // With base B and bucket b the prefix becomes B/b/. The bucket names must already be in
        // the settings: a missing one reads as null, and get<std::string>() throws on null.
        settings["faceCDN"]["domestic"] =
            base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
        settings["faceCDN"]["overseas"] =
            base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
        // This assignment replaces the whole camera object, so any other key it held is dropped.
        settings["camera"] = {{"front", front.string()}};
    }

    std::filesystem::path front;
    std::unique_ptr<objectstore::OSSStandIn> oss;
};

// FaceRoadStores stands first among the bases, so it is built before the harness and destroyed
// after it. The picture folder and the store therefore outlast the app that uses them.
class FaceAgeingRoadTest : private FaceRoadStores, public apptest::AppHarness {
protected:
    // Keep this order: the settings are changed first, and the face stores are then read from the
    // main bundle.
    FaceAgeingRoadTest() {
        changeSettings([this](json&, json& settings) { configure(settings); });
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
    }
    ~FaceAgeingRoadTest() override {
        // The capture session is stopped here, before the base destructors run, so it no longer
        // reads from the front folder when that is deleted. An early failure leaves the weak
        // pointer empty and nothing is stopped.
        if (auto camera = cameraScreen.lock();
            camera && camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
    }
    // The plain pointer does not keep the controller alive, so top() looks it up afresh on each
    // call instead of storing it.
    [[nodiscard]] ui::NavigationController* navigation() const {
        auto root = rootController();
        return root ? root->navigationController() : nullptr;
    }
    // The cast gives null when another kind of screen is on top, so one call both fetches the
    // screen and tells whether it has arrived. The test also polls it as a wait condition.
    template <typename Screen>
    [[nodiscard]] std::shared_ptr<Screen> top() const {
        auto* stack = navigation();
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // Counts over all recorded requests, so the figure grows through the test: 0 while locked, 1
    // after the first age, 2 after the second.
    [[nodiscard]] std::size_t ageingRequests() const {
        const auto paths = requestPaths();
        return static_cast<std::size_t>(
            std::count(paths.begin(), paths.end(), std::string(OldFacialHelper::kPath)));
    }

    std::weak_ptr<TakePhotoVC> cameraScreen;
};

TEST_F(FaceAgeingRoadTest, FromTheHomeBannerToAgedPicturesAndTheCache) {
    // Tracking, country and the GDPR flag are settled before launch() so that no question holds up
    // the splash. For "US" the countdown ends after ten ticks, well inside the twenty seconds
    // allowed.
    decideTracking();
    testsupport::setCountry("US");
    AdmobGDPRManager::shared().didShowGDPRAlert = true;
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }, 20));
    auto home = top<HomeViewController>();
    ASSERT_TRUE(home);
    ASSERT_TRUE(settleUntil([&] {
        return std::any_of(home->bannerDataSource.begin(), home->bannerDataSource.end(),
                           [](const HomeItemModel& item) { return item.type == HomeItemType::OldFacial; });
    }));
    // The wait above has already proved that such a page exists, so the iterator is not compared
    // with end() before it becomes an index.
    const auto page =
        std::find_if(home->bannerDataSource.begin(), home->bannerDataSource.end(),
                     [](const HomeItemModel& item) { return item.type == HomeItemType::OldFacial; });
    home->bannerDidClick(static_cast<int>(page - home->bannerDataSource.begin()));
    settle(1);
    auto start = top<OldFacialHomeVC>();
    ASSERT_TRUE(start && start->startButton());
    EXPECT_EQ(start->facialEnterType, FacialEnterType::Banner);

    ASSERT_TRUE(host().tap(*start->startButton()));
    settle(1);
    auto camera = top<TakePhotoVC>();
    ASSERT_TRUE(camera);
    // Stored before the next assertion, because a failing ASSERT leaves the test at once and the
    // destructor still has to find the session.
    cameraScreen = camera;
    camera->tipsView()->clickClose();
    settle(0.2);
    ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
    sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized);
    settle(0.5);
    ASSERT_TRUE(camera->takePhoto->previewLayer);
    EXPECT_GT(camera->takePhoto->previewLayer->framesShown(), 0) << "the front source is live";

    ASSERT_TRUE(host().tap(*camera->shotBtn()));
    settle(1);
    auto edit = top<PhotoEditViewController>();
    ASSERT_TRUE(edit && edit->confirmButton());
    edit->onConfirmButtonClick();
    // Checked with no settling in between: the flag has to be up when the click handler returns,
    // and a wait could let the scan finish first.
    ASSERT_TRUE(edit->isScanningPhoto);
    ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<OldFacialEditVC>()); }));
    auto ageing = top<OldFacialEditVC>();
    ASSERT_TRUE(ageing->sourceImage && ageing->srcImageModel);
    EXPECT_EQ(ageing->facialEnterType, FacialEnterType::Banner);
    ASSERT_FALSE(ageing->isFromAdsPlanStyle);
    EXPECT_EQ(ageingRequests(), 0u) << "locked until the video";

    // The normal plan's unlock: the stand-in's rewarded video, watched to its end and closed.
    ASSERT_EQ(ageing->unlockBtn->superview(), ageing->view().get());
    ageing->unlockBtn->clickWatchAd();
    ASSERT_TRUE(settleUntil([] { return sdk::presentedFullScreenAd() != nullptr; }, 10));
    settle(6);
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(host().tap(*ad->closeButton()));
    // Both parts matter: a picture must be there and the download over before its pixels are taken
    // as the reference for "60".
    ASSERT_TRUE(settleUntil([&] { return ageing->resultImage.has_value() && !ageing->isDowloading; }));
    const auto sixty = ageing->resultImage->toRGBA();
    EXPECT_NE(sixty, ageing->sourceImage->toRGBA());
    EXPECT_FALSE(ageing->constractView->isLock);
    EXPECT_FALSE(ageing->bottomView->isHidden());
    EXPECT_EQ(ageingRequests(), 1u);

    const auto* eighty = ageing->selectView->groupForTag(680);
    ASSERT_TRUE(host().tap(*eighty->button));
    // The picture for the first age may still be in place when this wait begins, so the chosen age
    // is part of the condition.
    ASSERT_TRUE(settleUntil(
        [&] { return ageing->selectAgeNumber == "80" && ageing->resultImage && !ageing->isDowloading; }));
    EXPECT_NE(ageing->resultImage->toRGBA(), sixty);
    EXPECT_EQ(ageingRequests(), 2u);

    const auto* back = ageing->selectView->groupForTag(660);
    ASSERT_TRUE(host().tap(*back->button));
    // A fixed wait, not a condition: an unwanted request would need time to show up in the count
    // below.
    settle(1);
    ASSERT_TRUE(ageing->resultImage);
    EXPECT_EQ(ageing->resultImage->toRGBA(), sixty) << "the cached picture";
    EXPECT_EQ(ageingRequests(), 2u) << "no request for a cached age";
}

}  // namespace
