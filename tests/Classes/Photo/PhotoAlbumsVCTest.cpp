// The album entry and the album picker in the headless host: the permission paths, the choice of
// picker, the waits for the face scan, taps and their full-size pictures, library changes, the
// events, and the look of the recommended album.

#include "Classes/Photo/PhotoAlbumsVC.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Classes/Photo/PhotoHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Asset.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/Photo/PhotoTestFixture.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace phototest {

// Stands for the app's home screen, which the entry recognises by its class name.
class HomeViewController : public PlainScreen {};

}  // namespace phototest

namespace {

using photostest::IndexEntry;
using phototest::storedEvents;
using sys::AuthorizationStatus;
using Events = std::vector<std::vector<std::string>>;

// Photo dates are written as kBase plus whole days, so a larger factor means a newer photo. The
// lists expected below run newest first: grace_hopper at four days comes before astronaut at two.
constexpr double kDay = 86400;
constexpr double kBase = 1.7e9;

class Receiver : public AlbumHelperProtocol {
public:
    void albumHelperDidPickImage(const gfx::Image& image) override { images.push_back(image); }
    std::vector<gfx::Image> images;
};

class PhotoAlbumsVCTest : public phototest::PhotoScreenTest {
protected:
    void SetUp() override {
        PhotoScreenTest::SetUp();
        receiver = std::make_shared<Receiver>();
    }
    // home is null in the tests that present from the fixture's own screen, hence the check. A
    // screen still up is dismissed without animation and given a second to go before the entry is
    // released and the base fixture is torn down.
    void TearDown() override {
        if (home && home->presentedViewController()) {
            home->dismissViewController(false);
        }
        settle(1);
        helper.reset();
        PhotoScreenTest::TearDown();
    }
    // The window's root becomes a navigation stack with the home screen at its bottom.
    void homeRooted() {
        home = ui::make<phototest::HomeViewController>();
        host->window().setRootViewController(ui::make<ui::NavigationController>(home));
        host->pump();
        // The entry is made last because it takes home as its presenter. Until this has run, home
        // and helper are null, and a test on the platform picker makes its own helper from screen
        // instead.
        helper = AlbumHelper::make(home, receiver);
    }
    // The first letter of the path decides the source: "p0.png" becomes a plain blue picture,
    // "coffee.png" is copied from the test photos. A test photo whose name starts with "p" would
    // therefore come out as a blue square. The index is written last, once the files it names
    // exist.
    static void library(const std::vector<IndexEntry>& photos) {
        for (const auto& p : photos) {
            if (p.path.starts_with("p")) {
                photostest::writePicture(p.path, 30, 30, gfx::colors::blue);
            } else {
                photostest::copyTestPhoto(p.path, p.path);
            }
        }
        photostest::writeIndex(photos);
    }
    // The dates alternate photos without and with a face, so a correct result needs both the
    // filter and the order: from newest to oldest the faces are grace_hopper and astronaut, with
    // rocket between them.
    static std::vector<IndexEntry> facesAndOthers() {
        return {{"coffee.png", kBase + kDay},
                {"astronaut.png", kBase + 2 * kDay},
                {"rocket.jpg", kBase + 3 * kDay},
                {"grace_hopper.jpg", kBase + 4 * kDay}};
    }
    std::shared_ptr<PhotoAlbumsVC> albums() const {
        return std::dynamic_pointer_cast<PhotoAlbumsVC>(home ? home->presentedViewController() : nullptr);
    }
    // Looks at the screen that the entry presents from: home once homeRooted() has run, otherwise
    // the fixture's screen. The result is null for an alert, which lets one test tell the two
    // apart.
    std::shared_ptr<photos::ImagePickerController> platformPicker() const {
        auto presenter = home ? std::static_pointer_cast<ui::ViewController>(home) : screen;
        return std::dynamic_pointer_cast<photos::ImagePickerController>(presenter->presentedViewController());
    }
    // Opens the album screen and lets the presentation end (the scan has not run yet).
    std::shared_ptr<PhotoAlbumsVC> open() {
        helper->openAlbum();
        host->advance(0.6);
        host->pump();
        return albums();
    }
    void finishScan() {
        testsupport::runUntilIdle(60);
        settle(0.1);
    }
    static std::vector<std::string> ids(const std::vector<photos::Asset>& assets) {
        std::vector<std::string> out;
        for (const auto& a : assets) {
            out.push_back(a.localIdentifier());
        }
        return out;
    }
    std::shared_ptr<PhotoAlbumCell> cellAt(PhotoAlbumsVC& vc, int row) {
        return std::dynamic_pointer_cast<PhotoAlbumCell>(vc.collectionView()->cellForItem({0, row}));
    }

