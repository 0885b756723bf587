// The AI centre against the stand-in on the manual clock: its list and load-failure band, the
// screens its cards open and the ways back to it, the reminder of an announced feature in each state
// of the notification permission, and its look.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AICenterTestSupport.h"
#include "Classes/AICenter/AICenterAlert.h"
#include "Classes/AICenter/AICenterListCell.h"
#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolyGraphVC.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/Common/FacialManage.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "analytics/AppGlobals.h"
#include "core/AppSettings.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Permissions.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using aicentertest::AICenterTest;

// Sets just the kind and the title, which is all the filter and order checks compare; the other
// fields keep their defaults.
AIItemModel entry(AIType type, std::string title) {
    AIItemModel item;
    item.type = type;
    item.title = std::move(title);
    return item;
}

// Reduces a list to its titles, so one comparison checks content, order and length together.
std::vector<std::string> titles(const std::vector<AIItemModel>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item.title);
    }
    return out;
}

class AICenterViewControllerTest : public AICenterTest {
protected:
    [[nodiscard]] std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    // The reminder alert sits directly in the key window, not in the navigation stack, so it is
    // searched for among the window's subviews. Null means that none is showing, which several
    // tests expect.
    [[nodiscard]] static std::shared_ptr<AICenterAlert> shownAlert() {
        for (const auto& view : ui::Window::keyWindow()->subviews()) {
            if (auto alert = std::dynamic_pointer_cast<AICenterAlert>(view)) {
                return alert;
            }
        }
        return nullptr;
    }
    // The cards of announced features as the table shows them now.
    [[nodiscard]] std::vector<std::shared_ptr<AICenterListCell>> comingSoonCards(
        AICenterViewController& screen) const {
        auto table = screen.tableView();
        std::vector<std::shared_ptr<AICenterListCell>> cards;
        for (std::size_t row = 0; row < screen.dataSource.size(); ++row) {
            if (screen.dataSource[row].type != AIType::ComingSoon) {
                continue;
            }
            // A table holds cells just for the rows near the visible area, so each row is scrolled
            // into view and laid out before its cell is asked for.
            table->scrollToRow({0, static_cast<int>(row)}, ui::ScrollPosition::middle, ui::Animated::No);
            host->pump();
            // A row without a card of this type adds a null pointer, so callers check each card
            // before using it.
            cards.push_back(
                std::dynamic_pointer_cast<AICenterListCell>(table->cellForRow({0, static_cast<int>(row)})));
        }
        return cards;
    }
    // Needs all three signs at once: tick visible, arrow hidden and the reminded text. A card that
    // is only half switched counts as not reminded.
    static bool showsReminded(const AICenterListCell& card) {
        return !card.okIcon()->isHidden() && card.arrowIcon()->isHidden() &&
               card.remineMeLabel()->text() == localizedString("AI_CENTER_REMINDED");
    }
    // Calls the table's selection handler directly on the first announced feature. The list must
    // hold one, since rowOf gives -1 otherwise.
    void tapComingSoon(AICenterViewController& screen) {
        screen.didSelectRowAt(*screen.tableView(), {0, rowOf(screen, AIType::ComingSoon)});
        settle(0.1);
    }
    // Sets the system's own permission state. The app's notificationAuthorized flag is separate,
    // and tests that need both set both.
    static void setNotificationStatus(sys::AuthorizationStatus status) {
        sys::Permissions::shared().setStatus(sys::PermissionKind::notifications, status);
    }
};

// Feeds the same five entries straight to the load callback under different countries, so only the
// country can change the result.
TEST_F(AICenterViewControllerTest, ChinaLeavesOutEveryPalmCardAndKeepsTheOrder) {
    auto screen = open();
    const std::vector<AIItemModel> items = {entry(AIType::Palm, "palm 1"), entry(AIType::Polygraph, "lie"),
                                            entry(AIType::Palm, "palm 2"), entry(AIType::OldFacial, "old"),
                                            entry(AIType::ComingSoon, "soon")};
    struct Case {
        const char* country;
        std::vector<std::string> shown;
    };
    // Both spellings of the China code drop "palm 1" and "palm 2" and leave three rows. US runs
    // last with all five, which shows that the filter works on the list passed in and not on what
    // an earlier load left behind.
    const Case cases[] = {
        {"CN", {"lie", "old", "soon"}},
        {"cn", {"lie", "old", "soon"}},
        {"US", {"palm 1", "lie", "palm 2", "old", "soon"}},
    };
    for (const auto& c : cases) {
        // The country has to be in place before the callback runs, because the result is checked
        // right after it.
        testsupport::setCountry(c.country);
        screen->onAIDataLoaded(items, true);
        EXPECT_EQ(titles(screen->dataSource), c.shown) << c.country;
        EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), 0), static_cast<int>(c.shown.size()));
    }
}

