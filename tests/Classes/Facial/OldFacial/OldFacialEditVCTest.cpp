// The face-ageing edit screen against a scripted face service (a local server that answers the ageing
// request per age and serves the aged pictures) and the ad stand-in's rewarded videos: the two
// layouts' unlocks, the per-age cache, the service's face errors, failed downloads, a tap while a
// download runs, and the golden images of both layouts showing an aged picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

using nlohmann::json;

namespace {

constexpr const char* kAgeingPath = "/api/public/v1/graphics/face_aging";
// One picture route is registered for each entry, so an age left out here would get an address
// that nothing serves.
const char* const kAges[] = {"10", "15", "25", "40", "60", "80"};

// A square of one colour per age, so a picture on screen tells which age it belongs to.
gfx::Image agedPicture(const std::string& age) {
    // Age 10 gives 30 and age 80 gives 240, both within a byte. Ages above 85 would wrap round and
    // could no longer be told apart with certainty.
    const int shade = std::stoi(age) * 3;
    auto buffer = *gfx::PixelBuffer::create(64, 64, gfx::PixelFormat::rgba32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            buffer.setPixel(
                x, y, {static_cast<std::uint8_t>(shade), 90, static_cast<std::uint8_t>(255 - shade), 255});
        }
    }
    return *buffer.toImage();
}

// The face service's ageing endpoint and the pictures it hands out, scripted per age. The handlers
// run on the server's threads.
class FaceService {
public:
    FaceService() {
        server.on("POST", kAgeingPath,
                  [this](const testsupport::RecordedRequest& request, httplib::Response& reply) {
                      // With exceptions turned off a malformed body becomes a value that is no
                      // object, and the age is then empty instead of an exception leaving the
                      // handler.
                      const auto body = json::parse(request.body, nullptr, false);
                      const std::string age = body.is_object() ? body.value("target_age", "") : "";
                      std::lock_guard lock(mutex);
                      const auto error = errors.find(age);
                      // A scripted error travels in the JSON body and the handler sets no HTTP
                      // status for it. Otherwise the reply carries the address of the picture,
                      // which the screen has to fetch in a second request.
                      reply.set_content(
                          error != errors.end()
                              ? json{{"error_code", error->second}}.dump()
                              : json{{"data", {{"result_url", server.url("/aged/" + age + ".png")}}}}.dump(),
                          "application/json");
                  });
        for (const char* age : kAges) {
            const std::string name = age;
            // Encoded once here and copied into the handler, together with the name, because both
            // locals are gone when a request arrives.
            const auto bytes = *agedPicture(name).encodePNG();
            server.on("GET", "/aged/" + name + ".png",
                      [this, name, bytes](const testsupport::RecordedRequest&, httplib::Response& reply) {
                          // The wait gives up the mutex while it blocks, so the test can still
                          // change the script and other ages are still answered.
                          std::unique_lock lock(mutex);
                          released.wait(lock, [&] { return !held.contains(name); });
                          // Looked up after the wait, so a change made while the picture was held
                          // counts.
                          if (missing.contains(name)) {
                              reply.status = 404;
                              return;
                          }
                          reply.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
                      });
        }
    }
    // Wakes a handler that still waits on a held picture, which would otherwise block for good.
    ~FaceService() { release(); }

    // Ageing requests, by the age they asked for.
    [[nodiscard]] std::vector<std::string> asked() const {
        std::vector<std::string> ages;
        for (const auto& request : server.requests()) {
            if (request.path == kAgeingPath) {
                ages.push_back(json::parse(request.body).value("target_age", ""));
            }
        }
        return ages;
    }
    // Stops only downloads that have not yet passed the wait, so it has to be called before the
    // picture is asked for. The ageing request itself is still answered.
    void hold(const std::string& age) {
        std::lock_guard lock(mutex);
        held.insert(age);
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            held.clear();
        }
        // Notified after the lock is dropped, so that woken handlers can take the mutex at once.
        // Several may be waiting, each on its own age.
        released.notify_all();
    }
    void setMissing(const std::string& age, bool on) {
        std::lock_guard lock(mutex);
        // insert and erase return different types, and the casts to void give the conditional a
        // single one.
        on ? (void)missing.insert(age) : (void)missing.erase(age);
    }
    // Stays in force for the life of the service; no method takes an error back.
    void setError(const std::string& age, int code) {
        std::lock_guard lock(mutex);
        errors[age] = code;
    }

    testsupport::LocalHttpServer server;
    // Guards held, missing and errors, which the test writes and the server's threads read.
    std::mutex mutex;
    std::condition_variable released;
    std::set<std::string> held;
    std::set<std::string> missing;
    std::map<std::string, int> errors;
};

