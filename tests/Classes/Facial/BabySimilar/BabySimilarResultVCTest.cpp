// The similarity result screen in the headless host on the manual clock, against the services'
// stand-in (two parents face-checked and uploaded to the OSS stand-in, each bucket answered by the
// baby maker or scripted through its "apperance_slider", or held silent) and a local picture host:
// the batches, retries, refusals and the deadline; saving one and all pictures; the retry alert;
// leaving; the banner; and the golden image of three pictures.

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Common/UI/Widget/LoadingView.h"
#include "Classes/Facial/BabySimilar/Logic/BabySimilarManager.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkMonitor.h"
#include "platform/net/URLSession.h"
#include "platform/photos/Asset.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/photos/PhotosTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"
#include "tests/support/ui/UiTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";
// Both states are forced on the link monitor, so that the outcome doesn't depend on the network of
// the machine running the tests.
const net::LinkState kOnline{true, false, false, "eth0"};
const net::LinkState kOffline{};

// How the stand-in answers one bucket.
enum class Reply { made, fail, silent, sharedAddress };

// A door a server thread waits at until the test opens it.
class Gate {
public:
    // The arrival is counted under the same lock before the thread blocks, so a test that reads a
    // count of 1 knows the request has reached the gate. If the gate is already open the condition
    // holds at once and the thread passes through.
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [&] { return open_; });
    }
    // Lets all waiting threads go and leaves the gate open for later ones until it is closed
    // again. Opening it twice does no harm, which the teardown relies on.
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Starts the count again from zero, so that a second pass of a loop can wait for the count to
    // reach 1 once more. Close it while no thread is waiting, as one still inside would drop out
    // of the count.
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
        waiting_ = 0;
    }
    [[nodiscard]] int waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    // Arrivals since the gate was last closed; opening the gate doesn't lower it.
    int waiting_ = 0;
};