    std::shared_ptr<Receiver> receiver;
    std::shared_ptr<phototest::HomeViewController> home;
    std::shared_ptr<AlbumHelper> helper;
};

TEST_F(PhotoAlbumsVCTest, TheFirstOpeningWaitsForTheFirstSliceThenShowsTheFaces) {
    struct Case {
        const char* what;
        std::vector<IndexEntry> photos;
        std::vector<std::string> shown;
        std::string enter, position;
    };
    // enter is the value expected in the third field of the show event; position picks which title
    // to expect. In the second case rocket is a day newer than coffee and so comes first.
    const Case cases[] = {
        {"faces", facesAndOthers(), {"ID-grace_hopper.jpg", "ID-astronaut.png"}, "1", "suc"},
        {"no face",
         {{"coffee.png", kBase + kDay}, {"rocket.jpg", kBase + 2 * kDay}},
         {"ID-rocket.jpg", "ID-coffee.png"},
         "2",
         "fail"},
    };
    homeRooted();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // PhotoHelper and the defaults are shared by both cases. Without this reset of the files,
        // the stored outcome, the cache in memory and the face list, the second case would start
        // with the first one's faces known and would not show the wait of a first opening.
        std::filesystem::remove_all(photostest::libraryFolder());
        foundation::UserDefaults::standard().removeObjectForKey(PhotoHelper::kFaceCacheKey);
        PhotoHelper::shared().faceCacheDic.clear();
        PhotoHelper::shared().faceList.clear();
        library(c.photos);
        photos::PhotoLibrary::shared()->synchronizeWithFolder();
        testsupport::runUntilIdle();

        auto vc = open();
        ASSERT_TRUE(vc);
        EXPECT_TRUE(vc->isLoading);
        EXPECT_TRUE(LoadingIndicator::shared()->superview());
        EXPECT_FALSE(vc->titleView()->isUserInteractionEnabled());
        EXPECT_EQ(vc->collectionView()->numberOfItemsInSection(0), 0);

        finishScan();
        EXPECT_FALSE(vc->isLoading);
        EXPECT_FALSE(LoadingIndicator::shared()->superview());
        EXPECT_TRUE(vc->titleView()->isUserInteractionEnabled());
        EXPECT_EQ(ids(vc->nowAlbum), c.shown);
        EXPECT_EQ(vc->collectionView()->numberOfItemsInSection(0), int(c.shown.size()));
        EXPECT_EQ(vc->titleView()->title()->text(),
                  c.position == "suc" ? PhotoHelper::recommendTitle() : std::string("Recents"));
        // Events add up over the cases, so the last one belongs to this opening. The total after
        // the loop shows that the two openings logged one each.
        const auto shows = storedEvents("f000_ablum_show");
        ASSERT_FALSE(shows.empty());
        EXPECT_EQ(shows.back()[1], "2");
        EXPECT_EQ(shows.back()[2], c.enter);
        home->dismissViewController(false);
        settle();
    }
    EXPECT_EQ(storedEvents("f000_ablum_show").size(), 2u);
}

