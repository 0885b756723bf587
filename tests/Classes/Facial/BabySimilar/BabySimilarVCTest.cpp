// The baby similarity entry screen in the headless host on the manual clock against the services'
// stand-in: the module table, the surprise draw, the generate button's gate, the offline toast, back
// with its exit alert, the compact layout and the result screen it opens.

#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/net/LinkMonitor.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kModulesPath = "/quillomart/rest/store/module/151561";

// The skipUrl field is itself a JSON text inside the outer JSON, hence the inner dump().
// module(151679, "wg") carries {"baby_template_code":"wg"} as a string, which the tests read back
// through BPDataHelper::templateCode.
std::shared_ptr<AIBabyDataSourceModel> module(int id, const std::string& code) {
    return std::make_shared<AIBabyDataSourceModel>(
        json{{"moduleId", id}, {"copywriting", {{"skipUrl", json{{"baby_template_code", code}}.dump()}}}});
}

// Keeps a navigation stack with a plain controller at the bottom, and the tests lean on its depth:
// 1 means the entry screen has gone, 2 means it is on top, 3 means it has opened another screen.
class BabySimilarVCTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override { start(); }
    // The device facts are set before the host and the controllers are made, so that everything
    // built afterwards sees the same screen size.
    void start(double screenHeight = 812) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = screenHeight;
            facts.screenScale = 3;
        });
        startStandIn();
        useBuiltResources();
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // The link monitor is shared by the whole process. Without this reset, the offline state
        // set by one test would carry over into the next.
        net::LinkMonitor::shared().setOverrideForTesting(net::LinkState{true, false, false, "wlan0"});
        // Gives running toasts and transitions time to end while the screen and the window still
        // exist. The references are dropped only after that, the host last.
        host->advance(5);
        screen.reset();
        navigation.reset();
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    // A screen pushed as a creator pushes it; modules it loads itself when `templates` is empty.
    void open(AIBabyDataSourceList templates = {}, FacialEnterType enter = FacialEnterType::HomeList) {
        // The entry type and the module list are set before the push, because the screen decides
        // while loading whether it has to fetch the list itself.
        screen = ui::make<BabySimilarVC>();
        screen->facialEnterType = enter;
        screen->dataSource = std::move(templates);
        navigation->pushViewController(screen, false);
        settle();
    }
    // Drains pending work, moves the clock, then drains again, since timers that fire during the
    // advance can queue new work. The final pump brings the views up to date. With the default of
    // 0 only work that is already due runs.
    void settle(double seconds = 0) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // A tap on the tile opens the camera in baby mode; then the photo the camera flow accepted.
    std::shared_ptr<FaceInfoModel> fill(const std::shared_ptr<BPSelectView>& tile,
                                        gfx::Color color = gfx::Color{0.9, 0.7, 0.6, 1}) {
        tile->clickAddPic();
        settle(1);
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->viewControllers().back());
        EXPECT_TRUE(camera);
        // The check above is not fatal, because ASSERT_TRUE cannot be used in a function that
        // returns a value. This guard keeps a failed cast from being dereferenced.
        if (camera) {
            EXPECT_EQ(camera->parentType, tile->type);
            EXPECT_TRUE(camera->isAIBabyMode);
            EXPECT_EQ(camera->facialEnterType, screen->facialEnterType);
        }
        (void)navigation->popToViewController(*screen, false);
        settle();
        auto face = std::make_shared<FaceInfoModel>(json::object());
        // No picture is taken: the camera has been popped and the result is handed straight to the
        // tile. The record is returned so that a test can later check that this very object
        // reached the result screen.
        tile->didFinishEditing(*gfx::Image::filled(color, {120, 120}), face);
        return face;
    }
    void fillBoth() {
        fill(screen->fatherV());
        fill(screen->motherV());
    }
    // Looks only at the top of the stack and gives null when another kind of screen is there, so
    // it also serves as the check that nothing was opened.
    [[nodiscard]] std::shared_ptr<BabySimilarResultVC> result() const {
        return std::dynamic_pointer_cast<BabySimilarResultVC>(navigation->viewControllers().back());
    }
    // The operate code, tab and position of every stored event among `codes`, in order.
    static std::vector<std::string> events(const std::vector<std::string>& codes) {
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedRecords()) {
            const auto fields = analyticstest::fieldsOf(record);
            if (std::find(codes.begin(), codes.end(), fields.operateCode) != codes.end()) {
                out.push_back(fields.operateCode + "|" + fields.tab + "|" + fields.position);
            }
        }
        return out;
    }
    // Toasts belong to a view, so the caller must name the right one: the offline toast sits on
    // the window, the missing-cache toast on the screen's own view. No toast gives an empty
    // string.
    [[nodiscard]] std::string toastText(const ui::View& view) const {
        const auto toast = ui::Toast::activeToast(view);
        return toast && toast->message() ? *toast->message() : std::string();
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BabySimilarVC> screen;
};