// Runs the edit screen inside a navigation controller on a headless host, with its face service
// pointed at the scripted one. Tests call open() first, since the host and the screen are null
// until then.
class OldFacialEditVCTest : public analyticstest::AnalyticsTest {
protected:
    ~OldFacialEditVCTest() override {
        // Comes first because settle() waits for the servers to fall idle, which a held picture
        // would prevent.
        service.release();
        if (host) {
            settle(10);
            // The screen is taken off the window and released while the host still runs, and the
            // settle after that lets any work left behind finish.
            host->window().setRootViewController(nullptr);
            screen.reset();
            navigation.reset();
            settle(1);
            // The indicator is shared by the whole process and would otherwise still be up in the
            // next test.
            LoadingIndicator::shared()->hide();
            host.reset();
        }
    }

    // Opens the screen for a photo on the face service's storage under the plan style.
    void open(int planStyle) {
        startStandIn([this, planStyle](json&, json& settings) {
            // Both sets of hosts point at the local server, so the country a test picks cannot
            // send a request elsewhere.
            for (const char* set : {"domestic", "overseas"}) {
                settings["services"]["hosts"][set]["faceService"] = service.server.baseURL();
            }
            settings["ads"]["planStyle"] = planStyle;
        });
        useBuiltResources();
        // A fixed country is needed because the rewarded request treats Brazil differently.
        testsupport::setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        // The list is shared between tests, and an unlock left by an earlier one would let a
        // request go out without its video.
        RewardADManager::shared().unlockIds.clear();
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        screen = ui::make<OldFacialEditVC>();
        screen->sourceImage = gfx::Image::fromFile(testsupport::testPhotoPath("astronaut.png"));
        screen->srcImageUrl = "https://faces.example/face/astronaut.jpg";
        // Fixes the group at 2, which yields the answer keys ending in 3 that the age table test
        // expects. It has to be set before the push that brings up the view.
        screen->drawAnswerGroup = [] { return 2; };
        navigation->pushViewController(screen, false);
        settle(1);
    }

    // Moving the clock can start new work, so the loops are run idle both before and after it.
    void settle(double seconds = 0.2) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Until the predicate holds, the clock moving a little at a time.
    bool settleUntil(const std::function<bool()>& predicate) {
        // At most 100 steps of 0.2, or 20 seconds on the host's clock. The predicate is tried
        // before the first step and again at the end, so it must have no side effects.
        for (int i = 0; i < 100 && !predicate(); ++i) {
            settle(0.2);
        }
        return predicate();
    }
    // The same while a held picture keeps one server handler busy: the loop runs without waiting for
    // the servers to fall idle.
    bool settleUntilWhileHeld(const std::function<bool()>& predicate) {
        // Each pass moves the host's clock and then gives the main loop a short real wait, in
        // which the replies that are not held can arrive.
        for (int i = 0; i < 100 && !predicate(); ++i) {
            host->advance(0.2);
            (void)foundation::RunLoop::main().runUntil(predicate, 0.05);
            host->pump();
        }
        return predicate();
    }
    // True only when the picture on screen, the kept result and the selected age agree. Pixels can
    // be compared exactly because PNG loses nothing. The ads plan has a page for each age, so the
    // picture is read from the page of the clicked one.
    [[nodiscard]] bool showing(const std::string& age) const {
        const auto& shown = screen->isFromAdsPlanStyle
                                ? screen->adsPlanConstractView->item(screen->itemIndex(screen->clickAgeTab))
                                      ->resultImageView->image()
                                : screen->constractView->afterImageView->image();
        return shown && screen->resultImage && screen->selectAgeNumber == age &&
               shown->toRGBA() == agedPicture(age).toRGBA();
    }
    // Watches the stand-in's rewarded video to its end and closes it.
    void watchVideo() {
        // A failed assertion leaves only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(settleUntil([] { return sdk::presentedFullScreenAd() != nullptr; }));
        // The video has to run for a while before its close button is tapped.
        settle(6);
        auto shown = sdk::presentedFullScreenAd();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(host->tap(*shown->closeButton()));
        settle(1);
    }
    // The ads plan stores an age such as "80" as the id, while the normal plan stores one id that
    // covers all ages.
    [[nodiscard]] static bool unlocked(const std::string& id) {
        const auto& ids = RewardADManager::shared().unlockIds;
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Searches every level below the screen's own view. A toast without a message counts as an
    // empty string, so it still lengthens the list.
    [[nodiscard]] std::vector<std::string> toasts() const {
        std::vector<std::string> found;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
            for (const auto& child : view.subviews()) {
                if (auto toast = std::dynamic_pointer_cast<ui::ToastView>(child)) {
                    found.push_back(toast->message().value_or(""));
                }
                walk(*child);
            }
        };
        walk(*screen->view());
        return found;
    }
    void tapRow(int age) {
        // The row finds its buttons by tag, so age 80 is looked up as 680. The row belongs to the
        // normal layout; the ads plan tests call the screen directly.
        const auto* group = screen->selectView->groupForTag(GrowOldSelectAgeView::kTagBase + age);
        ASSERT_TRUE(group);
        ASSERT_TRUE(host->tap(*group->button));
    }