// The length is passed explicitly because PNG data contains zero bytes, at which a string built
// from the pointer alone would end.
std::string pngText(const gfx::Image& image) {
    const auto bytes = image.encodePNG();
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// The host, the navigation controller and the screen are empty until a test opens the screen.
// Several tests release them again themselves, so the teardown looks at the host before it touches
// any of them.
class BabySimilarResultVCTest : public facialtest::FaceCheckTest<analyticstest::AnalyticsTest> {
protected:
    void SetUp() override {
        setScreenHeight(812);
        startFaceServices();
        // The screen's texts, artwork and animations from the built bundle beside the test bundle's
        // settings.
        useBuiltResources();
        net::LinkMonitor::shared().setOverrideForTesting(kOnline);
        photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
        father = checkedParent("grace_hopper.jpg", ParentType::father);
        mother = checkedParent("astronaut.png", ParentType::mother);
        ASSERT_TRUE(father && mother);
        standIn->clearExchanges();
    }
    void TearDown() override {
        // Both gates are opened before anything else: a server thread still waiting at one would
        // keep the app from becoming idle, and the waits below would not end.
        held.open();
        shared.open();
        if (host) {
            // Lets any bar and toast run out before the screen goes.
            settle(5);
            screen.reset();
            navigation.reset();
            // The window's root controller holds the navigation stack, so it has to go as well
            // before the screen can be released. The second that follows lets work triggered by
            // the removal finish.
            host->window().setRootViewController(nullptr);
            host->advance(1);
            host.reset();
        }
        testsupport::runUntilIdle();
        net::LinkMonitor::shared().setOverrideForTesting(std::nullopt);
    }
    static void setScreenHeight(double height) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = height;
            facts.screenScale = 3;
        });
    }

    // Builds a complete set of inputs on each call, so a test can take one part away without
    // affecting others. The template code comes back as the tab of the result event, and the race
    // id as the position of a click event.
    [[nodiscard]] BabySimilarParamModel param() const {
        BabySimilarParamModel model;
        model.fatherImg = gfx::Image::fromFile(testsupport::testPhotoPath("grace_hopper.jpg"));
        model.momImg = gfx::Image::fromFile(testsupport::testPhotoPath("astronaut.png"));
        model.fatherFaceModel = father;
        model.motherFaceModel = mother;
        model.extraParam = json{{"baby_template_code", "similar_white_girl"}, {"ethnicity", "white"}};
        model.race_id = "151679";
        return model;
    }

    void script(const std::map<std::string, Reply>& replies) {
        for (const auto& [slider, reply] : replies) {
            services::ScriptedReply scripted;
            switch (reply) {
                case Reply::made:
                    // Skips the registration, so the bucket is answered by the baby maker, exactly
                    // like one that isn't listed at all.
                    continue;
                case Reply::fail:
                    scripted.json = json{{"error_code", 1002}, {"error_msg", "parent unavailable"}};
                    break;
                case Reply::silent:
                    scripted.json = json{{"error_code", 1002}};
                    // The server thread stops at the gate before this answer goes out, so the app
                    // has a request in flight for as long as the test wishes.
                    scripted.whileHeld = [this] { held.wait(); };
                    break;
                case Reply::sharedAddress:
                    // Buckets scripted this way receive the same picture address, which makes
                    // their downloads meet in the downloader.
                    scripted.json = json{{"data", {{"result_url", pictures.url("/shared.png")}}}};
                    break;
            }
            standIn->scriptForBody(kPath, "apperance_slider", slider, scripted);
        }
        // The picture's handler waits at its own gate, so a test can keep the download running
        // until the second bucket has asked for the same address.
        pictures.on("GET", "/shared.png",
                    [this](const testsupport::RecordedRequest&, httplib::Response& response) {
                        shared.wait();
                        response.set_content(pngText(*gfx::Image::filled(gfx::colors::green, {120, 120})),
                                             "image/png");
                    });
    }

    // The screen pushed over a plain one, as the entry screen pushes it.
    void open(BabySimilarParamModel model) {
        host = std::make_unique<shell::HeadlessHost>();
        // The plain controller beneath gives the screen something to be popped to; with the screen
        // as root, leaving could not be observed.
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        // The fixture keeps its own pointer to the screen, so the fields can still be read after
        // it has been popped. The tests must release that pointer themselves to see what happens
        // when the screen goes.
        screen = ui::make<BabySimilarResultVC>(std::move(model), FacialEnterType::HomeList);
        navigation->pushViewController(screen, false);
        host->pump();
    }
    // Lets the stand-ins answer, then moves the clock.
    void settle(double seconds = 0) {
        // The second wait covers what the clock's move set off: after 4.9 seconds, a further 0.1
        // sends the second bucket and also has its answer in. A call with 0 still counts, because
        // work due now runs. Don't use it while a gate holds a request, since the app doesn't
        // become idle then.
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Lets everything but the held exchanges finish (the app is not idle while one is held).
    static void settleAroundHeld(std::size_t held = 1) { testsupport::runUntilIdleExceptHeld(held); }
    // Settles without a host (after the screen has gone).
    static void settle0() { testsupport::runUntilIdle(); }
    // Lists the buckets in the order their requests were recorded. Exchanges on other paths, such
    // as face checks, and bodies that didn't parse as JSON are left out. The record grows until
    // the exchanges are cleared; clearing the scripts is a separate step.
    [[nodiscard]] std::vector<std::string> sliders() const {
        std::vector<std::string> out;
        for (const auto& exchange : standIn->exchanges()) {
            if (exchange.request.path() == kPath && exchange.verdict.bodyJSON) {
                out.push_back(exchange.verdict.bodyJSON->value("apperance_slider", ""));
            }
        }
        return out;
    }
    // Waits for the app to become idle first, so that events still on their way to the store are
    // included. Events add up over a whole test, which is why tests with loops remember an earlier
    // count and compare the rest.
    [[nodiscard]] static std::vector<analyticstest::EventFields> events(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record));
        }
        return out;
    }
    [[nodiscard]] static std::vector<std::string> associates(const std::string& operateCode) {
        std::vector<std::string> out;
        for (const auto& fields : events(operateCode)) {
            out.push_back(fields.associate);
        }
        return out;
    }
    [[nodiscard]] static std::vector<std::string> tabs(const std::string& operateCode) {
        std::vector<std::string> out;
        for (const auto& fields : events(operateCode)) {
            out.push_back(fields.tab);
        }
        return out;
    }
    // An empty result means that no cards have been filled in, which differs from three cards in
    // retry.
    [[nodiscard]] std::vector<std::optional<CellState>> cells() const {
        std::vector<std::optional<CellState>> out;
        for (const auto& model : screen->cellDataSource) {
            out.push_back(model.status);
        }
        return out;
    }
    // A toast may hang on the window or on the screen's own view, so both are searched, the window
    // first. Without a toast, or with one that has no message, the text is empty.
    [[nodiscard]] std::string toastText() const {
        auto toast = ui::Toast::activeToast(host->window());
        if (!toast && screen) {
            toast = ui::Toast::activeToast(*screen->view());
        }
        return toast ? toast->message().value_or("") : "";
    }
    // The screen keeps its pointer to the loading view after taking it down, so the pointer alone
    // proves nothing; what counts is whether the view still sits in the window.
    [[nodiscard]] bool loadingShown() const {
        return screen->fullLoadingView && screen->fullLoadingView->superview() == &host->window();
    }
    [[nodiscard]] static std::size_t photoCount() { return photos::Asset::fetchAssetsWithOptions().count(); }
    // Turns false once the screen is popped, even though the fixture still keeps it alive.
    [[nodiscard]] bool onTop() const { return navigation->topViewController() == screen; }

    testsupport::LocalHttpServer pictures;
    // Holds back the answer to a bucket scripted as silent, while the gate below it holds back the
    // shared picture's download.
    Gate held;
    Gate shared;
    std::shared_ptr<FaceInfoModel> father;
    std::shared_ptr<FaceInfoModel> mother;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BabySimilarResultVC> screen;
};