TEST_F(BabySimilarVCTest, EverySkinAndGenderHasItsModuleAndWhiteGirlIsTheDefault) {
    EXPECT_EQ(BabySimilarVC::moduleId("whiteGirl"), BabySimilarVC::moduleId("unknown"));
    // Keys match exactly, including case and spaces. "whitegirl", "whiteBoy " with its trailing
    // space and "Latinsurprise" are all absent from the table, so each falls back to the white
    // girl's 151679.
    for (const char* outside : {"", "whitegirl", "WhiteGirl", "greenBoy", "whiteBoy ", "Latinsurprise"}) {
        EXPECT_EQ(BabySimilarVC::moduleId(outside), "151679") << outside;
    }

    // The list holds a single module on purpose: the chosen id must follow the picker even when
    // the list has no module for it.
    open({module(151679, "wg")});
    const std::map<std::pair<babyEthnicityType, babyGenderType>, std::string> expected = {
        {{babyEthnicityType::white, babyGenderType::boy}, "151671"},
        {{babyEthnicityType::white, babyGenderType::girl}, "151679"},
        {{babyEthnicityType::black, babyGenderType::boy}, "151665"},
        {{babyEthnicityType::black, babyGenderType::girl}, "151673"},
        {{babyEthnicityType::yellow, babyGenderType::boy}, "151669"},
        {{babyEthnicityType::yellow, babyGenderType::girl}, "151677"},
        {{babyEthnicityType::Latin, babyGenderType::boy}, "151667"},
        {{babyEthnicityType::Latin, babyGenderType::girl}, "151675"},
    };
    const auto& picker = *screen->babyCustomView();
    EXPECT_EQ(picker.genderView()->genderType(), babyGenderType::girl) << "the picker starts at girl";
    EXPECT_EQ(picker.ethnicityView()->ethnicityType(), babyEthnicityType::white) << "and at white";
    std::vector<std::string> positions;
    for (int gender = 0; gender < 3; ++gender) {
        for (int skin = 0; skin < 4; ++skin) {
            picker.genderView()->setSelectIndex(gender);
            picker.ethnicityView()->setSelectIndex(skin);
            // The pair is read back from the picker, so the test does not depend on the order of
            // the chips.
            const auto key =
                std::pair{picker.ethnicityView()->ethnicityType(), picker.genderView()->genderType()};
            // A surprise resolves to a random gender and has no fixed id. Skipping it leaves 8 of
            // the 12 combinations.
            if (key.second == babyGenderType::surprise) {
                continue;
            }
            // No photos are set, so the tap opens nothing and the same screen serves for every
            // combination, but the id is still chosen and logged.
            screen->nextClick();
            EXPECT_EQ(screen->predictionHelper->aiBabyRaceID, expected.at(key)) << gender << "," << skin;
            positions.push_back("c000_babysimilar_piccli|generate|" + expected.at(key));
        }
    }
    EXPECT_EQ(positions.size(), 8U) << "every skin tone with both genders";
    EXPECT_EQ(events({"c000_babysimilar_piccli"}), positions) << "each tap's id is its event's position";
}