// The first opening serves only to fill the shared PhotoHelper with the two faces; the second
// screen then finds them there, and its checks run without finishScan().
TEST_F(PhotoAlbumsVCTest, KnownFacesShowAtOnceAndATapHandsTheFullPictureOn) {
    library(facesAndOthers());
    homeRooted();
    auto first = open();
    finishScan();
    home->dismissViewController(false);
    settle();

    // A second opening with the faces known and no scan running: no wait.
    auto vc = open();
    ASSERT_TRUE(vc);
    EXPECT_FALSE(vc->isLoading);
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
    EXPECT_EQ(vc->titleView()->title()->text(), PhotoHelper::recommendTitle());
    settle(0.5);
    EXPECT_EQ(ids(vc->nowAlbum), (std::vector<std::string>{"ID-grace_hopper.jpg", "ID-astronaut.png"}));
    ASSERT_TRUE(cellAt(*vc, 1));
    ASSERT_TRUE(cellAt(*vc, 1)->imageView()->image());

    // Two taps, the second before the first picture came: only the second reaches the entry.
    vc->photoCellDidTap({0, 0}, vc->nowAlbum[0]);
    host->tap(*cellAt(*vc, 1));
    settle(1);
    settle(1);
    ASSERT_EQ(receiver->images.size(), 1u);
    // astronaut.png at full size (grace_hopper.jpg is 512 × 600).
    EXPECT_EQ(receiver->images[0].pixelWidth(), 512);
    // The height tells the pictures apart. Both are 512 wide, so 512 instead of 600 proves that
    // this is the astronaut from row 1 and not the photo tapped first.
    EXPECT_EQ(receiver->images[0].pixelHeight(), 512);
    EXPECT_FALSE(albums());
    // The last field is "1" after a pick; closing without one gives "2", as a later test checks.
    EXPECT_EQ(storedEvents("c000_face_album").back()[3], "1");
}

// This is the state between the two tests before: faces are known, but a new photo is being
// examined. The screen waits again, yet with its title usable and already naming the recommended
// album.
TEST_F(PhotoAlbumsVCTest, KnownFacesWithAScanRunningWaitWithTheTitleUsable) {
    library(facesAndOthers());
    homeRooted();
    open();
    finishScan();
    home->dismissViewController(false);
    settle();
    // A new photo: a load starts examining it, and the screen loads meanwhile.
    auto vc = ui::make<PhotoAlbumsVC>();
    vc->delegate = helper;
    home->presentViewController(vc, false);
    host->pump();
    photostest::writePicture("pnew.png", 30, 30);
    photos::PhotoLibrary::shared()->synchronizeWithFolder();
    auto& photoHelper = PhotoHelper::shared();
    photoHelper.loadAlbums();
    // Stops the run loop at the moment the scan is under way. The loop must not turn between here
    // and the checks after loadData(), or the scan could finish and the wait would not show.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return photoHelper.faceScanning; }));
    vc->loadData();
    EXPECT_TRUE(vc->isLoading);
    EXPECT_TRUE(LoadingIndicator::shared()->superview());
    EXPECT_TRUE(vc->titleView()->isUserInteractionEnabled());
    EXPECT_EQ(vc->titleView()->title()->text(), PhotoHelper::recommendTitle());
    finishScan();
    EXPECT_FALSE(vc->isLoading);
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
    EXPECT_EQ(vc->nowAlbum.size(), 2u);
    // The first opening accounts for this event, so the second screen and its reload added none.
    EXPECT_EQ(storedEvents("f000_ablum_show").size(), 1u);
}

TEST_F(PhotoAlbumsVCTest, ACloudPhotoFillsItsRingThenHidesIt) {
    library({{"p0.png", kBase, false, true}});
    // Four steps over two seconds make one step each half second, which is the pace of the loop
    // below: its rounds read 0.25, 0.5 and 0.75 with the ring visible, and the last reads 1 with
    // the ring hidden again.
    photos::PhotoLibrary::shared()->setCloudDownloadDuration(2);
    photos::PhotoLibrary::shared()->setCloudDownloadSteps(4);
    homeRooted();
    auto vc = open();
    finishScan();
    auto cell = cellAt(*vc, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->imageView()->image());
    vc->photoCellDidTap({0, 0}, vc->nowAlbum[0]);
    std::vector<std::pair<bool, double>> ring;
    for (int i = 0; i < 4; ++i) {
        settle(0.5);
        ring.push_back({!cell->progressView()->isHidden(), cell->progressView()->progress().value_or(0)});
    }
    EXPECT_EQ(ring,
              (std::vector<std::pair<bool, double>>{{true, 0.25}, {true, 0.5}, {true, 0.75}, {false, 1}}));
    settle(0.5);
    EXPECT_EQ(receiver->images.size(), 1u);
}

