// The baby result widgets in the headless host on the manual clock: the card's states, the template
// strip, the analysis panel's cover, the countdown panel's tick, the featured extension's cards and
// the alert's panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/AIBabyAlertView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyFeaturedExtensionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyTemplateCollectionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPResultView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyAysResultView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyResultAnaylsisView.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"

using nlohmann::json;

namespace {

// Ids run from 0 and module ids from "1000", so modules(3) carries "1000", "1001" and "1002". A
// count of 0 gives an empty list, which the strip test uses for its zero-width case.
std::vector<std::shared_ptr<AIBabyDataSourceModel>> modules(int count) {
    std::vector<std::shared_ptr<AIBabyDataSourceModel>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(
            std::make_shared<AIBabyDataSourceModel>(json{{"id", i}, {"moduleId", std::to_string(1000 + i)}}));
    }
    return out;
}

// Every test starts with its own host and an empty 375 by 812 root. The helpers reached through
// shared() belong to no single test, so a test that depends on their content sets it first.
class BabyResultWidgetsTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
        host->setRootView(root);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    // The order matters: the root leaves the window and is pumped out while the host still exists,
    // then the host goes, and the base class cleans up last.
    void TearDown() override {
        root->removeFromSuperview();
        root.reset();
        host->pump();
        host.reset();
        ScreenTest::TearDown();
    }
    // Built as if loaded from an interface file, so awakeFromNib is called by hand once the frame
    // is set. Each card takes the same place at the top of the root, which is why tests that make
    // several remove one before adding the next.
    std::shared_ptr<BPResultView> card() {
        auto made = ui::make<BPResultView>(ui::FromInterfaceFile{});
        made->setFrame({0, 0, 375, 440});
        made->awakeFromNib();
        root->addSubview(made);
        host->pump();
        return made;
    }
    // A missing view counts as not shown. Only the view's own hidden flag is read, so a visible
    // view inside a hidden parent still counts as shown.
    static bool shown(const std::shared_ptr<ui::View>& view) { return view && !view->isHidden(); }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
};

TEST_F(BabyResultWidgetsTest, CardStatesVeilRetryAndValues) {
    struct Case {
        BPResultViewStates state;
        bool veil, retry;
        const char* height;
        bool requesting;
    };
    // An empty height means that the stored default height and weight are expected. Only the
    // initialize state replaces both with "...".
    const Case cases[] = {
        {BPResultViewStates::normal, true, false, "", false},
        {BPResultViewStates::vip, false, false, "", false},
        {BPResultViewStates::initialize, true, false, "...", true},
        {BPResultViewStates::fail, true, true, "", false},
    };
    const auto stored = BPResultHelper::shared().babyDefaultData().front();
    for (const auto& c : cases) {
        auto view = card();
        view->states = c.state;
        view->updateForState();
        // The state's number is added to each failure message, to tell which row of the table
        // broke.
        const auto name = static_cast<int>(c.state);
        EXPECT_EQ(shown(view->effectView()), c.veil) << name;
        EXPECT_EQ(shown(view->failedV()), c.retry) << name;
        EXPECT_EQ(view->heightLabel()->text(), *c.height ? std::string(c.height) : stored.height) << name;
        EXPECT_EQ(view->weightLabel()->text(), *c.height ? std::string(c.height) : stored.weight) << name;
        EXPECT_EQ(shown(view->similarityView()->requestingLb()), c.requesting) << name;
        // The percentage and the requesting label exclude each other: exactly one of them is
        // visible in each state.
        EXPECT_EQ(shown(view->similarityView()->similarityPrecentLb()), !c.requesting) << name;
        // No gender was ever set: "-" in every state.
        EXPECT_EQ(view->genderLabel()->text(), "-") << name;
        view->removeFromSuperview();
    }
}

TEST_F(BabyResultWidgetsTest, FailureKeepsTheGenderAndVipAfterNormalHidesTheVeil) {
    // The label follows currentGender only when the state allows it. Vip writes "Girl"; the model
    // then changes to boy, but the failure leaves "Girl" standing; the return to normal finally
    // writes "Boy". During a failure the label and currentGender may therefore differ.
    auto view = card();
    view->currentGender = babyGenderType::girl;
    view->states = BPResultViewStates::vip;
    view->updateForState();
    EXPECT_EQ(view->genderLabel()->text(), "Girl");
    view->currentGender = babyGenderType::boy;
    view->states = BPResultViewStates::fail;
    view->updateForState();
    EXPECT_EQ(view->genderLabel()->text(), "Girl");
    view->states = BPResultViewStates::normal;
    view->updateForState();
    EXPECT_TRUE(shown(view->effectView()));
    EXPECT_EQ(view->genderLabel()->text(), "Boy");
}