TEST_F(BabySimilarResultVCTest, ThreeBucketsLeaveFiveSecondsApartAndFillThreeCards) {
    open(param());
    EXPECT_TRUE(screen->isRequesting);
    EXPECT_TRUE(loadingShown());
    settle(0);
    EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3"}));
    // Stops 0.1 seconds short of the second request, so that one leaving too early would show up
    // here.
    settle(4.9);
    EXPECT_EQ(sliders().size(), 1u);
    settle(0.1);
    EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3", "0.5"}));
    EXPECT_TRUE(loadingShown());
    settle(5);
    EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3", "0.5", "0.7"}));

    // The batch has ended: three cards in bucket order, the loading view gone at once.
    EXPECT_EQ(cells(), (std::vector<std::optional<CellState>>{CellState::success, CellState::success,
                                                              CellState::success}));
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(screen->isRequesting);
    EXPECT_TRUE(screen->hasRequestOnceSuccess);
    // The deadline must be called off when a batch ends by itself; left pending, it could fire
    // later into a finished batch.
    EXPECT_FALSE(screen->isBatchDeadlinePending());
    EXPECT_EQ(screen->resultContentView()->collectionView()->items().size(), 3u);
    const auto results = events("a000_effect_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].associate, "suc");
    EXPECT_EQ(results[0].enter, "5");
    EXPECT_EQ(results[0].tab, "similar_white_girl");
    // The event's position carries the batch's length in seconds: two gaps of 5 seconds make 10,
    // with the answers taking no time on the manual clock.
    EXPECT_NEAR(std::stod(results[0].position), 10, 0.01);
    EXPECT_EQ(associates("a000_effect_request"), (std::vector<std::string>{""}));
    EXPECT_EQ(events("f000_babysimilar_resultshow").size(), 1u);
    EXPECT_TRUE(AdManager::shared().showIntersAdBackResult == false);

    // Three different pictures, downloaded into Documents/babySimilar.
    std::set<std::vector<std::uint8_t>> distinct;
    // Raw pixels go into a set, where equal pictures would fall together, so a size of 3 proves
    // that the buckets weren't given the same image.
    for (const auto& model : screen->cellDataSource) {
        ASSERT_TRUE(model.babyImage);
        distinct.insert(model.babyImage->toRGBA());
    }
    EXPECT_EQ(distinct.size(), 3u);
    const auto folder = foundation::FileManager::homeDirectory() / "Documents" / "babySimilar";
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);

    // The bar's second phase ends the loading state in the removed view (it was still creeping
    // below 80 %, so it creeps on to there first).
    settle(3);
    EXPECT_EQ(screen->fullLoadingView->progressView()->progressL()->text(), "100%");
    // The store is still full after the batch has ended, since retries build on the earlier
    // pictures.
    EXPECT_EQ(BabySimilarManager::shared().effectImageDict.size(), 3u);

    // Leaving empties the store once the screen is gone.
    screen->closeResult();
    settle(1);
    // Popping isn't enough, because the fixture's pointer keeps the screen alive. Releasing it is
    // what lets the store be emptied.
    screen.reset();
    settle(0);
    EXPECT_TRUE(BabySimilarManager::shared().effectImageDict.empty());
}