TEST_F(BabySimilarVCTest, SurpriseIsDrawnAnewAtEveryTap) {
    open({module(151665, "bb"), module(151673, "bg")});
    // One prepared draw per tap, where 0 means boy and 1 means girl. The deque must hold as many
    // values as there are draws, because front() on an empty one is undefined.
    std::deque<std::uint32_t> draws = {1, 0, 0, 1};
    std::vector<std::uint32_t> bounds;
    screen->random = [&](std::uint32_t bound) {
        bounds.push_back(bound);
        const auto next = draws.front();
        draws.pop_front();
        return next;
    };
    const auto& picker = *screen->babyCustomView();
    // Searches for the chip by the type it selects, not by a fixed index. The assertion after both
    // loops catches a picker that lacks a surprise chip.
    for (int gender = 0; gender < 3; ++gender) {
        picker.genderView()->setSelectIndex(gender);
        if (picker.genderView()->genderType() == babyGenderType::surprise) {
            break;
        }
    }
    for (int skin = 0; skin < 4; ++skin) {
        picker.ethnicityView()->setSelectIndex(skin);
        if (picker.ethnicityView()->ethnicityType() == babyEthnicityType::black) {
            break;
        }
    }
    ASSERT_EQ(picker.genderView()->genderType(), babyGenderType::surprise);
    std::vector<std::string> codes;
    for (int tap = 0; tap < 4; ++tap) {
        screen->nextClick();
        codes.push_back(BPDataHelper::templateCode(screen->predictionHelper->extraParam));
    }
    // Each tap asks for exactly one number below 2. A draw kept from an earlier tap would leave
    // fewer entries here.
    EXPECT_EQ(bounds, (std::vector<std::uint32_t>{2, 2, 2, 2}));
    // The draws 1, 0, 0, 1 give girl, boy, boy, girl, so with black chosen the template codes are
    // bg, bb, bb, bg.
    EXPECT_EQ(codes, (std::vector<std::string>{"bg", "bb", "bb", "bg"}));
    // The logged position keeps both facts: the id that was drawn and, through the suffix, that
    // the user had asked for a surprise.
    EXPECT_EQ(events({"c000_babysimilar_piccli"}),
              (std::vector<std::string>{"c000_babysimilar_piccli|generate|151673_surprise",
                                        "c000_babysimilar_piccli|generate|151665_surprise",
                                        "c000_babysimilar_piccli|generate|151665_surprise",
                                        "c000_babysimilar_piccli|generate|151673_surprise"}));
}

// Separates two conditions. The button becomes usable once both parents have a record, while
// opening the result also needs a photo on both tiles. The third case has two records but one
// photo, so the button is enabled and the tap still leads nowhere.
TEST_F(BabySimilarVCTest, GenerateNeedsBothPhotosAndBothRecords) {
    struct Case {
        const char* name;
        bool fatherTile, motherTile;  // through the tile: a photo and a record
        bool motherRecordOnly;        // a record without a photo on the tile
        bool usable, opens;
    };
    const Case cases[] = {
        {"nothing yet", false, false, false, false, false},
        {"the father only", true, false, false, false, false},
        {"both records, the mother's tile without a photo", true, false, true, true, false},
        {"both tiles", true, true, false, true, true},
    };
    for (const auto& c : cases) {
        // Every case starts with a new screen, and the pop to the root at the end of the loop
        // brings the stack back to one controller. The sizes 2 and 3 checked below rely on that.
        open({module(151679, "wg")});
        EXPECT_DOUBLE_EQ(screen->nextButtonRoot->alpha(), 0.3) << c.name;
        EXPECT_DOUBLE_EQ(screen->nextBtn()->alpha(), 0.8) << c.name;
        if (c.fatherTile) {
            fill(screen->fatherV());
        }
        if (c.motherTile) {
            fill(screen->motherV());
        }
        if (c.motherRecordOnly) {
            // Reports the mother's record to the screen directly, going around the tile, which
            // therefore never receives a photo.
            screen->didSelectParent(ParentType::mother, std::make_shared<FaceInfoModel>(json::object()));
        }
        EXPECT_DOUBLE_EQ(screen->nextButtonRoot->alpha(), c.usable ? 1 : 0.3) << c.name;
        EXPECT_EQ(screen->nextBtn()->isUserInteractionEnabled(), c.usable) << c.name;
        screen->nextClick();
        settle(1);
        EXPECT_EQ(static_cast<bool>(result()), c.opens) << c.name;
        EXPECT_EQ(navigation->viewControllers().size(), c.opens ? 3U : 2U) << c.name;
        (void)navigation->popToRootViewController(false);
        settle();
    }
}