// Goes through three states in order: a failure with nothing saved, a successful refresh, then a
// failure on a new screen that has the saved copy. The last part depends on the second having
// stored its list.
TEST_F(AICenterViewControllerTest, AFailedLoadOpensTheBandKeepingTheCardsAndASuccessClosesIt) {
    services::ScriptedReply failure;
    failure.status = 500;
    failure.json = nlohmann::json::object();
    standIn->script(kModulePath, failure);

    // A first start without the service: nothing to show but the empty view under the open band.
    auto first = ui::make<AICenterViewController>();
    navigation->pushViewController(first, false);
    // The fixture's open() can't be used here: it waits for a filled list, which a failed load
    // never gives. Waiting for the exchange alone is enough.
    waitFor([&] {
        host->advance(0.05);
        return standIn->exchangeCount(kModulePath) > 0;
    });
    settle(1);
    EXPECT_TRUE(first->tableView()->isHidden());
    EXPECT_FALSE(first->emptyView()->isHidden());
    EXPECT_EQ(first->tableViewTopMargin().constant(), AICenterViewController::kBandHeight);
    EXPECT_EQ(first->failedView->titleLabel()->text(), localizedString("LoadFailed_Slogan"));

    // The refresh reaches the service now: the band closes and the cards show.
    standIn->clearScripts();
    // The loading text is checked straight after the call, before the clock moves, because the
    // reply would close the band.
    first->refreshData();
    EXPECT_EQ(first->failedView->titleLabel()->text(), localizedString("Loading_Slogan"));
    waitFor([&] {
        host->advance(0.05);
        return !first->dataSource.empty();
    });
    settle(1);
    EXPECT_EQ(first->tableViewTopMargin().constant(), 0);
    EXPECT_FALSE(first->tableView()->isHidden());
    EXPECT_TRUE(first->emptyView()->isHidden());
    EXPECT_FALSE(first->failedView->isAnimating());
    // The first screen is left so that the second starts as a new object and can get its cards
    // only from the saved copy or the service.
    navigation->popToRootViewController(false);
    settle(1);

    // The next opening has the saved copy: the cards stay through a failed load, under the band.
    standIn->script(kModulePath, failure);
    // The count still holds the first screen's exchanges. Without clearing it, the wait below
    // would end at once and the checks could run before the second load had failed.
    standIn->clearExchanges();
    auto second = ui::make<AICenterViewController>();
    navigation->pushViewController(second, false);
    // A short step lets the saved list appear. The titles are taken here and compared again after
    // the failure.
    settle(0.05);
    const auto cached = titles(second->dataSource);
    EXPECT_EQ(cached.size(), 8u);
    EXPECT_FALSE(second->tableView()->isHidden());
    // Cards are already there from the saved copy, so a filled list says nothing about the load;
    // the exchange count does.
    waitFor([&] {
        host->advance(0.05);
        return standIn->exchangeCount(kModulePath) > 0;
    });
    settle(1);
    EXPECT_EQ(titles(second->dataSource), cached);
    EXPECT_FALSE(second->tableView()->isHidden());
    EXPECT_TRUE(second->emptyView()->isHidden());
    EXPECT_EQ(second->tableViewTopMargin().constant(), AICenterViewController::kBandHeight);
}