TEST_F(BabySimilarResultVCTest, BatchesThatEndByThemselves) {
    // An empty toast key stands for no toast and also for no face result event. The popped flag
    // covers two expectations: the screen leaves by itself, and the loading view stays up until
    // then.
    struct Case {
        const char* name;
        std::map<std::string, Reply> replies;
        bool offline;
        std::vector<std::optional<CellState>> cells;
        std::vector<std::string> results;
        std::string toastKey;
        bool popped;
    };
    // When no bucket gives a picture the cards stay empty, rather than becoming three cards in
    // retry.
    const std::vector<std::optional<CellState>> none;
    const Case cases[] = {
        {"only the middle",
         {{"0.3", Reply::fail}, {"0.7", Reply::fail}},
         false,
         {CellState::retry, CellState::success, CellState::retry},
         {"suc"},
         "",
         false},
        {"none",
         {{"0.3", Reply::fail}, {"0.5", Reply::fail}, {"0.7", Reply::fail}},
         false,
         none,
         {"fail"},
         "BP_Error_Occurred",
         true},
        {"offline", {}, true, none, {"fail"}, "BP_Network_Disconnected", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have left events behind, so the counts are taken first and only what comes
        // after them is compared.
        const std::size_t resultsBefore = associates("a000_effect_result").size();
        const std::size_t faceResultsBefore = events("u000_face_result").size();
        standIn->clearScripts();
        standIn->clearExchanges();
        script(c.replies);
        // Has to be set before the screen opens, because the decision between a batch and the
        // network toast is made as it loads.
        net::LinkMonitor::shared().setOverrideForTesting(c.offline ? kOffline : kOnline);
        open(param());
        EXPECT_EQ(loadingShown(), !c.offline);
        if (c.offline) {
            // No batch: the network toast 0.2 seconds after the load, and the screen stays.
            settle(0.19);
            // The two steps of 0.19 and 0.02 seconds stand on either side of the 0.2-second delay,
            // so both an early and a missing toast are caught.
            EXPECT_EQ(toastText(), "");
            settle(0.02);
            EXPECT_EQ(toastText(), localizedString(c.toastKey));
        }
        // Three steps bring the clock to 0, 5 and 10 seconds, when the three buckets leave.
        // Offline they merely let time pass, to show that nothing is sent.
        settle(0);
        settle(5);
        settle(5);
        EXPECT_EQ(cells(), c.cells);
        EXPECT_EQ(loadingShown(), c.popped);  // a batch without pictures keeps it until it leaves
        const auto results = associates("a000_effect_result");
        EXPECT_EQ(std::vector<std::string>(results.begin() + static_cast<long>(resultsBefore), results.end()),
                  c.results);
        EXPECT_EQ(events("u000_face_result").size() - faceResultsBefore, c.toastKey.empty() ? 0u : 1u);
        if (c.offline) {
            EXPECT_TRUE(sliders().empty());
        } else {
            EXPECT_EQ(toastText(), "");
            settle(0.19);
            EXPECT_EQ(toastText(), "");
            settle(0.02);
            EXPECT_EQ(toastText(), c.toastKey.empty() ? "" : localizedString(c.toastKey));
        }
        settle(4);
        // About 4.2 seconds after the batch has ended, a screen without pictures has gone, while
        // one with a picture, or one that was offline, is still there.
        EXPECT_EQ(onTop(), !c.popped);
        settle(1);
        EXPECT_FALSE(loadingShown());
        EXPECT_FALSE(screen->isRequesting);

        // The screen is held by the window's navigation stack and by the fixture. Both have to let
        // go before the check at the end of the loop can find the store empty.
        host->window().setRootViewController(nullptr);
        settle(1);
        screen.reset();
        navigation.reset();
        host.reset();
        settle0();
        EXPECT_TRUE(BabySimilarManager::shared().effectImageDict.empty());
    }
}

TEST_F(BabySimilarResultVCTest, ABatchEndsAtItsDeadlineAndDropsLateAnswers) {
    // One bucket held silent; then two buckets scripted to one address, where the downloader hands
    // the one completion to the last caller, so the first bucket never hears back.
    for (const bool sharedAddress : {false, true}) {
        SCOPED_TRACE(sharedAddress ? "one address" : "silent");
        standIn->clearScripts();
        standIn->clearExchanges();
        // The pass before may have left a gate open, and an open one would let the answer through
        // at once. Closing also sets the count of arrivals back to zero.
        held.close();
        shared.close();
        if (sharedAddress) {
            script({{"0.3", Reply::sharedAddress}, {"0.5", Reply::sharedAddress}});
        } else {
            script({{"0.7", Reply::silent}});
        }
        open(param());
        if (sharedAddress) {
            // Moves the clock without waiting for the app to be idle, because the download held at
            // the gate would keep such a wait from ending. Conditions are polled instead.
            host->advance(0);
            waitFor([&] { return pictures.requestCount("/shared.png") == 1; });
            host->advance(5);
            waitFor([&] { return sliders().size() == 2; });
            // The second answer has reached the app (only the held download is in flight), and
            // its download has joined the first.
            waitFor([] { return net::URLSession::transfersInFlight() == 1; });
            settleAroundHeld();
            shared.open();
            // The third bucket leaves in this step, at 10 seconds, so both branches reach the same
            // time before the deadline is approached.
            settle(5);
        } else {
            settle(0);
            settle(5);
            host->advance(5);
            // Makes sure that the third request has really arrived and is being held, so that what
            // follows tests the deadline and not a slow thread.
            waitFor([&] { return held.waiting() == 1; });
        }
        // The silent bucket's request is still held; the shared picture was let go above.
        const std::size_t stillHeld = sharedAddress ? 0 : 1;
        // Ten seconds have already passed in either branch, so this stops 0.1 seconds before the
        // deadline.
        host->advance(BabySimilarResultVC::kBatchDeadline - 10 - 0.1);
        settleAroundHeld(stillHeld);
        EXPECT_TRUE(screen->isRequesting);
        EXPECT_TRUE(loadingShown());
        // Two buckets have their pictures by now, but cards are filled in when the batch ends and
        // not one by one.
        EXPECT_TRUE(screen->cellDataSource.empty());
        host->advance(0.1);
        settleAroundHeld(stillHeld);
        host->pump();
        // With one address the second bucket receives the completion and the first is left
        // without, so the first card is in retry. With a silent bucket it is the third.
        const std::vector<std::optional<CellState>> expected =
            sharedAddress ? std::vector<std::optional<CellState>>{CellState::retry, CellState::success,
                                                                  CellState::success}
                          : std::vector<std::optional<CellState>>{CellState::success, CellState::success,
                                                                  CellState::retry};
        EXPECT_EQ(cells(), expected);
        EXPECT_FALSE(loadingShown());
        EXPECT_FALSE(screen->isRequesting);

        // The held answer comes late and is dropped.
        held.open();
        settle(1);
        EXPECT_EQ(cells(), expected);
        // Two pictures before and after: the late answer neither adds one nor replaces one.
        EXPECT_EQ(BabySimilarManager::shared().effectImageDict.size(), 2u);

        host->window().setRootViewController(nullptr);
        settle(1);
        screen.reset();
        navigation.reset();
        host.reset();
        settle0();
    }
}

TEST_F(BabySimilarResultVCTest, RetriesAddToTheEarlierPicturesAndReportWhatIsStillMissing) {
    script({{"0.3", Reply::fail}, {"0.7", Reply::fail}});
    open(param());
    settle(0);
    settle(5);
    settle(5);
    settle(3);
    ASSERT_EQ(cells(), (std::vector<std::optional<CellState>>{CellState::retry, CellState::success,
                                                              CellState::retry}));
    // Kept for comparison, because a retry must leave the pictures of other buckets exactly as
    // they were.
    const auto middle = screen->cellDataSource[1].babyImage;

    // 0.3 now succeeds while 0.7 is still missing: "suc", then the failure and the network toast.
    standIn->clearScripts();
    script({{"0.7", Reply::fail}});
    standIn->clearExchanges();
    screen->retryTapped(BabySimilarRatio::ratio_03);
    EXPECT_TRUE(loadingShown());
    // No time has to pass: a retry asks for its one bucket at once, without the 5-second spacing
    // of a full batch.
    settle(0);
    EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3"}));
    EXPECT_EQ(cells(), (std::vector<std::optional<CellState>>{CellState::success, CellState::success,
                                                              CellState::retry}));
    EXPECT_TRUE(uitest::sameBytes(screen->cellDataSource[1].babyImage, middle));
    EXPECT_FALSE(loadingShown());
    // The first entry belongs to the opening batch; the other two both come from this single
    // retry.
    EXPECT_EQ(associates("a000_effect_result"), (std::vector<std::string>{"suc", "suc", "fail"}));
    EXPECT_EQ(tabs("c000_babysimilar_resultcli"), (std::vector<std::string>{"retrynow"}));
    EXPECT_EQ(events("u000_face_result").size(), 1u);
    settle(0.21);
    EXPECT_EQ(toastText(), localizedString("BP_Network_Disconnected"));
    settle(4);
    // Over 4 seconds after a reported failure the screen is still there, because earlier pictures
    // remain. A first batch without any would have left by now.
    EXPECT_TRUE(onTop());

    // 0.7 fails again through the card's save button, which acts as retry now.
    screen->saveNowTapped(2, std::nullopt);
    settle(0);
    EXPECT_EQ(cells(), (std::vector<std::optional<CellState>>{CellState::success, CellState::success,
                                                              CellState::retry}));
    const auto clicks = events("c000_babysimilar_resultcli");
    // One tap on save produces two events here: its own, and that of the retry it turns into. With
    // the earlier retry that makes three.
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[1].tab, "savenow");
    EXPECT_EQ(clicks[1].position, "151679");
    EXPECT_EQ(clicks[1].remark, "0.7");
    EXPECT_EQ(clicks[2].tab, "retrynow");
    // Earlier pictures count towards the report. This retry brought nothing new, yet it adds a
    // success for the pictures at hand and a failure for the bucket still missing.
    EXPECT_EQ(associates("a000_effect_result"),
              (std::vector<std::string>{"suc", "suc", "fail", "suc", "fail"}));
    settle(4);

    // And succeeds at last: only that card changes.
    standIn->clearScripts();
    screen->retryTapped(BabySimilarRatio::ratio_07);
    settle(0);
    EXPECT_EQ(cells(), (std::vector<std::optional<CellState>>{CellState::success, CellState::success,
                                                              CellState::success}));
    EXPECT_EQ(associates("a000_effect_result").back(), "suc");
    // Still the two from the failed retries; a retry that completes the set adds none.
    EXPECT_EQ(events("u000_face_result").size(), 2u);
}