TEST_F(BabySimilarVCTest, BothPhotosShownIsCountedOnceOverAppearances) {
    open({module(151679, "wg")});
    EXPECT_EQ(events({"f000_babysimilar_picshow"}).size(), 1U);
    fillBoth();
    // Each call stands for another return to the screen with both tiles filled. Without a guard
    // the finish event would be stored again every time, but exactly one is expected.
    for (int i = 0; i < 3; ++i) {
        screen->viewWillAppear(false);
        EXPECT_TRUE(screen->nextBtn()->iconView()->isHidden());
    }
    const auto shown = storedEvents("f000_finish_photoshow");
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(analyticstest::fieldsOf(shown.front()).enter, "babysimilar");
}

TEST_F(BabySimilarVCTest, OfflineGenerateShowsTheToastAfterAPauseAndOpensNothing) {
    open({module(151679, "wg")});
    fillBoth();
    // A default LinkState means no connection. It is set only after the tiles are filled, so just
    // the generate taps run offline.
    net::LinkMonitor::shared().setOverrideForTesting(net::LinkState{});
    screen->nextClick();
    screen->nextClick();
    settle(0.15);
    auto& window = host->window();
    // After 0.15 s there is still no toast, and after 0.25 s in total there is one, which places
    // the pause between these two times.
    EXPECT_EQ(toastText(window), "");
    settle(0.1);
    EXPECT_EQ(toastText(window), localizedString("BP_Network_Disconnected"));
    // Two taps give two toasts: one is showing and the other waits, so the queue holds 1.
    EXPECT_EQ(ui::Toast::queuedCount(window), 1U) << "one toast per tap";
    EXPECT_EQ(navigation->viewControllers().back(), screen);
    const auto taps = events({"c000_babysimilar_piccli"});
    EXPECT_EQ(std::count_if(
                  taps.begin(), taps.end(),
                  [](const std::string& e) { return e.starts_with("c000_babysimilar_piccli|generate|"); }),
              2)
        << "the tap is counted all the same";
    // Lets the shown toast and the queued one run out before the teardown.
    settle(8);
}