TEST_F(PhotoAlbumsVCTest, ALibraryChangeRefreshesOnlyAnotherAlbumThanTheRecommendedOne) {
    library(facesAndOthers());
    homeRooted();
    auto vc = open();
    finishScan();
    ASSERT_EQ(vc->nowAlbum.size(), 2u);
    photostest::writePicture("pnew.png", 30, 30);
    photos::PhotoLibrary::shared()->synchronizeWithFolder();
    settle(0.1);
    // The recommended album keeps its photos until the scan of the new one tells otherwise.
    EXPECT_EQ(vc->nowAlbum.size(), 2u);
    finishScan();

    // Index 0 is the recommended album and 1 is "Recents". Setting the index and calling the
    // method by hand replaces a tap in the list. Five photos are expected: the four of the library
    // and pnew.png.
    vc->albumSelectView()->selectIndex = 1;
    vc->albumSelectViewDidSelect(1);
    EXPECT_EQ(vc->nowAlbum.size(), 5u);
    EXPECT_EQ(vc->titleView()->title()->text(), "Recents");
    std::filesystem::remove(photostest::libraryFolder() / "coffee.png");
    photos::PhotoLibrary::shared()->synchronizeWithFolder();
    settle(0.1);
    // The refresh is delayed: 0.1 s after the change the deleted photo still counts, 0.3 s after
    // it is gone. The two checks bracket the delay, so the waits between them must stay short.
    EXPECT_EQ(vc->nowAlbum.size(), 5u);
    settle(0.2);
    EXPECT_EQ(vc->nowAlbum.size(), 4u);
    testsupport::runUntilIdle(30);
}

TEST_F(PhotoAlbumsVCTest, TheTitleOpensAndClosesTheAlbumList) {
    library(facesAndOthers());
    homeRooted();
    auto vc = open();
    finishScan();
    const auto arrow = [&] { return vc->titleView()->openIcon()->image(); };
    const auto height = [&] { return vc->albumSelectView()->frame().height(); };
    ASSERT_TRUE(host->tap(*vc->titleView()));
    settle(0.4);
    EXPECT_TRUE(vc->titleView()->isOpen);
    EXPECT_TRUE(shelltest::sameScreen(arrow(), ui::imageNamed("AlumbOpen"), 0, 0));
    EXPECT_GT(height(), 500);
    vc->titleView()->tapClick();
    settle(0.4);
    EXPECT_FALSE(vc->titleView()->isOpen);
    EXPECT_TRUE(shelltest::sameScreen(arrow(), ui::imageNamed("AlumbClose"), 0, 0));
    EXPECT_EQ(height(), 0);
}

TEST_F(PhotoAlbumsVCTest, ClosingSendsTheEventAndDismisses) {
    library(facesAndOthers());
    homeRooted();
    auto vc = open();
    finishScan();
    vc->nav()->backClick();
    settle(1);
    EXPECT_FALSE(albums());
    EXPECT_EQ(storedEvents("c000_face_album"), (Events{{"c000_face_album", "1", "1", "2"}}));
    EXPECT_TRUE(receiver->images.empty());
}

TEST_F(PhotoAlbumsVCTest, TheRecommendedAlbumLooksAsDesigned) {
    library(facesAndOthers());
    homeRooted();
    open();
    finishScan();
    // Gives the cells and the presentation time to come to rest; a picture still loading would
    // make the render differ from the stored one.
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "album_picker_recommended"));
}