TEST_F(BabySimilarResultVCTest, ABatchIsRefusedWhileOneRunsOrWithoutItsInputs) {
    open(param());
    settle(0);
    // A retry while the first batch runs: its events, no second batch.
    screen->retryTapped(BabySimilarRatio::ratio_05);
    settle(0);
    // The request event is stored before the refusal, so it counts attempts and not batches: two
    // here, although one batch is running.
    EXPECT_EQ(associates("a000_effect_request").size(), 2u);
    settle(5);
    settle(5);
    // The refused retry would have shown up as a second 0.5 in this list.
    EXPECT_EQ(sliders(), (std::vector<std::string>{"0.3", "0.5", "0.7"}));
    settle(3);
    host->window().setRootViewController(nullptr);
    settle(1);
    screen.reset();
    navigation.reset();
    host.reset();
    settle0();

    // Without the module's parameters nothing is sent, and nothing covers the screen.
    standIn->clearExchanges();
    auto model = param();
    model.extraParam.reset();
    open(model);
    EXPECT_FALSE(screen->fullLoadingView);
    // Eleven seconds go past the moments at 0, 5 and 10 when a batch would have sent its buckets.
    settle(11);
    EXPECT_TRUE(sliders().empty());
    // Two from the first screen and one from this refused start. The count of results stays at the
    // 1 of the first screen's batch.
    EXPECT_EQ(associates("a000_effect_request").size(), 3u);
    EXPECT_EQ(associates("a000_effect_result").size(), 1u);
    EXPECT_FALSE(screen->hasRequestOnceSuccess);
}