TEST_F(BabySimilarVCTest, BackLeavesAtOnceOnlyWithoutARecordAndTheAlertCanKeepTheUser) {
    const std::vector<std::string> codes = {"c000_baby_photo_cli", "c000_babysimilar_piccli",
                                            "c000_face_result_fail"};
    open({module(151679, "wg")});
    // With no parent record there is nothing to lose, so back pops the screen without asking.
    screen->clickNavLeft();
    settle(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_EQ(events(codes),
              (std::vector<std::string>{"c000_baby_photo_cli|2|", "c000_babysimilar_piccli|return|"}));

    open({module(151679, "wg")});
    // One record is enough to make back show the alert instead of leaving.
    fill(screen->fatherV());
    screen->clickNavLeft();
    settle(1);
    ASSERT_EQ(screen->alertView()->superview(), screen->view().get());
    // The negative answer closes the alert and keeps the screen, and the next back tap has to ask
    // again.
    screen->onAlertNegative();
    settle(1);
    EXPECT_FALSE(screen->alertView()->superview());
    EXPECT_EQ(navigation->viewControllers().back(), screen);
    screen->clickNavLeft();
    settle(1);
    screen->onAlertPositive();
    settle(1);
    EXPECT_FALSE(screen->alertView()->superview());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    const auto all = events(codes);
    // The first two events belong to the visit checked above and are skipped. In the rest,
    // "c000_face_result_fail|2|" lies between the two back taps, so it comes from the negative
    // answer. The positive answer adds none of the watched codes.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()),
              (std::vector<std::string>{"c000_baby_photo_cli|1|", "c000_babysimilar_piccli|camera|",
                                        "c000_baby_photo_cli|2|", "c000_babysimilar_piccli|return|",
                                        "c000_face_result_fail|2|", "c000_baby_photo_cli|2|",
                                        "c000_babysimilar_piccli|return|"}))
        << "the tile's tap, then back twice";
}

TEST_F(BabySimilarVCTest, CompactDevicesAndTileSides) {
    struct Case {
        const char* name;
        double height;
        const char* model;
        const char* machine;
        bool compact;
        double tile;
    };
    // Compactness and tile side are separate decisions. The 736 point Plus model counts as
    // compact, with the smaller icon and bottom gap, yet keeps the large 147 tile, while the 667
    // point phone and the tablet get 133.
    const Case cases[] = {
        {"667 points", 667, "iPhone", "iPhone10,1", true, 133},
        {"812 points", 812, "iPhone", "iPhone12,3", false, 147},
        {"a tablet", 1024, "iPad", "iPad6,7", true, 133},
        {"a tall Plus model", 736, "iPhone", "iPhone10,2", true, 147},
    };
    for (const auto& c : cases) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenHeight = c.height;
            facts.model = c.model;
            facts.machineIdentifier = c.machine;
        });
        EXPECT_EQ(BabySimilarVC::isCompactDevice(), c.compact) << c.name;
        auto made = ui::make<BabySimilarVC>();
        // The list is given before view() loads the screen, so no fetch starts in this layout
        // test.
        made->dataSource = {module(151679, "wg")};
        EXPECT_DOUBLE_EQ(made->selectVH, c.tile) << c.name;
        const auto root = made->view();
        root->setFrame(gfx::Rect(0, 0, 375, c.height));
        root->layoutIfNeeded();
        // This screen is never pushed, so the test sets the frame and calls the layout callback by
        // hand.
        made->viewDidLayoutSubviews();
        EXPECT_DOUBLE_EQ(made->fatherV()->frame().width(), c.tile) << c.name;
        EXPECT_DOUBLE_EQ(made->tie_Father_Icon->frame().width(), c.compact ? 44 : 49) << c.name;
        const auto& content = *made->contentView();
        // Measures the space left under the generate button: 23 points on compact devices, 64 on
        // the others.
        EXPECT_DOUBLE_EQ(content.frame().height() - made->nextButtonRoot->frame().maxY(), c.compact ? 23 : 64)
            << c.name;
        EXPECT_DOUBLE_EQ(made->scrollView()->contentSize().height, content.frame().height()) << c.name;
    }
}