TEST_F(PhotoAlbumsVCTest, ALoadedBannerOpensItsContainerASecondLaterAndClosingCollapsesIt) {
    // The country and the consent flag are set before the screen is made. The assertion checks at
    // once that they allow a banner of this kind; without it, a missing bannerV further down could
    // not be told from a fault of the screen.
    testsupport::setCountry("US");
    AdmobGDPRManager::shared().didShowGDPRAlert = true;
    ASSERT_TRUE(BannerAdsManager::shared().canLoadBanner(BannerADType::Ablum));
    library(facesAndOthers());
    homeRooted();
    auto vc = open();
    ASSERT_TRUE(vc);
    ASSERT_TRUE(vc->bannerV);
    EXPECT_EQ(vc->bannerV->enterType, ADEnterType::Ablum_Banner);
    finishScan();
    const auto height = [&] { return vc->adContainer()->frame().height(); };
    EXPECT_EQ(height(), 0);
    // Loaded at once by the stand-in; shown a second later, the container opening in 0.2 s.
    settle(0.5);
    EXPECT_EQ(height(), 0);
    settle(1);
    EXPECT_EQ(height(), PhotoAlbumsVC::kBannerHeight);
    EXPECT_FALSE(vc->bannerV->isHidden());
    vc->bannerV->closeBtnAction();
    settle(0.5);
    EXPECT_FALSE(vc->bannerV);
    EXPECT_EQ(height(), 0);
}

// ---- the entry

TEST_F(PhotoAlbumsVCTest, TheEntryAsksForAccessThenOpensAPicker) {
    struct Case {
        const char* what;
        AuthorizationStatus status;
        bool askedBefore;
        std::optional<AuthorizationStatus> promptAnswer;
        bool picker, alert;
    };
    // A refusal leads to the alert whether it is given now or was given earlier. Restricted and
    // limited access end with neither the picker nor the alert.
    const Case cases[] = {
        {"authorized", AuthorizationStatus::authorized, false, std::nullopt, true, false},
        {"authorized, asked before", AuthorizationStatus::authorized, true, std::nullopt, true, false},
        {"first tap, granted", AuthorizationStatus::notDetermined, false, AuthorizationStatus::authorized,
         true, false},
        {"first tap, refused", AuthorizationStatus::notDetermined, false, AuthorizationStatus::denied, false,
         true},
        {"refused before", AuthorizationStatus::denied, true, std::nullopt, false, true},
        {"restricted", AuthorizationStatus::restricted, false, std::nullopt, false, false},
        {"limited", AuthorizationStatus::limited, false, std::nullopt, false, false},
    };
    // With screen as presenter the stack is not rooted at home, so granted access opens the
    // platform picker here.
    helper = AlbumHelper::make(screen, receiver);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        photostest::setPhotoStatus(c.status);
        auto& defaults = foundation::UserDefaults::standard();
        defaults.removeObjectForKey(AlbumHelper::kFirstTimeOpenAlbumKey);
        if (c.askedBefore) {
            defaults.set(AlbumHelper::kFirstTimeOpenAlbumKey, true);
        }
        helper->openAlbum();
        settle();
        if (c.promptAnswer) {
            ASSERT_TRUE(sys::Permissions::shared().answerPrompt(*c.promptAnswer));
            settle();
        }
        settle(0.6);
        EXPECT_EQ(bool(platformPicker()), c.picker);
        EXPECT_EQ(bool(presentedAlert()), c.alert);
        // Access granted from the start leaves the flag as it was: false in the first case, true
        // in the second. In the others it ends set, even for limited access, where no prompt was
        // answered.
        EXPECT_EQ(defaults.boolForKey(AlbumHelper::kFirstTimeOpenAlbumKey),
                  c.status != AuthorizationStatus::authorized || c.askedBefore);
        // Picker or alert, whatever is up must go, or the next case would find it and read it as
        // its own outcome.
        if (screen->presentedViewController()) {
            screen->dismissViewController(false);
            settle();
        }
    }
}