TEST_F(BabyResultWidgetsTest, StripWidthPicksAndVeils) {
    struct Case {
        int count;
        double width;
    };
    // Each template adds 83 to the width: 248 for three, 248 + 2 * 83 = 414 for five. Zero is a
    // case of its own, since the same steps down from 248 would end at -1. At 414 the strip is
    // wider than the 375 card and must still be centred.
    for (const auto& c : {Case{5, 414}, Case{3, 248}, Case{0, 0}}) {
        auto view = card();
        view->templateListDatas = modules(c.count);
        view->setupTemplateList();
        host->pump();
        EXPECT_EQ(view->templateListCollectionV()->frame().width(), c.width) << c.count;
        EXPECT_EQ(view->templateListCollectionV()->frame().center().x,
                  view->templateListView()->bounds().center().x);
        view->removeFromSuperview();
    }

    auto view = card();
    view->templateListDatas = modules(3);
    view->setupTemplateList();
    std::vector<int> picks;
    // Records the index alone. It is set after the strip is built and before the pump, and the
    // final list holds just the two taps, so the initial choice of template 0 is not reported in
    // that pump.
    view->requestBlock = [&](const std::optional<json>&, int index) { picks.push_back(index); };
    host->pump();
    auto& strip = *view->templateListCollectionV();
    // Looks the cell up afresh on each call instead of keeping a pointer across pumps. The result
    // is null when the strip has no such cell, hence the assertion on tile 2 before it is tapped.
    auto tile = [&](int i) {
        return std::dynamic_pointer_cast<BabyTemplateCell>(strip.collectionView()->cellForItem({0, i}));
    };
    // Both marks must agree: the selection layer visible and the grey veil hidden.
    auto chosen = [&](int i) { return shown(tile(i)->selectedLayer()) && !shown(tile(i)->grayView()); };
    ASSERT_TRUE(tile(2));
    EXPECT_TRUE(chosen(0));
    EXPECT_FALSE(chosen(1));
    ASSERT_TRUE(host->tap(*tile(2)));
    host->pump();
    EXPECT_TRUE(chosen(2));
    EXPECT_FALSE(chosen(0));
    // Tapping the template already chosen still calls the block, so the picks end as 2, 2 and not
    // as a single 2.
    ASSERT_TRUE(host->tap(*tile(2)));
    host->pump();
    EXPECT_EQ(picks, (std::vector<int>{2, 2}));
    // A pick past the list moves the index but calls nothing.
    view->selectTemplate(3);
    // Three templates have the indexes 0 to 2, so 3 is the first one outside. selectedIndex alone
    // is therefore no proof that a template exists at that position.
    EXPECT_EQ(view->selectedIndex, 3);
    EXPECT_EQ(picks.size(), 2U);
}

TEST_F(BabyResultWidgetsTest, RetryPanelTapReachesTheDelegate) {
    struct Delegate : BPResultViewDelegate {
        void didClickRefresh() override { ++taps; }
        int taps = 0;
    };
    auto delegate = std::make_shared<Delegate>();
    auto view = card();
    view->delegate = delegate;
    view->states = BPResultViewStates::fail;
    view->updateForState();
    // The failure panel needs this turn to be laid out before a tap can be aimed at it.
    host->pump();
    ASSERT_TRUE(host->tap(*view->customFailView()));
    EXPECT_EQ(delegate->taps, 1);
}