TEST_F(BabySimilarVCTest, GenerateOpensTheResultWithThePhotosRecordsAndModule) {
    open({module(151671, "wb"), module(151679, "wg")}, FacialEnterType::Banner);
    EXPECT_EQ(standIn->exchangeCount(kModulesPath), 0) << "a handed-over list is not asked for again";
    // With a list handed over, the data helper gets no live delegate, so no late answer can
    // replace that list.
    EXPECT_TRUE(screen->dataHelper->delegate.expired());
    // The two tiles get different colours so that swapped parents would show up in the pixel
    // comparisons below.
    const auto father = fill(screen->fatherV(), gfx::Color{0.2, 0.4, 0.9, 1});
    const auto mother = fill(screen->motherV(), gfx::Color{0.9, 0.3, 0.5, 1});
    screen->nextClick();
    settle(1);
    auto opened = result();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->facialEnterType, FacialEnterType::Banner);
    const auto& model = opened->paramModel;
    EXPECT_EQ(model.race_id, "151679");
    EXPECT_EQ(BPDataHelper::templateCode(model.extraParam), "wg");
    // Compares pointers: the result screen must get the same record object that the tile received,
    // not an equal copy.
    EXPECT_EQ(model.fatherFaceModel, father);
    EXPECT_EQ(model.motherFaceModel, mother);
    ASSERT_TRUE(model.fatherImg && model.momImg);
    EXPECT_EQ(model.fatherImg->toRGBA(), screen->fatherV()->parentIv()->image()->toRGBA());
    EXPECT_EQ(model.momImg->toRGBA(), screen->motherV()->parentIv()->image()->toRGBA());
    EXPECT_NE(model.fatherImg->toRGBA(), model.momImg->toRGBA());
    EXPECT_EQ(navigation->viewControllers().at(1), screen) << "the entry screen stays underneath";

    // A module the list lacks keeps the parameters of the last one found.
    (void)navigation->popToViewController(*screen, false);
    settle();
    screen->dataSource = {module(151679, "wg")};
    screen->babyCustomView()->ethnicityView()->setSelectIndex(3);  // a skin tone other than white
    ASSERT_NE(screen->babyCustomView()->ethnicityView()->ethnicityType(), babyEthnicityType::white);
    screen->nextClick();
    settle(1);
    opened = result();
    ASSERT_TRUE(opened);
    EXPECT_NE(opened->paramModel.race_id, "151679");
    // The id follows the new choice, but the template code is still "wg" from the earlier tap,
    // because the search found no module to replace it with.
    EXPECT_EQ(BPDataHelper::templateCode(opened->paramModel.extraParam), "wg");
}

TEST_F(BabySimilarVCTest, AMissingCacheShowsTheNetworkToastAndTheNetworkListStillArrives) {
    open();
    EXPECT_EQ(toastText(*screen->view()), localizedString("BP_Network_Disconnected"));
    // The toast concerns only the missing cache. The request goes on behind it, and its answer
    // fills the list with all eight modules.
    waitFor([&] { return screen->dataSource.size() == 8; });
    EXPECT_EQ(standIn->exchangeCount(kModulesPath), 1);

    // The next screen finds the cached list at once and says nothing.
    settle(3);
    navigation->popViewController(false);
    open();
    EXPECT_EQ(screen->dataSource.size(), 8U);
    EXPECT_EQ(toastText(*screen->view()), "");
    // A cached list does not replace the request: the second screen shows the cached modules at
    // once and still asks the service, which makes two exchanges in total.
    waitFor([&] { return standIn->exchangeCount(kModulesPath) == 2; });
}

// The entry screen with both parents filled.
TEST_F(BabySimilarVCTest, BothParentsFilledLooksAsRecorded) {
    open({module(151679, "wg")});
    const auto photo = [](const char* name) {
        return *gfx::Image::fromFile(testsupport::testPhotoPath(name));
    };
    // The photos go straight to the tiles without the camera step, since only the final look
    // matters here. Two different pictures make a mix-up of the sides visible.
    screen->fatherV()->didFinishEditing(photo("grace_hopper.jpg"),
                                        std::make_shared<FaceInfoModel>(json::object()));
    screen->motherV()->didFinishEditing(photo("astronaut.png"),
                                        std::make_shared<FaceInfoModel>(json::object()));
    // Waits for running animations to end, so that the picture compared with the recorded one does
    // not depend on timing.
    settle(3);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_similar_entry"));
}

}  // namespace