    // Declared before the host and the screen, so it is destroyed after them.
    FaceService service;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<OldFacialEditVC> screen;
};

TEST_F(OldFacialEditVCTest, TheAgeTableTakesAnIndexOrAnAge) {
    open(0);
    struct Case {
        int given;
        const char* age;
        int item;
    };
    // 0 and 5 are taken as indices, 15 and 40 as ages. 660, 6 and -1 are neither and give 60, item
    // 4.
    const Case cases[] = {{0, "10", 0},   {5, "80", 5}, {15, "15", 1}, {40, "40", 3},
                          {660, "60", 4}, {6, "60", 4}, {-1, "60", 4}};
    for (const auto& c : cases) {
        const auto [age, item] = screen->ageForItem(c.given);
        EXPECT_EQ(age, c.age) << c.given;
        EXPECT_EQ(OldFacialEditVC::itemIndex(item), c.item) << c.given;
        EXPECT_EQ(OldFacialEditVC::statisticTab(item), age);
    }
    // Ages from 25 on read the old answers, the younger ones the young answers, of one drawn group.
    EXPECT_EQ(screen->youngAnswersLocalKey, "OldFaical_EditVC_Secret_Answer_young3");
    EXPECT_EQ(screen->oldAnswersLocalKey, "OldFaical_EditVC_Secret_Answer3");
    for (const auto target : kAllOldFacialAgeTargets) {
        // Items 0 and 1, ages 10 and 15, use the young key; from item 2, age 25, the old key
        // applies.
        EXPECT_EQ(screen->answerKeyForItem(target), OldFacialEditVC::itemIndex(target) > 1
                                                        ? screen->oldAnswersLocalKey
                                                        : screen->youngAnswersLocalKey);
    }
    // The last entry has no style at all and must count as the normal plan.
    const std::pair<std::optional<int>, bool> styles[] = {
        {10, true}, {11, true}, {0, false}, {20, false}, {{}, false}};
    for (const auto& [style, ads] : styles) {
        EXPECT_EQ(OldFacialEditVC::isAdsPlanStyle(style), ads);
    }
}

TEST_F(OldFacialEditVCTest, TheNormalPlanWaitsForTheVideoThenAgesAndCachesEachAge) {
    open(0);
    ASSERT_FALSE(screen->isFromAdsPlanStyle);
    EXPECT_EQ(screen->selectAgeNumber, "60");
    EXPECT_TRUE(service.asked().empty()) << "locked: nothing is asked";
    EXPECT_EQ(screen->unlockBtn->superview(), screen->view().get());
    EXPECT_TRUE(screen->constractView->isLock);
    tapRow(80);
    settle();
    EXPECT_TRUE(service.asked().empty()) << "a locked age asks nothing either";
    // Goes back to 60, so that this is the age in force when the video ends.
    tapRow(60);

    screen->unlockBtn->clickWatchAd();
    // The request must come from the end of the video: nothing else is tapped between here and the
    // picture.
    watchVideo();
    ASSERT_TRUE(settleUntil([&] { return showing("60"); }));
    EXPECT_TRUE(unlocked(OldFacialEditVC::kUnlockOnceId));
    EXPECT_EQ(screen->unlockBtn->superview(), nullptr);
    EXPECT_FALSE(screen->bottomView->isHidden());
    EXPECT_FALSE(screen->answerView->isLock);
    EXPECT_EQ(screen->answerView->answerKey(), screen->oldAnswersLocalKey);
    // The taps made while locked were not saved up; only the current age is asked for.
    EXPECT_EQ(service.asked(), std::vector<std::string>{"60"});

    // The one unlock covers this age too, so its picture comes without a second video.
    tapRow(80);
    ASSERT_TRUE(settleUntil([&] { return showing("80"); }));
    tapRow(60);
    // Nothing settles between the tap and this check, so only a picture already in memory can
    // pass.
    EXPECT_TRUE(showing("60")) << "a cached age shows at once";
    EXPECT_FALSE(LoadingIndicator::shared()->superview());
    settle(1);
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"60", "80"}));
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "old_facial_edit_normal"));
}