TEST_F(PhotoAlbumsVCTest, ThePlatformPickerHandsOnAnUprightPictureAndTheAlbumScreenTheSame) {
    // A picture of 40 × 20 pixels turned to the right shows as 20 × 40. Both paths must hand on
    // this size, but the platform picker's path makes the orientation up while the album screen's
    // keeps it as it came.
    const auto turned =
        gfx::Image::filled(gfx::colors::red, {40, 20})->withOrientation(gfx::ImageOrientation::right);
    helper = AlbumHelper::make(screen, receiver);
    struct Case {
        const char* what;
        bool platform;
        bool withImage;
        std::size_t received;
        gfx::ImageOrientation orientation;
    };
    const Case cases[] = {
        {"platform picker", true, true, 1, gfx::ImageOrientation::up},
        {"platform picker without a picture", true, false, 0, gfx::ImageOrientation::up},
        {"album screen", false, true, 1, gfx::ImageOrientation::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        receiver->images.clear();
        // One picker is presented in each case, for the album screen too, because what counts here
        // is that the entry dismisses whatever is up.
        auto picker = ui::make<photos::ImagePickerController>();
        screen->presentViewController(picker, false);
        settle();
        if (c.platform) {
            photos::ImagePickerMediaInfo info;
            if (c.withImage) {
                info.images.emplace(std::string(photos::UIImagePickerControllerOriginalImage), turned);
            }
            helper->imagePickerController(*picker, info);
        } else {
            helper->photoAlbumsDidSelectImage(turned);
        }
        settle(1);
        EXPECT_FALSE(screen->presentedViewController());
        ASSERT_EQ(receiver->images.size(), c.received);
        if (c.received) {
            EXPECT_EQ(receiver->images[0].orientation(), c.orientation);
            EXPECT_EQ(receiver->images[0].size(), (gfx::Size{20, 40}));
        }
    }
    helper->imagePickerControllerDidCancel(*ui::make<photos::ImagePickerController>());
    // Three events end in "1", one for each case and even for the one without a picture; the
    // cancel adds the last, ending in "2".
    EXPECT_EQ(storedEvents("c000_face_album"), (Events{{"c000_face_album", "1", "1", "1"},
                                                       {"c000_face_album", "1", "1", "1"},
                                                       {"c000_face_album", "1", "1", "1"},
                                                       {"c000_face_album", "1", "1", "2"}}));
}

TEST_F(PhotoAlbumsVCTest, FromAHomeRootedStackThePromptLeadsToTheFacesAndATapToTheReceiver) {
    library(facesAndOthers());
    photostest::setPhotoStatus(AuthorizationStatus::notDetermined);
    homeRooted();
    // Calls the entry directly because open() expects the album screen, while here the prompt
    // comes first.
    helper->openAlbum();
    settle();
    ASSERT_EQ(sys::Permissions::shared().promptKind(), sys::PermissionKind::photoLibrary);
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(AuthorizationStatus::authorized));
    settle(0.6);
    auto vc = albums();
    ASSERT_TRUE(vc);
    finishScan();
    EXPECT_EQ(ids(vc->nowAlbum), (std::vector<std::string>{"ID-grace_hopper.jpg", "ID-astronaut.png"}));
    settle(0.5);
    auto cell = cellAt(*vc, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->imageView()->image());
    // The tap needs a live delegate, held weakly, and its recogniser. Checking both first names
    // the cause if the tap then has no effect.
    ASSERT_TRUE(cell->delegate.lock());
    ASSERT_EQ(cell->gestureRecognizers().size(), 1u);
    ASSERT_TRUE(host->tap(*cell));
    settle(1);
    settle(1);
    ASSERT_EQ(receiver->images.size(), 1u);
    EXPECT_GT(receiver->images[0].pixelWidth(), 360);  // the full picture, not the thumbnail
    EXPECT_FALSE(albums());
}

TEST_F(PhotoAlbumsVCTest, OnlyAHomeRootedStackGetsTheOwnAlbumScreen) {
    library(facesAndOthers());
    helper = AlbumHelper::make(screen, receiver);
    helper->openAlbum();
    settle(0.6);
    EXPECT_TRUE(platformPicker());
    screen->dismissViewController(false);
    settle();

    homeRooted();
    EXPECT_TRUE(AlbumHelper::homeRootedStack());
    auto vc = open();
    ASSERT_TRUE(vc);
    finishScan();
    EXPECT_EQ(vc->nowAlbum.size(), 2u);
    // One event for each opening, whichever picker it led to.
    EXPECT_EQ(storedEvents("f000_face_album").size(), 2u);
}

}  // namespace
