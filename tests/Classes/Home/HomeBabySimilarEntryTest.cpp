// The home's ways into baby similarity against the local stand-ins: the feature list's row and the
// banner's page open the entry screen with the home's templates; the road from the home's row
// through both parents' camera flows to the result screen that generate opens; and on from there, as
// a user goes: the picker's chips, generate, the batch of three staggered requests under the loading
// view, three cards, save all into the photo library, and a failed bucket's retry card filled by a
// retry.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Common/UI/Widget/BaseEffectButton.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Asset.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tools/objectstore/OSSStandIn.h"

using nlohmann::json;

namespace {

constexpr const char* kBabyPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

class HomeBabySimilarEntryTest : public analyticstest::AnalyticsTest {
protected:
    // A case that ended before start built the host has nothing to unwind. Otherwise this runs
    // after the framework's TearDown and before the members are destroyed.
    ~HomeBabySimilarEntryTest() override {
        if (!host) {
            return;
        }
        // Delayed work gets five seconds while the screens exist. The fixture's own references go
        // next, so that clearing the root controller can release the stack while the host still
        // runs.
        host->advance(5);
        homeScreen.reset();
        navigation.reset();
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    // The home at the root of the stack, with the object store and a camera that sees `photo`.
    void start(const char* photo = "astronaut.png") {
        // The store comes first because its base address is written into the settings below.
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        const auto app = foundation::Bundle::main()->bundlePath();
        // The local hides the method of the same name, hence the this-> in the call.
        const auto cameraFolder = this->cameraFolder();
        cameraSees(photo);
        startStandIn([&](json&, json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
            // Both regions lead to the same local store and differ only in the bucket within the
            // path, so an upload stays local whichever region is picked.
            settings["faceCDN"]["domestic"] =
                base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
            settings["faceCDN"]["overseas"] =
                base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
            // Front and back share one folder, so the flow sees the same photo whichever camera it
            // opens.
            settings["camera"] = {{"front", cameraFolder.string()}, {"back", cameraFolder.string()}};
        });
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
        // The screens load their strings, images and animations through the fixture's bundle, so
        // these are linked in before the launch. Creating a link that already exists throws, which
        // limits start to one call per case.
        for (const char* entry : {"en.lproj", "images", "animations"}) {
            std::filesystem::create_directory_symlink(app / entry, bundle->path() / entry);
        }
        ui::Application::shared().launch(nullptr);
        // The home's ads would hold a row's tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
        homeScreen = ui::make<HomeViewController>();
        navigation = ui::make<ui::NavigationController>(homeScreen);
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        settle();
        // The home loads its templates asynchronously and hands its list on to the entry screen.
        // Without this wait a case could open the row with a list that is still empty.
        waitFor([&] { return homeScreen->babySimilarModules->babySimilarDataSource.size() == 8; });
    }
    [[nodiscard]] std::filesystem::path cameraFolder() const { return home.path() / "camera"; }
    // What the camera shows from its next start on.
    void cameraSees(const char* photo) const {
        // The folder is emptied first, so it holds exactly one picture and there is no doubt which
        // one the camera shows.
        std::filesystem::remove_all(cameraFolder());
        std::filesystem::create_directories(cameraFolder());
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), cameraFolder() / photo);
    }
    // Time moves first here, which suits screen transitions. Where requests are in flight, run is
    // used instead, because it drains before the clock moves.
    void settle(double seconds = 0.1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Replaces the home's list with a single item, so index 0 is certain to be the similarity row.
    // The result is null when another screen ended up on top, and callers assert on it.
    std::shared_ptr<BabySimilarVC> openRow() {
        HomeItemModel item;
        item.type = HomeItemType::BabySimilar;
        homeScreen->dataSource = {item};
        homeScreen->didSelectRowAt(*homeScreen->tableView(), ui::IndexPath{0, 0});
        settle(1);
        return std::dynamic_pointer_cast<BabySimilarVC>(navigation->topViewController());
    }
    // One parent through the camera: the tile opens it, the shutter opens the photo edit screen, and
    // confirming runs the real face check, which returns to the entry screen by its class name.
    void takePhoto(const std::shared_ptr<BabySimilarVC>& entry, const std::shared_ptr<BPSelectView>& tile) {
        tile->clickAddPic();
        settle(1);
        // The asserts in this helper end only the helper, so a caller still checks the tile's
        // image or the next button afterwards.
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->topViewController());
        ASSERT_TRUE(camera);
        ASSERT_TRUE(camera->isAIBabyMode);
        camera->clickShot();
        settle(1);
        auto edit = std::dynamic_pointer_cast<PhotoEditViewController>(navigation->topViewController());
        ASSERT_TRUE(edit);
        edit->onConfirmButtonClick();
        // The flag is already up when the confirm call returns, so waiting for it to drop cannot
        // end before the check has begun.
        ASSERT_TRUE(edit->isScanningPhoto);
        waitFor([&] { return !edit->isScanningPhoto; });
        settle(1);
        EXPECT_EQ(navigation->topViewController(), entry);
        // The local pointer keeps the camera screen alive after it has left the stack, so its
        // capture session is stopped by hand.
        if (camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
        // Three more seconds let delayed work of this flow finish before the next tile is opened.
        settle(3);
    }

    // Lets the stand-ins answer what is already asked, then moves the clock (the batches' stagger
    // counts from the requests that have left).
    void run(double seconds) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // The baby maker's requests so far: each body's "apperance_slider".
    [[nodiscard]] std::vector<std::string> sliders() const {
        // Entries keep the order of the exchanges. A body without the field adds an empty string,
        // so such a request still shows up in the count, while one whose body is not JSON is left
        // out.
        std::vector<std::string> out;
        for (const auto& exchange : standIn->exchanges()) {
            if (exchange.request.path() == kBabyPath && exchange.verdict.bodyJSON) {
                out.push_back(exchange.verdict.bodyJSON->value("apperance_slider", ""));
            }
        }
        return out;
    }
    // One entry per model in display order; an empty optional stands for a card that has no state
    // yet.
    [[nodiscard]] static std::vector<std::optional<CellState>> cards(const BabySimilarResultVC& result) {
        std::vector<std::optional<CellState>> out;
        for (const auto& model : result.cellDataSource) {
            out.push_back(model.status);
        }
        return out;
    }
    // The view has to sit directly on the window. One that exists but has been taken off does not
    // count as shown.
    [[nodiscard]] bool loadingShown(const BabySimilarResultVC& result) const {
        return result.fullLoadingView && result.fullLoadingView->superview() == &host->window();
    }

    // Members are destroyed in reverse order, so the store, declared first, outlives the host and
    // the screens that send requests to it.
    std::unique_ptr<objectstore::OSSStandIn> oss;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> homeScreen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(HomeBabySimilarEntryTest, TheRowAndTheBannerPageOpenTheScreenWithTheHomesTemplates) {
    start();
    const auto& templates = homeScreen->babySimilarModules->babySimilarDataSource;
    struct Case {
        bool banner;
        FacialEnterType enter;
    };
    // The row goes first and the banner second; the events below are compared by index and rely on
    // that order.
    for (const Case c : {Case{false, FacialEnterType::HomeList}, Case{true, FacialEnterType::Banner}}) {
        std::shared_ptr<BabySimilarVC> screen;
        if (c.banner) {
            HomeItemModel item;
            item.type = HomeItemType::BabySimilar;
            homeScreen->bannerDataSource = {item};
            homeScreen->bannerDidClick(0);
            settle(1);
            screen = std::dynamic_pointer_cast<BabySimilarVC>(navigation->topViewController());
        } else {
            screen = openRow();
        }
        ASSERT_TRUE(screen) << c.banner;
        EXPECT_EQ(screen->facialEnterType, c.enter);
        ASSERT_EQ(screen->dataSource.size(), templates.size());
        EXPECT_EQ(screen->dataSource.front(), templates.front()) << "the home's own list is handed on";
        (void)navigation->popToRootViewController(false);
        // The popped screen gets three seconds to wind down before the next way in is tried.
        settle(3);
    }
    const auto entered = storedEvents("c000_face_ent");
    // Each visit stores one entry event, whichever way it came.
    ASSERT_EQ(entered.size(), 2U);
    for (std::size_t i = 0; i < entered.size(); ++i) {
        const auto fields = analyticstest::fieldsOf(entered[i]);
        EXPECT_EQ(fields.enter, std::to_string(rawValue(FacialType::BabySimilar)));
        EXPECT_EQ(fields.associate,
                  std::to_string(rawValue(i == 0 ? FacialEnterType::HomeList : FacialEnterType::Banner)));
    }
    const auto banner = storedEvents("c000_home_tab");
    // Two visits but one event: only the banner tap reports it, the row does not.
    ASSERT_EQ(banner.size(), 1U);
    EXPECT_EQ(analyticstest::fieldsOf(banner.front()).enter, "5");
    EXPECT_EQ(analyticstest::fieldsOf(banner.front()).tab, "babysimilar");
}

TEST_F(HomeBabySimilarEntryTest, FromTheHomeThroughBothCameraFlowsToTheResultScreen) {
    start();
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    // The permission is granted up front, so the tile leads straight to the camera screen that
    // takePhoto expects.
    sys::Permissions::shared().setStatus(sys::PermissionKind::camera, sys::AuthorizationStatus::authorized);
    const auto entry = openRow();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dataSource.size(), 8U);

    takePhoto(entry, entry->fatherV());
    EXPECT_TRUE(entry->fatherV()->parentIv()->image());
    EXPECT_FALSE(entry->nextBtn()->isUserInteractionEnabled()) << "one parent is not enough";
    takePhoto(entry, entry->motherV());
    ASSERT_TRUE(entry->motherV()->parentIv()->image());
    ASSERT_TRUE(entry->predictionHelper->fatherModel && entry->predictionHelper->motherModel);
    EXPECT_TRUE(entry->nextBtn()->isUserInteractionEnabled());
    // The entry screen has come back twice by now, once per parent, yet a single event is stored.
    EXPECT_EQ(storedEvents("f000_finish_photoshow").size(), 1U) << "sent when the entry reappears";

    // Calls the action directly, so there is no press effect to wait for; the next case taps the
    // button through the window instead.
    entry->nextBtn()->unlockClick();
    settle(1);
    auto result = std::dynamic_pointer_cast<BabySimilarResultVC>(navigation->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->facialEnterType, FacialEnterType::HomeList);
    const auto& model = result->paramModel;
    // The picker was not touched, so these values come from its initial choice. The next case
    // picks other chips and gets a different id and template.
    EXPECT_EQ(model.race_id, "151679");
    EXPECT_EQ(BPDataHelper::templateCode(model.extraParam), "similar_white_girl");
    ASSERT_TRUE(model.fatherFaceModel && model.motherFaceModel);
    // The result screen works with the entry screen's own face model, which already carries the
    // address of the uploaded photo.
    EXPECT_EQ(model.fatherFaceModel, entry->predictionHelper->fatherModel);
    EXPECT_FALSE(model.fatherFaceModel->imageURL().empty()) << "the photo was uploaded";
    EXPECT_FALSE(model.motherFaceModel->imageURL().empty());
    ASSERT_TRUE(model.fatherImg && model.momImg);
    EXPECT_EQ(model.fatherImg->size(), entry->fatherV()->parentIv()->image()->size());
}

TEST_F(HomeBabySimilarEntryTest, FromTheHomeToThreePicturesSavedAndAFailedBucketRetried) {
    start();
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    sys::Permissions::shared().setStatus(sys::PermissionKind::camera, sys::AuthorizationStatus::authorized);
    // Save all writes into the photo library, so this case needs a second permission besides the
    // camera.
    sys::Permissions::shared().setStatus(sys::PermissionKind::photoLibrary,
                                         sys::AuthorizationStatus::authorized);
    const auto entry = openRow();
    ASSERT_TRUE(entry);
    // Two different parents, so the buckets' blends differ.
    cameraSees("grace_hopper.jpg");
    takePhoto(entry, entry->fatherV());
    // The photo is swapped between the two flows, before the second tile starts the camera again.
    cameraSees("astronaut.png");
    takePhoto(entry, entry->motherV());
    ASSERT_TRUE(entry->nextBtn()->isUserInteractionEnabled());

    // A boy with the darkest skin tone, chosen on the picker's chips.
    auto& picker = *entry->babyCustomView();
    // Chips are picked by position: item 1 is the boy and, below, item 3 the darkest skin tone.
    // Both are real taps, so the cells must be laid out on screen.
    ASSERT_TRUE(host->tap(*picker.genderView()->collectionView()->cellForItem(ui::IndexPath::forItem(1, 0))));
    ASSERT_TRUE(
        host->tap(*picker.ethnicityView()->collectionView()->cellForItem(ui::IndexPath::forItem(3, 0))));
    settle(0.5);
    EXPECT_EQ(picker.genderView()->genderType(), babyGenderType::boy);
    EXPECT_EQ(picker.ethnicityView()->ethnicityType(), babyEthnicityType::black);

    // Two runs from the entry screen: every bucket answered, then the first one refused once.
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "the first bucket fails" : "three pictures");
        standIn->clearScripts();
        standIn->clearExchanges();
        if (firstFails) {
            // The refusal is tied to the slider value 0.3 in the body, so only the first bucket
            // gets it and the other two are answered as usual.
            services::ScriptedReply refused;
            refused.json = json{{"error_code", 1002}, {"error_msg", "parent unavailable"}};
            standIn->scriptForBody(kBabyPath, "apperance_slider", "0.3", refused);
        }
        // The button acts once its press effect has sprung back.
        ASSERT_TRUE(host->tap(*entry->nextBtn()));
        run(BaseEffectButton::kDefaultDuration);
        auto result = std::dynamic_pointer_cast<BabySimilarResultVC>(navigation->topViewController());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->paramModel.race_id, "151665");
        EXPECT_EQ(BPDataHelper::templateCode(result->paramModel.extraParam), "similar_black_boy");

        // The loading view covers the window while the buckets leave 0, 5 and 10 seconds apart.
        EXPECT_TRUE(loadingShown(*result));
        // No time passes here: the call only drains, so the first request has left before the
        // stagger starts to count.
        run(0);
        EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3"}));
        // 4.9 seconds is just short of the five-second gap, so there is still one request. The 0.1
        // that follows completes it and 0.5 leaves; five more seconds bring 0.7.
        run(4.9);
        EXPECT_EQ(sliders().size(), 1u);
        EXPECT_TRUE(loadingShown(*result));
        run(0.1);
        EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3", "0.5"}));
        EXPECT_TRUE(loadingShown(*result));
        run(5);
        EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3", "0.5", "0.7"}));
        for (const auto& exchange : standIn->exchanges()) {
            // Other exchanges are in the list as well, so only the baby maker's are checked. Each
            // of them must name the chosen template and the uploaded photos of both parents.
            if (exchange.request.path() == kBabyPath) {
                const std::string body = exchange.request.body;
                EXPECT_NE(body.find("similar_black_boy"), std::string::npos);
                EXPECT_NE(body.find(entry->predictionHelper->fatherModel->imageURL()), std::string::npos);
                EXPECT_NE(body.find(entry->predictionHelper->motherModel->imageURL()), std::string::npos);
            }
        }
        // The loading view goes away after the third bucket, in the failing run too: one refusal
        // neither ends the batch early nor leaves the window covered.
        EXPECT_FALSE(loadingShown(*result));
        run(3);
        // A refused bucket keeps its place, so there are three cards in both runs.
        EXPECT_EQ(result->resultContentView()->collectionView()->items().size(), 3u);

        if (!firstFails) {
            EXPECT_EQ(cards(*result), (std::vector<std::optional<CellState>>{
                                          CellState::success, CellState::success, CellState::success}));
            // The set compares raw pixels, so it reaches three only if no two pictures are alike.
            std::set<std::vector<std::uint8_t>> distinct;
            for (const auto& model : result->cellDataSource) {
                ASSERT_TRUE(model.babyImage);
                distinct.insert(model.babyImage->toRGBA());
            }
            EXPECT_EQ(distinct.size(), 3u) << "each bucket its own picture";

            // Save all (the button is at the page's foot): three different pictures into the library.
            const auto before = photos::Asset::fetchAssetsWithOptions().count();
            // The tap needs the button on screen, so the page is scrolled to its end. The maximum
            // keeps the offset at zero when the content is shorter than the view: 1000 against 812
            // gives 188, 700 against 812 gives 0.
            result->scrollView()->setContentOffset(
                {0, std::max(0.0, result->scrollView()->contentSize().height -
                                      result->scrollView()->bounds().height())});
            // Lets the new offset take effect before the tap is aimed at the button.
            host->pump();
            ASSERT_TRUE(host->tap(*result->saveAllBtn()));
            // Four pauses for three pictures leave one to spare after the last save.
            for (int i = 0; i < 4; ++i) {
                run(BabySimilarResultVC::kSavePause);
            }
            const auto all = photos::Asset::fetchAssetsWithOptions();
            ASSERT_EQ(all.count(), before + 3);
            std::set<std::vector<std::uint8_t>> saved;
            // The library may have held pictures already. New ones come after them, so reading
            // starts at the old count and covers exactly the three just saved.
            for (std::size_t i = before; i < all.count(); ++i) {
                const auto picture = gfx::Image::fromFile(all.objectAtIndex(i).filePath());
                ASSERT_TRUE(picture);
                saved.insert(picture->toRGBA());
            }
            EXPECT_EQ(saved.size(), 3u) << "three different pictures saved";
        } else {
            // An assert rather than an expectation, because the steps below only make sense when
            // the first card alone is waiting for a retry.
            ASSERT_EQ(cards(*result), (std::vector<std::optional<CellState>>{
                                          CellState::retry, CellState::success, CellState::success}));
            EXPECT_FALSE(result->cellDataSource[0].babyImage);
            auto card = std::dynamic_pointer_cast<BabySimilarResultCell>(
                result->resultContentView()->collectionView()->collectionView()->cellForItem(
                    ui::IndexPath::forItem(0, 0)));
            ASSERT_TRUE(card);
            EXPECT_EQ(card->state, CellState::retry);
            ASSERT_FALSE(card->actionButton()->isHidden()) << "the retry card offers retry now";

            // The retry asks for the missing bucket alone and fills its card.
            standIn->clearScripts();
            // Dropping the scripts lifts the refusal, and dropping the exchanges lets the slider
            // list below show the retry's request alone.
            standIn->clearExchanges();
            ASSERT_TRUE(host->tap(*card->actionButton()));
            EXPECT_TRUE(loadingShown(*result));
            // A single bucket has no stagger to sit through: one drain sends the request, and
            // three seconds are enough for the card to fill.
            run(0);
            run(3);
            EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3"}));
            EXPECT_EQ(cards(*result), (std::vector<std::optional<CellState>>{
                                          CellState::success, CellState::success, CellState::success}));
            EXPECT_FALSE(loadingShown(*result));
            // The cell is looked up again, since the collection may show the updated model in a
            // different cell than the one tapped.
            card = std::dynamic_pointer_cast<BabySimilarResultCell>(
                result->resultContentView()->collectionView()->collectionView()->cellForItem(
                    ui::IndexPath::forItem(0, 0)));
            ASSERT_TRUE(card);
            EXPECT_EQ(card->state, CellState::success);
            EXPECT_TRUE(card->imageView()->image()) << "the card shows its picture";
            EXPECT_TRUE(card->actionButton()->isHidden());
            // The retried picture must also differ from the two kept from the first attempt.
            std::set<std::vector<std::uint8_t>> distinct;
            for (const auto& model : result->cellDataSource) {
                ASSERT_TRUE(model.babyImage);
                distinct.insert(model.babyImage->toRGBA());
            }
            EXPECT_EQ(distinct.size(), 3u);
        }

        // Back to the entry screen, whose parents and choice stay for the next run.
        result->closeResult();
        run(1);
        EXPECT_EQ(navigation->topViewController(), entry);
        // Work the closed result screen left behind runs out here, before the next pass clears the
        // exchanges and starts counting.
        run(5);
    }
}

}  // namespace