TEST_F(BabySimilarResultVCTest, SavingOneAndAllPictures) {
    open(param());
    settle(0);
    settle(5);
    settle(5);
    settle(3);
    // The steps below index the three cards, so the test stops here if the batch hasn't filled
    // them.
    ASSERT_EQ(screen->cellDataSource.size(), 3u);

    // Save now on a success card: the card's snapshot, one photo, one toast.
    screen->saveNowTapped(0, gfx::Image::filled(gfx::colors::red, {50, 50}));
    settle(0);
    EXPECT_EQ(photoCount(), 1u);
    EXPECT_EQ(
        ui::Toast::activeToast(*screen->view()) ? ui::Toast::activeToast(*screen->view())->message() : "",
        localizedString("Save_Successfully_Slogan"));
    settle(4);

    // Save all: three rendered pictures in bucket order, the box shown while it runs.
    screen->saveAllAction();
    settle(0);
    EXPECT_EQ(LoadingView::shared()->superview(), screen->view().get());
    // Saving goes on by pauses: three steps for the three pictures, and one more after the loop
    // before the box is taken away.
    for (int i = 0; i < 3; ++i) {
        settle(BabySimilarResultVC::kSavePause);
    }
    settle(BabySimilarResultVC::kSavePause);
    EXPECT_EQ(LoadingView::shared()->superview(), nullptr);
    auto all = photos::Asset::fetchAssetsWithOptions();
    ASSERT_EQ(all.count(), 4u);
    std::vector<gfx::Image> saved;
    // Index 0 is the snapshot saved first, so the run's own pictures are at 1 to 3.
    for (std::size_t i = 1; i < all.count(); ++i) {
        auto picture = gfx::Image::fromFile(all.objectAtIndex(i).filePath());
        ASSERT_TRUE(picture);
        saved.push_back(*picture);
    }
    // Each is the render view's drawing of that bucket's picture, in order.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Draws the expected picture again with the screen's own render view, at the scale of 3
        // set for this device. This overwrites what the view last showed, so it belongs after the
        // run has ended.
        const auto& render = screen->aiResultRenderView();
        render->configure(screen->cellDataSource[i].babyImage, screen->cellDataSource[i].similarRatio,
                          screen->paramModel.fatherImg, screen->paramModel.momImg);
        render->layoutIfNeeded();
        EXPECT_TRUE(shelltest::sameScreen(render->renderToImage(3), saved[i], 8, 0.01)) << i;
    }
    EXPECT_EQ(tabs("c000_babysimilar_resultcli"), (std::vector<std::string>{"savenow", "saveall"}));
    settle(4);

    // Two taps in a row: two runs side by side, each saving its own three pictures.
    screen->saveAllAction();
    screen->saveAllAction();
    for (int i = 0; i < 5; ++i) {
        settle(BabySimilarResultVC::kSavePause);
    }
    all = photos::Asset::fetchAssetsWithOptions();
    // Four photos from before plus two runs of three make ten.
    ASSERT_EQ(all.count(), 10u);
    // The runs take turns, so neighbouring photos show the same bucket: 4 and 5, 6 and 7, 8 and 9.
    // For i = 6 the index (6 − 4) / 2 = 1 picks the second picture of the earlier run for
    // comparison.
    for (std::size_t i = 4; i < all.count(); i += 2) {
        auto first = gfx::Image::fromFile(all.objectAtIndex(i).filePath());
        auto second = gfx::Image::fromFile(all.objectAtIndex(i + 1).filePath());
        EXPECT_TRUE(uitest::sameBytes(first, second)) << i;
        EXPECT_TRUE(shelltest::sameScreen(first, saved[(i - 4) / 2], 8, 0.01)) << i;
    }
    EXPECT_EQ(LoadingView::shared()->superview(), nullptr);
    settle(4);

    // A render that gives no image ends the run at once and takes the box away.
    screen->aiResultRenderView()->remakeConstraints([](ui::layout::ConstraintMaker& make) {
        // A render view without area has nothing to draw, which brings about the failed render.
        make.size().equalTo(gfx::Size{0, 0});
    });
    host->pump();
    screen->saveAllAction();
    settle(0);
    EXPECT_EQ(LoadingView::shared()->superview(), screen->view().get());
    // A single pause is enough here, whereas a full run needed four.
    settle(BabySimilarResultVC::kSavePause);
    EXPECT_EQ(LoadingView::shared()->superview(), nullptr);
    settle(1);
    EXPECT_EQ(photos::Asset::fetchAssetsWithOptions().count(), 10u);
    // One toast per saved picture: they wait for each other; the case ends with them.
    ui::Toast::hideAll(*screen->view());
    settle(1);
}