TEST_F(OldFacialEditVCTest, TheAdsPlanAgesTheDefaultFreeAndEachOtherAgeAfterItsOwnVideo) {
    open(10);
    ASSERT_TRUE(screen->isFromAdsPlanStyle);
    ASSERT_TRUE(settleUntil([&] { return showing("60"); }));
    // The free age is entered in the unlock list like a paid one, under the age itself.
    EXPECT_TRUE(unlocked("60"));
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    EXPECT_FALSE(screen->closeButtonShown()) << "hidden until an ad showed or failed";

    // Reported by item index, as the carousel does: 5 is age 80.
    screen->ageButtonTapped(5);
    settle(1);
    EXPECT_EQ(service.asked(), std::vector<std::string>{"60"}) << "a locked age waits for its video";
    const auto& page = screen->adsPlanConstractView->item(5);
    EXPECT_FALSE(page->retryView->isHidden());
    EXPECT_TRUE(screen->answerView->isLock);

    // The page's retry button is what starts the video for a locked age.
    ASSERT_TRUE(host->tap(*page->retryBtn));
    watchVideo();
    ASSERT_TRUE(settleUntil([&] { return showing("80"); }));
    EXPECT_TRUE(unlocked("80"));
    EXPECT_TRUE(screen->closeButtonShown());
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"60", "80"}));
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "old_facial_edit_ads_plan"));

    // Back on the free age: its picture from the cache, no request, no video.
    screen->ageButtonTapped(4);
    EXPECT_TRUE(showing("60"));
    settle(1);
    EXPECT_EQ(service.asked().size(), 2u);
}

TEST_F(OldFacialEditVCTest, TheRewardedRequestFollowsItsOrder) {
    open(10);
    ASSERT_TRUE(settleUntil([&] { return showing("60"); }));
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int item;
        // Covers both the return value and whether a controller was attached to the top screen.
        bool shows;
        bool unlocksAge;
    };
    // Each row changes one condition of a state that would otherwise show a video. Brazil and a
    // cached picture unlock the age without one; item 4 counts as cached because 60 was loaded
    // before the loop. The last row shows a video but unlocks nothing yet, as it has not been
    // watched.
    const Case cases[] = {
        {"not the ads plan", [&] { screen->isFromAdsPlanStyle = false; }, 5, false, false},
        {"Brazil", [] { testsupport::setCountry("BR"); }, 5, false, true},
        {"already unlocked", [] { RewardADManager::shared().unlockIds.push_back("80"); }, 5, false, true},
        {"cached", [] { RewardADManager::shared().unlockIds.clear(); }, 4, false, true},
        {"no top controller", [&] { host->window().setRootViewController(nullptr); }, 5, false, false},
        {"a video", [] {}, 5, true, false},
    };
    for (const auto& c : cases) {
        // Every row starts from the same state, so what the previous one changed is undone before
        // prepare() runs.
        RewardADManager::shared().unlockIds.clear();
        screen->isFromAdsPlanStyle = true;
        testsupport::setCountry("US");
        host->window().setRootViewController(navigation);
        c.prepare();
        const auto age = screen->ageForItem(c.item).first;
        const auto before = screen->childViewControllers().size() + navigation->childViewControllers().size();
        EXPECT_EQ(screen->requestRewardedAd(c.item), c.shows) << c.name;
        EXPECT_EQ(unlocked(age), c.unlocksAge) << c.name;
        // Taken from the navigation controller and not from the window, so it also works in the
        // row without a root.
        const auto top = navigation->topViewController();
        const bool attached = top && !top->childViewControllers().empty();
        EXPECT_EQ(attached, c.shows) << c.name;
        if (attached) {
            settle(20);
            (void)before;
        }
    }
    host->window().setRootViewController(navigation);
}