TEST_F(BabyResultWidgetsTest, AnalysisPanelStatesAndTheCoverMadeOnce) {
    struct Case {
        AysResultStates state;
        bool failure, text, tip, requesting;
    };
    // The aysResultStatesNomal state is left out of the table because its cover is finished only a
    // turn later; it is checked step by step below.
    const Case cases[] = {
        {AysResultStates::aysResultStatesVip, false, true, true, false},
        {AysResultStates::aysResultStatesFail, true, false, false, false},
        {AysResultStates::aysResultStatesInit, false, true, true, true},
    };
    for (const auto& c : cases) {
        auto panel = BabyAysResultView::loadFromNib();
        ASSERT_TRUE(panel);
        panel->allowStates = c.state;
        panel->updateForState();
        const auto name = static_cast<int>(c.state);
        EXPECT_EQ(shown(panel->allowStateFailView1()), c.failure) << name;
        EXPECT_EQ(shown(panel->resultStrLabel()), c.text) << name;
        EXPECT_EQ(shown(panel->tipLabel()), c.tip) << name;
        EXPECT_EQ(shown(panel->requestingLb()), c.requesting) << name;
        EXPECT_TRUE(shown(panel->resultTitleLabel())) << name;
    }

    // The cover is kept in this shared cache, and the steps below rely on it starting empty:
    // refreshBlur leaves it empty, and the next pump fills it, hides the text and shows the cover.
    auto& cache = BPResultCacheHelper::shared();
    auto first = BabyAysResultView::loadFromNib();
    first->setResultText("Calm and curious");
    root->addSubview(first);
    // The panel is in the tree and has its size before refreshBlur, because the picture takes its
    // width from it: 351 points give 351 pixels here.
    first->setFrame({12, 100, 351, 190});
    first->allowStates = AysResultStates::aysResultStatesNomal;
    first->updateForState();
    first->refreshBlur();
    // Readable for one turn, so the photograph shows the text.
    EXPECT_TRUE(shown(first->resultStrLabel()));
    EXPECT_FALSE(cache.bluryImageOnce);
    host->pump();
    ASSERT_TRUE(cache.bluryImageOnce);
    EXPECT_FALSE(shown(first->resultStrLabel()));
    EXPECT_TRUE(shown(first->blurryImageView()));
    const auto made = cache.bluryImageOnce->pixelWidth();
    EXPECT_EQ(made, 351);

    // A later panel takes the picture from the cache: the same picture, without a new photograph.
    auto second = BabyAysResultView::loadFromNib();
    root->addSubview(second);
    // The different size is deliberate: a new photograph of this panel would not be 351 wide, so
    // the equal width below shows that the cached one was used.
    second->setFrame({12, 300, 200, 100});
    second->allowStates = AysResultStates::aysResultStatesNomal;
    second->updateForState();
    second->refreshBlur();
    host->pump();
    ASSERT_TRUE(second->blurryImageView()->image());
    EXPECT_EQ(second->blurryImageView()->image()->pixelWidth(), made);
}

// Counts the calls instead of setting a flag, so that an end reported twice is noticed.
class CountDownEnd : public BabyResultAnaylsisViewDelegate {
public:
    void countDownDidFinish() override { ++ends; }
    int ends = 0;
};

TEST_F(BabyResultWidgetsTest, CountdownPanelTicksEndsOnceAndLeavesNoTimer) {
    struct Case {
        double left;
        int ticksBeforeEnd;
    };
    // With 3 seconds left, ticks 1 and 2 report nothing, tick 3 reports the end and tick 4 adds
    // nothing. With -5 the deadline has already passed, and the first tick reports it.
    for (const auto& c : {Case{-5, 1}, Case{3, 3}}) {
        auto& model = CountDownHelper::shared().babyCountDown;
        // The model is shared and the first case leaves finish true, so without this reset the
        // second case would start as already finished.
        model.finish = false;
        model.deadLine = foundation::nowSeconds() + c.left;
        auto delegate = std::make_shared<CountDownEnd>();
        auto panel = ui::make<BabyResultAnaylsisView>(gfx::Rect{0, 0, 351, 199});
        panel->delegate = delegate;
        root->addSubview(panel);
        std::vector<std::string> texts;
        for (int tick = 1; tick <= 4; ++tick) {
            host->advance(1);
            texts.push_back(panel->timeLabel()->text());
            EXPECT_EQ(delegate->ends, tick >= c.ticksBeforeEnd ? 1 : 0) << c.left << " tick " << tick;
            // A panel taken out and put back keeps counting.
            if (tick == 1) {
                // In the -5 case the end has already been reported by now, so putting the panel
                // back must not report it a second time.
                panel->removeFromSuperview();
                root->addSubview(panel);
            }
        }
        // The timer has stopped although the panel is still in the tree: reaching the end stops
        // it, not the removal below.
        EXPECT_FALSE(panel->isTicking());
        EXPECT_TRUE(CountDownHelper::shared().babyCountDown.finish);
        // The end must also reach the pending report's file, not just the model in memory.
        const auto stored = CountDownModel::readFile(pendingBabyReportPath());
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["finish"], true);
        // With a past deadline no change of text is expected between ticks, so only the running
        // countdown is compared.
        if (c.left > 0) {
            EXPECT_NE(texts[0], texts[1]);
        }
        panel->removeFromSuperview();
    }
}