TEST_F(BabySimilarResultVCTest, TheRetryAlertAndLeaving) {
    struct Case {
        bool finishedBatch;
        bool byAlert;
    };
    // Leaving by the close button is tried during a batch and after one, the alert after a
    // finished batch alone.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.finishedBatch ? "finished" : "running") + (c.byAlert ? ", alert" : ""));
        const auto before = events("c000_babysimilar_resultcli").size();
        // Both values live in shared objects and would otherwise carry over from the case before,
        // letting a check pass without the screen having done anything.
        GradeUtil::shared().tab.clear();
        AdManager::shared().showIntersAdBackResult = false;
        open(param());
        if (c.finishedBatch) {
            settle(0);
            settle(5);
            settle(5);
            settle(3);
        }
        if (c.byAlert) {
            screen->retryAlertTapped();
            ASSERT_EQ(screen->alertView()->superview(), screen->view().get());
            EXPECT_EQ(events("f000_babysimilar_popshow").size(), 1u);
            // The negative answer takes the alert away and leaves the screen in place, so the
            // alert can be opened again for the positive one, which leaves.
            screen->onAlertNegative();
            EXPECT_EQ(screen->alertView()->superview(), nullptr);
            screen->retryAlertTapped();
            screen->onAlertPositive();
            settle(1);
            EXPECT_FALSE(onTop());
            EXPECT_EQ(tabs("c000_babysimilar_popcli"), (std::vector<std::string>{"notnow", "confirm"}));
            const auto clicks = tabs("c000_babysimilar_resultcli");
            // One click event for either opening of the alert; the answers themselves are stored
            // under a different code.
            EXPECT_EQ(std::vector<std::string>(clicks.begin() + static_cast<long>(before), clicks.end()),
                      (std::vector<std::string>{"retry", "retry"}));
        } else {
            screen->clickNavLeft();
            EXPECT_TRUE(AdManager::shared().showIntersAdBackResult);
            // 0.49 and 0.51 seconds enclose the half-second delay after which the grade tab is
            // set. That happens only if a batch had finished; otherwise the tab stays empty.
            settle(0.49);
            EXPECT_FALSE(onTop());
            EXPECT_EQ(GradeUtil::shared().tab, "");
            settle(0.02);
            EXPECT_EQ(GradeUtil::shared().tab, c.finishedBatch ? "8 " : "");
            EXPECT_EQ(tabs("c000_babysimilar_resultcli").back(), "close");
        }
        // When the screen was left during its batch, the steps at 5 and 10 seconds may still be
        // due. Thirteen seconds carry the clock past them before the host goes.
        settle(13);
        host->window().setRootViewController(nullptr);
        settle(1);
        screen.reset();
        navigation.reset();
        host.reset();
        settle0();
    }
}