// Each kind is tapped in turn and checked on two sides: the screen on top, with the Tab entry
// handed to it, and the entry event just stored.
TEST_F(AICenterViewControllerTest, EachCardOpensItsFeatureWithTheTabEntry) {
    auto screen = open();
    // The screen gets recognisable data of its own, so the baby cases can compare it with what the
    // opened screen holds and prove that it was passed on.
    auto similar = std::make_shared<AIBabyDataSourceModel>(nlohmann::json{{"moduleName", "template"}});
    screen->aiBabySimilarDatas = {similar};
    screen->aiBabyDataSource = {AIBabyDataSourceGroup{{"White", {}}}};

    struct Case {
        AIType type;
        const char* enter;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    };
    // Enter is the event value expected for the kind, and the function checks the opened screen.
    // The baby cases capture by reference because they compare with data made in this test.
    const Case cases[] = {
        {AIType::Palm, "2",
         [](const auto& shown) {
             auto palm = std::dynamic_pointer_cast<PAHomeVC>(shown);
             return palm && palm->enterType == FacialEnterType::Tab;
         }},
        {AIType::BabyPrediction, "1",
         [&](const auto& shown) {
             auto baby = std::dynamic_pointer_cast<BabyPredictionVC>(shown);
             return baby && baby->facialEnterType == FacialEnterType::Tab &&
                    baby->aiBabyDataSource == screen->aiBabyDataSource;
         }},
        {AIType::Polygraph, "3",
         [](const auto& shown) {
             auto game = std::dynamic_pointer_cast<PolyGraphVC>(shown);
             return game && game->facialEnterType == FacialEnterType::Tab;
         }},
        {AIType::OldFacial, "4",
         [](const auto& shown) {
             auto old = std::dynamic_pointer_cast<OldFacialHomeVC>(shown);
             return old && old->facialEnterType == FacialEnterType::Tab;
         }},
        {AIType::BabySimilar, "6",
         [&](const auto& shown) {
             auto entry = std::dynamic_pointer_cast<BabySimilarVC>(shown);
             return entry && entry->facialEnterType == FacialEnterType::Tab &&
                    entry->dataSource == AIBabyDataSourceList{similar};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int row = rowOf(*screen, c.type);
        // Row -1 would mean that the list lacks this kind, so the test stops before tapping.
        ASSERT_GE(row, 0);
        screen->didSelectRowAt(*screen->tableView(), {0, row});
        settle(1);
        EXPECT_TRUE(c.opened(top()));
        // Events pile up over the loop, so the newest one is the one that belongs to this tap.
        const auto entries = events("c000_face_ent");
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().enter, c.enter);
        EXPECT_EQ(entries.back().associate, "2");
        // Back to the AI centre, since the next tap has to start from it.
        navigation->popToViewController(*screen, false);
        settle(1);
    }

    // An unknown kind must do nothing at all: same screen on top, no further entry event and no
    // alert. The count is taken first because the loop has already stored events.
    const auto before = events("c000_face_ent").size();
    screen->didSelectRowAt(*screen->tableView(), {0, rowOf(*screen, AIType::Unknown)});
    settle(1);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(events("c000_face_ent").size(), before);
    EXPECT_FALSE(shownAlert());
}

// Covers the two helpers that lead back to the entry screen, one for the lie detector game and one
// for the face features.
TEST_F(AICenterViewControllerTest, TheFeaturesEnteredHereComeBackToTheAICentre) {
    auto screen = open();
    screen->didSelectRowAt(*screen->tableView(), {0, rowOf(*screen, AIType::Polygraph)});
    settle(1);
    auto game = std::dynamic_pointer_cast<PolyGraphVC>(top());
    ASSERT_TRUE(game);
    // The plain screen stands for a page deeper in the feature. Returning must skip both it and
    // the game, so a simple pop of one level would fail the check.
    navigation->pushViewController(ui::make<aicentertest::PlainScreen>(), false);
    settle(1);
    PolyGraphHelper::shared().popToEntry(*top());
    settle(1);
    EXPECT_EQ(top(), screen);

    // A face feature's result goes back the same way when its entry was the AI centre's.
    screen->didSelectRowAt(*screen->tableView(), {0, rowOf(*screen, AIType::OldFacial)});
    settle(1);
    // The shared helper has to remember the Tab entry, as the way back depends on where the
    // feature was entered.
    EXPECT_EQ(FacialStaticsHelper::shared().facialEnterType, FacialEnterType::Tab);
    navigation->pushViewController(ui::make<aicentertest::PlainScreen>(), false);
    settle(1);
    FacialManage::shared().popToEntry(*top());
    settle(1);
    EXPECT_EQ(top(), screen);
}

// The first appearance logs one event and presents nothing, as no interstitial has been loaded.
// The second comes after a load, so it must both log again and present.
TEST_F(AICenterViewControllerTest, EveryAppearanceLogsAndShowsALoadedFeatureInterstitial) {
    auto screen = open();
    EXPECT_EQ(events("f000_ai_center").size(), 1u);
    EXPECT_FALSE(navigation->presentedViewController());

    // Covering the centre and popping later makes the same screen appear a second time.
    navigation->pushViewController(ui::make<aicentertest::PlainScreen>(), false);
    settle(1);
    (void)AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature);
    // The interstitial loads over time on the manual clock. Popping before it is ready would leave
    // nothing to present.
    waitFor([&] {
        host->advance(0.1);
        const auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Feature);
        return request.intersAdHelper && request.intersAdHelper->isAdLoaded();
    });
    navigation->popViewController(false);
    settle(1);
    EXPECT_EQ(events("f000_ai_center").size(), 2u);
    EXPECT_TRUE(navigation->presentedViewController());
}