TEST_F(OldFacialEditVCTest, ASeveralFacesAnswerStopsEveryLaterRequestWithItsToast) {
    service.setError("60", 4008);
    open(0);
    // Entering the id by hand skips the video, and retryTapped() then starts the request.
    RewardADManager::shared().unlockIds.push_back(OldFacialEditVC::kUnlockOnceId);
    screen->retryTapped();
    ASSERT_TRUE(settleUntil([&] { return screen->serviceDetectError.has_value(); }));
    EXPECT_EQ(screen->serviceDetectError, OldFacialServiceError::MutilityFaceDetect);
    const auto message = localizedString("Facial_Error_Multi_Face");
    EXPECT_EQ(toasts(), std::vector<std::string>{message});
    // The toast has to be gone before the next tap, or the list would hold two and the comparisons
    // below would fail.
    settle(4);
    EXPECT_FALSE(screen->constractView->retryBtn->isHidden());
    EXPECT_TRUE(screen->bottomView->isHidden());
    // Only 60 is scripted to fail, so a request for 80 or 10 would succeed. The toast therefore
    // has to come from the answer kept after the first one.
    for (const int age : {80, 10}) {
        tapRow(age);
        settle(0.5);
        EXPECT_EQ(toasts(), std::vector<std::string>{message}) << age;
        settle(4);
    }
    EXPECT_EQ(service.asked(), std::vector<std::string>{"60"});
}

TEST_F(OldFacialEditVCTest, AFailedDownloadOffersRetryWhichFetchesTheSameAddressAgain) {
    // Only the picture is missing. The ageing request still succeeds, so the screen has an address
    // to keep.
    service.setMissing("60", true);
    open(0);
    RewardADManager::shared().unlockIds.push_back(OldFacialEditVC::kUnlockOnceId);
    screen->retryTapped();
    ASSERT_TRUE(settleUntil([&] { return !screen->constractView->retryBtn->isHidden(); }));
    EXPECT_FALSE(screen->resultImage);
    EXPECT_TRUE(screen->bottomView->isHidden());
    EXPECT_TRUE(screen->answerView->isLock);
    // The address outlives the failed download, and the retry depends on that.
    EXPECT_EQ(screen->resultImageUrls.count("60"), 1u);

    service.setMissing("60", false);
    ASSERT_TRUE(host->tap(*screen->constractView->retryBtn));
    ASSERT_TRUE(settleUntil([&] { return showing("60"); }));
    EXPECT_EQ(service.asked(), std::vector<std::string>{"60"})
        << "the address is fetched again, not asked for";
    EXPECT_TRUE(screen->constractView->retryBtn->isHidden());
}

TEST_F(OldFacialEditVCTest, APictureThatArrivesAfterAnotherTapStaysWithItsOwnAge) {
    // Set before the screen opens, so the download cannot slip past the hold.
    service.hold("60");
    open(0);
    RewardADManager::shared().unlockIds.push_back(OldFacialEditVC::kUnlockOnceId);
    screen->retryTapped();
    // Once the address is known, the download of 60 is the step left, and it cannot finish while
    // held.
    ASSERT_TRUE(settleUntilWhileHeld([&] { return screen->resultImageUrls.count("60") == 1; }));
    // The loading panel covers the screen once it shows; the picker's report can still come first
    // (a tap within its delay, a carousel that settles), so the screen hears it directly.
    screen->ageButtonTapped(80);
    // The request for 80 is out before 60 is let go, so the picture of 60 can only arrive after
    // the choice has changed.
    ASSERT_TRUE(settleUntilWhileHeld([&] { return service.asked().size() == 2; }));
    service.release();
    // Waits for both pictures, whichever comes first. settleUntil() can be used again now that
    // nothing is held.
    ASSERT_TRUE(settleUntil([&] { return showing("80") && screen->cachedPicture("60"); }));
    settle(1);
    EXPECT_TRUE(showing("80")) << "the late picture does not replace the one on show";
    EXPECT_EQ(screen->cachedPicture("80")->toRGBA(), agedPicture("80").toRGBA());
    EXPECT_EQ(screen->cachedPicture("60")->toRGBA(), agedPicture("60").toRGBA());
    screen->ageButtonTapped(60);
    EXPECT_TRUE(showing("60"));
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"60", "80"}));
}

TEST_F(OldFacialEditVCTest, TheYoungSubChannelStartsTheAdsPlanAtTen) {
    // Must be set before open(), which starts the app services and the screen that depend on it.
    attribution->campaign = "spring_young_1";
    open(11);
    EXPECT_EQ(screen->clickAgeTab, OldFacialAgeTarget::age10);
    EXPECT_EQ(screen->selectAgeNumber, "10");
    // No video is watched here: the age the screen starts on is the free one, which is 10 here and
    // 60 under style 10.
    ASSERT_TRUE(settleUntil([&] { return showing("10"); }));
    EXPECT_TRUE(unlocked("10"));
}

}  // namespace