TEST_F(BabySimilarResultVCTest, TheBannerSitsAboveTheBottomAndHidesForGood) {
    // Country, system version and the consent flag are set before the screen opens, because the
    // banner is expected within a second of that.
    testsupport::setCountry("US");
    testsupport::setSystem("17.0");
    AdmobGDPRManager::shared().didShowGDPRAlert = true;
    open(param());
    settle(1);
    ASSERT_TRUE(screen->bannerV);
    // Called by hand to stand for the arrival of an ad; the banner is expected to be visible after
    // it.
    screen->bannerAdDidLoad();
    host->pump();
    const auto& root = *screen->view();
    EXPECT_FALSE(screen->bannerV->isHidden());
    EXPECT_EQ(root.bounds().height() - screen->bannerV->frame().maxY(), 20);
    EXPECT_EQ(screen->bannerV->frame().height(), 54);

    // Disappearing while presenting keeps it; disappearing otherwise destroys it.
    screen->presentViewController(ui::make<ui::ViewController>(), false);
    host->pump();
    // The callback is called directly, so the outcome depends on whether another controller is
    // being presented at that moment.
    screen->viewDidDisappear(false);
    EXPECT_TRUE(screen->bannerV);
    screen->dismissViewController(false);
    host->pump();
    screen->viewDidDisappear(false);
    EXPECT_FALSE(screen->bannerV);
    // Destroying the banner on disappearing isn't final: the next appearance asks for a new one as
    // long as requests are allowed.
    screen->viewDidAppear(false);
    settle(1);
    ASSERT_TRUE(screen->bannerV);

    // A banner that hides itself moves below the screen, and none is asked for again.
    screen->bannerV->toggleHiddenCallBack(true);
    host->pump();
    EXPECT_FALSE(screen->canRequestBannerAds);
    // Its top edge lies exactly on the view's lower edge, so it is out of sight without being
    // destroyed.
    EXPECT_EQ(screen->bannerV->frame().minY(), root.bounds().height());
    screen->bannerClosed();
    // The same call brought a banner back above. With requests now switched off it must leave the
    // field empty.
    screen->viewDidAppear(false);
    settle(1);
    EXPECT_FALSE(screen->bannerV);
    // Opening the screen also started a batch, and this carries the clock beyond its last request
    // before the teardown.
    settle(12);
}

TEST_F(BabySimilarResultVCTest, ThreePicturesLookAsDesigned) {
    open(param());
    settle(0);
    settle(5);
    settle(5);
    // Gives the loading bar time to run out after the batch, so that no animation is in progress
    // when the image is compared.
    settle(3);
    host->pump();
    EXPECT_EQ(screen->navView()->frame().height(), 88);
    EXPECT_EQ(screen->scrollView()->frame().minY(), 88);
    // The page scrolls when its content is taller than the space under the bar.
    EXPECT_GE(screen->scrollView()->contentSize().height, 812 - 88);
    // The scrollable height follows the content's own height, so nothing at the bottom is cut off
    // or padded.
    EXPECT_EQ(screen->scrollView()->contentSize().height, screen->contentView()->frame().height());
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_similar_result"));
}

}  // namespace