TEST_F(AICenterViewControllerTest, AnAnnouncedFeatureWithARemindedUserShowsTheToast) {
    // A reminded user needs three things together: the system permission, the app's own flag and
    // the stored wish under "isAllowedNoti".
    setNotificationStatus(sys::AuthorizationStatus::authorized);
    setNotificationAuthorized(true);
    foundation::UserDefaults::standard().set("isAllowedNoti", true);
    auto screen = open();
    for (const auto& card : comingSoonCards(*screen)) {
        ASSERT_TRUE(card);
        EXPECT_TRUE(showsReminded(*card));
    }

    tapComingSoon(*screen);
    const auto window = ui::Window::keyWindow();
    const auto toast = ui::Toast::activeToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message().value_or(""), localizedString("AI_CENTER_TOAST"));
    EXPECT_FALSE(shownAlert());
    // The tap has already used 0.1 seconds, so the toast must still show at 2.9 seconds and be
    // gone at 3.9.
    settle(2.8);
    EXPECT_TRUE(ui::Toast::activeToast(*window));
    settle(1);
    EXPECT_FALSE(ui::Toast::activeToast(*window));

    const auto coming = events("c000_coming_soon");
    // A reminded user's tap is logged with tab "2" and brings no reminder alert, so the alert's
    // event must be absent too.
    ASSERT_EQ(coming.size(), 1u);
    EXPECT_EQ(coming[0].enter, "115706");
    EXPECT_EQ(coming[0].tab, "2");
    EXPECT_TRUE(events("f000_remind_pop").empty());
}

// Runs the whole path twice, once with the prompt granted and once with it refused. The wish is
// stored in both runs, but the cards show the tick only after a grant.
TEST_F(AICenterViewControllerTest, AReminderNeverAskedForPromptsThenTicksEveryCardOrNot) {
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        // Each pass needs a permission that was never asked for, no app flag and no stored wish.
        // Otherwise the first pass's grant would carry over and the tap would show the toast
        // instead of the alert.
        sys::Permissions::resetForTesting();
        setNotificationAuthorized(false);
        foundation::UserDefaults::standard().removeObjectForKey("isAllowedNoti");
        auto screen = open();

        tapComingSoon(*screen);
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->preID, "115706");
        EXPECT_EQ(alert->frame(), ui::Window::keyWindow()->bounds());
        // The handler is called directly with a throwaway button. It closes the alert, stores the
        // wish and brings up the system prompt, all checked before the prompt is answered.
        alert->remindMeClick(*ui::make<ui::Button>());
        settle(0.1);
        EXPECT_FALSE(shownAlert());
        EXPECT_TRUE(readIsAllowedNoti());
        ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
        EXPECT_EQ(sys::Permissions::shared().promptKind(), sys::PermissionKind::notifications);
        ASSERT_TRUE(sys::Permissions::shared().answerPrompt(granted ? sys::AuthorizationStatus::authorized
                                                                    : sys::AuthorizationStatus::denied));
        settle(0.5);

        EXPECT_EQ(notificationAuthorized(), granted);
        // The wish stays stored whatever the answer, so wish and permission have to be checked
        // apart.
        EXPECT_TRUE(readIsAllowedNoti());
        const auto cards = comingSoonCards(*screen);
        // One tap asks once, yet both announced features must change, so the answer has to reach
        // each of their cards.
        ASSERT_EQ(cards.size(), 2u);
        for (const auto& card : cards) {
            ASSERT_TRUE(card);
            EXPECT_EQ(showsReminded(*card), granted);
        }
        const auto answered = events("a000_sys_noti");
        // The event store keeps the first pass's records, so the latest one is read. The answer is
        // logged as tab "1" for granted and "2" for refused.
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(answered.back().enter, "115706");
        EXPECT_EQ(answered.back().tab, granted ? "1" : "2");
        EXPECT_EQ(events("c000_remind_pop").back().tab, "1");
        EXPECT_EQ(events("f000_remind_pop").back().enter, "115706");
        EXPECT_EQ(events("c000_coming_soon").back().tab, "1");

        // A refusal leaves the wish: the next tap offers the reminder again.
        if (!granted) {
            tapComingSoon(*screen);
            EXPECT_TRUE(shownAlert());
            // Declining closes the alert and logs tab "2", where accepting logged "1".
            shownAlert()->notNowClick(*ui::make<ui::Button>());
            settle(0.1);
            EXPECT_FALSE(shownAlert());
            EXPECT_EQ(events("c000_remind_pop").back().tab, "2");
        }
        navigation->popToRootViewController(false);
        settle(1);
    }
}