TEST_F(BabyResultWidgetsTest, ReleasedCountdownPanelLeavesNothingScheduled) {
    // Ten minutes is far beyond the three seconds advanced here, so the countdown cannot end by
    // itself and clear its timer before the check.
    CountDownHelper::shared().babyCountDown.deadLine = foundation::nowSeconds() + 600;
    auto delegate = std::make_shared<CountDownEnd>();
    {
        // This block holds the test's only reference to the panel. A timer that kept the panel
        // alive would survive the block and show up in the pending count below. The panel ticks
        // here without ever being added to a view.
        auto panel = ui::make<BabyResultAnaylsisView>(gfx::Rect{0, 0, 351, 199});
        panel->delegate = delegate;
        host->advance(1);
        EXPECT_TRUE(panel->isTicking());
    }
    host->advance(2);
    EXPECT_EQ(delegate->ends, 0);
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0U);
}

TEST_F(BabyResultWidgetsTest, ExtensionCardsTakeTapsAnywhereOnThem) {
    auto panel = ui::make<BabyFeaturedExtensionView>();
    int customizations = 0, timeMachines = 0;
    panel->babyCustomizationBlock = [&] { ++customizations; };
    panel->timeMachineBlock = [&] { ++timeMachines; };
    root->addSubview(panel);
    panel->setFrame({0, 100, 375, 213});
    host->pump();
    EXPECT_EQ(panel->customizationView()->frame().height(), 83);
    // Two labels and the icon make three customization taps; the two time machine parts make two,
    // which gives the total of 5 checked at the end.
    for (const auto& part : {panel->customizationTitleLab(), panel->customizationSubLab()}) {
        ASSERT_TRUE(host->tap(*part));
    }
    ASSERT_TRUE(host->tap(*panel->babyEnterIcon()));
    ASSERT_TRUE(host->tap(*panel->whiteAlphaBG_timeMachice()));
    ASSERT_TRUE(host->tap(*panel->timeMachineTitleLab()));
    EXPECT_EQ(customizations, 3);
    EXPECT_EQ(timeMachines, 2);
    // Between the two cards nothing answers.
    const auto gap = panel->convertPoint({187, panel->customizationView()->frame().maxY() + 6}, nullptr);
    // A raw touch at a window point is used because there is no view to aim at. The point lies 6
    // below the upper card's bottom edge, and the total must stay at 5.
    host->touchDown(gap);
    host->touchUp(gap);
    EXPECT_EQ(customizations + timeMachines, 5);
}

TEST_F(BabyResultWidgetsTest, AlertPanelSizeButtonsAndOneGradient) {
    struct Receiver : AIBabyAlertViewDelegate {
        void alertNegativeClick() override { calls.push_back("negative"); }
        void alertPositiveClick() override { calls.push_back("positive"); }
        std::vector<std::string> calls;
    };
    auto receiver = std::make_shared<Receiver>();
    auto alert = AIBabyAlertView::show(
        *root, "Leave this result and see your baby grow up in the time machine?", receiver);
    host->pump();
    const auto panel = alert->bgView()->frame();
    EXPECT_EQ(panel.width(), 331);
    // The panel grows with its text: a title 40 high would give a panel of 175, with the positive
    // button ending at 175 - 27 = 148.
    EXPECT_EQ(panel.height(), alert->titleLab()->frame().height() + 135);
    EXPECT_EQ(panel.center(), root->bounds().center());
    EXPECT_GT(alert->titleLab()->frame().height(), 20);
    EXPECT_EQ(alert->negtiveB()->frame().size, (gfx::Size{143, 41}));
    EXPECT_EQ(alert->positiveB()->frame().maxY(), panel.height() - 27);
    ASSERT_TRUE(host->tap(*alert->negtiveB()));
    ASSERT_TRUE(host->tap(*alert->positiveB()));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"negative", "positive"}));
    // Neither button closes the alert; it stays in the root until its owner removes it, as the
    // last line of this test does.
    EXPECT_EQ(alert->superview(), root.get());

    // The count is taken after the first layout. A gradient added on every pass would raise it by
    // five in the loop below, while the one at the front must still fill the panel.
    const auto layers = alert->bgView()->layer().sublayers().size();
    for (int i = 0; i < 5; ++i) {
        alert->setNeedsLayout();
        alert->layoutIfNeeded();
    }
    EXPECT_EQ(alert->bgView()->layer().sublayers().size(), layers);
    EXPECT_EQ(alert->bgView()->layer().sublayers().front()->frame(), alert->bgView()->bounds());
    alert->removeFromSuperview();
}

}  // namespace
