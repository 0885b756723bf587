// Baby similarity from a launched app: the home list's similarity row, as the store module delivers
// it, opens the entry screen with the home's templates; and both parents through the camera and the
// face check, then generate, lead to the result screen's three cards.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"
#include "tools/objectstore/OSSStandIn.h"

namespace {

// Brings a launched app to the similarity entry screen by the steps a user takes. Tracking,
// country and any changed settings have to be in place before launch; openEntry then waits for the
// home and its data, taps the row and hands back the screen.
class BabySimilarEntryTest : public apptest::AppHarness {
protected:
    template <typename Screen>
    [[nodiscard]] std::shared_ptr<Screen> top() const {
        // Gives null while there is no root, no navigation stack or a different screen on top, so
        // it can be polled during a transition.
        auto root = rootController();
        auto* stack = root ? root->navigationController() : nullptr;
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // From the launched app's home, its list's similarity row, as a user taps it.
    std::shared_ptr<BabySimilarVC> openEntry() {
        // The ASSERT macros cannot be used in a function that returns a value, so each failure is
        // recorded by hand and null returned; the tests assert on the result.
        if (!settleUntil([&] { return homeOnTop(); }, 20)) {
            ADD_FAILURE() << "no home: "
                          << (rootController() ? ui::runtimeClassName(*rootController()) : "none");
            return nullptr;
        }
        auto home = top<HomeViewController>();
        // Searches anew at each use, because a reload of the list between polls would invalidate a
        // kept iterator.
        const auto similarRow = [&] {
            const auto& rows = home->dataSource;
            return std::find_if(rows.begin(), rows.end(), [](const HomeItemModel& item) {
                return item.type == HomeItemType::BabySimilar;
            });
        };
        // The null check must stay first, since the search dereferences home. The row alone is not
        // enough: tapped before the templates arrive, it would have none to hand on.
        if (!home || !settleUntil([&] {
                return similarRow() != home->dataSource.end() &&
                       !home->babySimilarModules->babySimilarDataSource.empty();
            })) {
            ADD_FAILURE() << "no similarity row with templates";
            return nullptr;
        }
        // Counted before the tap, as the number the opened screen is compared with.
        const auto templates = home->babySimilarModules->babySimilarDataSource.size();
        home->didSelectRowAt(
            *home->tableView(),
            ui::IndexPath::forRow(static_cast<int>(similarRow() - home->dataSource.begin()), 0));
        if (!settleUntil([&] { return static_cast<bool>(top<BabySimilarVC>()); })) {
            ADD_FAILURE() << "the row opened no entry screen";
            return nullptr;
        }
        auto screen = top<BabySimilarVC>();
        EXPECT_EQ(screen->dataSource.size(), templates) << "the home's templates are handed on";
        return screen;
    }
};

TEST_F(BabySimilarEntryTest, TheHomeListsRowOpensTheEntryScreen) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    auto screen = openEntry();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->facialEnterType, FacialEnterType::HomeList);
    EXPECT_EQ(events("c000_face_ent").size(), 1u);
}

TEST_F(BabySimilarEntryTest, BothParentsThroughTheCameraAndGenerateGiveThreeResultCards) {
    decideTracking();
    testsupport::setCountry("US");
    // Created before the settings are changed, because its base URL is written into them, and kept
    // in this scope so that it serves requests until the test ends.
    auto oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
    const auto camera = home.path() / "camera";
    changeSettings([&](nlohmann::json&, nlohmann::json& settings) {
        const std::string base = oss->baseURL();
        settings["objectStore"]["oss"]["endpoint"] = base;
        // Each CDN name has its own bucket group: "domestic" reads the "china" bucket and
        // "overseas" the "other" one, giving base URL, slash, bucket, slash.
        for (const auto& [cdn, group] : {std::pair{"domestic", "china"}, std::pair{"overseas", "other"}}) {
            settings["faceCDN"][cdn] =
                base + "/" + settings["objectStore"]["oss"][group]["bucket"].get<std::string>() + "/";
        }
        // Both cameras read the same folder, so the photo is found whichever one the screen uses.
        settings["camera"] = {{"front", camera.string()}, {"back", camera.string()}};
    });
    standIn->setFaceStores(services::FaceStores::fromMainBundle());
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    // Granted beforehand, so no permission prompt interrupts the walk.
    sys::Permissions::shared().setStatus(sys::PermissionKind::camera, sys::AuthorizationStatus::authorized);
    launch();
    const auto entry = openEntry();
    ASSERT_TRUE(entry);

    for (const auto& [tile, photo] :
         {std::pair{entry->fatherV(), "grace_hopper.jpg"}, std::pair{entry->motherV(), "astronaut.png"}}) {
        SCOPED_TRACE(photo);
        // Emptied for each parent, so that the mother's shot cannot pick up the father's photo.
        std::filesystem::remove_all(camera);
        std::filesystem::create_directories(camera);
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), camera / photo);
        tile->clickAddPic();
        ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<TakePhotoVC>()); }, 5));
        const auto shooter = top<TakePhotoVC>();
        shooter->clickShot();
        ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<PhotoEditViewController>()); }, 5));
        top<PhotoEditViewController>()->onConfirmButtonClick();
        // Compares with the same instance, not just the type: a fresh entry screen would have lost
        // the first parent. The long limit leaves time for the face check.
        ASSERT_TRUE(settleUntil([&] { return top<BabySimilarVC>() == entry; }, 20));
        // The local pointer keeps the camera screen alive after it has left the stack, so its
        // session is stopped by hand before the next pass empties the folder.
        if (shooter->takePhoto && shooter->takePhoto->captureSession) {
            shooter->takePhoto->captureSession->stopRunning();
        }
        settle(3);
    }
    ASSERT_TRUE(entry->predictionHelper->fatherModel && entry->predictionHelper->motherModel);

    entry->nextBtn()->unlockClick();
    ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<BabySimilarResultVC>()); }, 5));
    const auto result = top<BabySimilarResultVC>();
    // The cards are read once the requests are over; before that, their states and pictures may be
    // incomplete.
    ASSERT_TRUE(settleUntil([&] { return !result->isRequesting; }, 20));
    ASSERT_EQ(result->cellDataSource.size(), 3u);
    // A set of raw pixels drops duplicates: if two of the three cards showed the same picture, its
    // size would be 2.
    std::set<std::vector<std::uint8_t>> pictures;
    for (const auto& card : result->cellDataSource) {
        EXPECT_EQ(card.status, CellState::success);
        ASSERT_TRUE(card.babyImage);
        pictures.insert(card.babyImage->toRGBA());
    }
    EXPECT_EQ(pictures.size(), 3u) << "three different pictures";
    EXPECT_EQ(standIn->exchangeCount("/api/public/v1/graphics/portrait_zeroshot_baby"), 3u);
    // One event stands for the whole result, although three portrait requests were made.
    EXPECT_EQ(events("a000_effect_result").size(), 1u);
}

}  // namespace