// After a refusal the system prompt does not show again, so accepting the reminder must lead to an
// alert that offers the settings. The passes choose its first action, then its second.
TEST_F(AICenterViewControllerTest, AReminderAfterARefusalOffersTheSettings) {
    for (const bool openSettings : {false, true}) {
        SCOPED_TRACE(openSettings);
        setNotificationStatus(sys::AuthorizationStatus::denied);
        auto screen = open();
        tapComingSoon(*screen);
        ASSERT_TRUE(shownAlert());
        shownAlert()->remindMeClick(*ui::make<ui::Button>());
        settle(0.5);
        EXPECT_FALSE(sys::Permissions::shared().isPromptShowing());
        // Unlike the reminder alert in the window, this one is presented on the navigation
        // controller and is looked up there.
        auto settings = std::dynamic_pointer_cast<ui::AlertController>(navigation->presentedViewController());
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->message().value_or(""), localizedString("Request_notification_permission"));
        // Events are kept between passes, so the guide has been logged once in the first pass and
        // twice in the second.
        ASSERT_EQ(events("f000_sys_guide").size(), openSettings ? 2u : 1u);
        EXPECT_EQ(events("f000_sys_guide").back().enter, "3");
        // Index 0 is expected to log tab "2" and index 1, the settings choice, tab "1".
        settings->chooseAction(settings->actions()[openSettings ? 1 : 0]);
        settle(0.7);
        const auto answered = events("c000_sys_guide");
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(answered.back().enter, "3");
        EXPECT_EQ(answered.back().tab, openSettings ? "1" : "2");
        AdManager::shared().isAppBg = false;

        // Back from the settings with the permission given: the rows are redrawn as reminded.
        setNotificationStatus(sys::AuthorizationStatus::authorized);
        // Posting the notification by hand plays the app's return to the foreground. The new
        // system state alone is not enough: the app's flag and the cards are checked after this
        // step.
        foundation::NotificationCenter::defaultCenter().post(
            foundation::UIApplicationDidBecomeActiveNotification);
        settle(0.5);
        EXPECT_TRUE(notificationAuthorized());
        for (const auto& card : comingSoonCards(*screen)) {
            EXPECT_TRUE(showsReminded(*card));
        }
        // The flag is true by now and would carry into the second pass, which has to start from a
        // refusal again.
        setNotificationAuthorized(false);
        navigation->popToRootViewController(false);
        settle(1);
    }
}

// Compares the rendered screen with stored pictures at two scroll positions, the top and the end
// of the list.
TEST_F(AICenterViewControllerTest, TheCardsLookAsTheyShould) {
    auto screen = open();
    // The stand-in's pictures arrive through the image loader.
    settle(3);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "ai_center"));
    // The announced features, with their badge and reminder strip, at the end of the list.
    const int last = static_cast<int>(screen->dataSource.size()) - 1;
    screen->tableView()->scrollToRow({0, last}, ui::ScrollPosition::bottom, ui::Animated::No);
    // Rows that have just come into view may still be fetching their pictures, so the clock runs
    // on again before the second picture is taken.
    settle(3);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "ai_center_announced"));
}

}  // namespace
