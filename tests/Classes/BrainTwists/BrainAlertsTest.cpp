// The two-button alert and the result alert in the headless host: what each style shows and sends,
// where their buttons lead, and how their looks survive repeated layout.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsInterfaceFiles.h"
#include "Classes/BrainTwists/QuestionAlert.h"
#include "Classes/BrainTwists/QuestionTimeView.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using nlohmann::json;

// Serves both as the bottom screen of the navigation and as the question screen above it, so a
// test can tell that the question was left by looking at which instance is on top.
class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.1, 0.1, 0.3, 1});
        setView(root);
    }
};

// Records true when the alert asks for the next level and false when it asks for the answer to be
// revealed. The list stays empty when the button leaves the screen instead.
class NextRecorder : public QuestionAlertDelegate {
public:
    void alertNextClicked(bool isContinue) override { told.push_back(isContinue); }
    std::vector<bool> told;
};

// The enter and tab of the stored protocol-104 events with that operate code, in order.
std::vector<std::pair<std::string, std::string>> storedEvents(const std::string& operateCode) {
    // Events are queued before they are stored, so reading without this wait could miss the latest
    // ones.
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType("AT104Model");
    // Sorting by id gives storage order, which lets a caller take back() as the newest event.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& record : records) {
        const auto fields = analyticstest::fieldsOf(json::parse(record->getJsonString()));
        if (fields.operateCode == operateCode) {
            // A field the event lacks is turned into an empty string, so a popup event without an
            // enter compares equal to {"", "2"}.
            const auto orEmpty = [](const std::string& v) { return v == "<absent>" ? std::string() : v; };
            out.emplace_back(orEmpty(fields.enter), orEmpty(fields.tab));
        }
    }
    return out;
}

// Counts direct sublayers alone. The cast gives null for a layer of another kind, which count_if
// takes as false.
int gradientLayers(const ui::View& view) {
    return static_cast<int>(
        std::count_if(view.layer().sublayers().begin(), view.layer().sublayers().end(),
                      [](const auto& l) { return dynamic_cast<ui::GradientLayer*>(l.get()); }));
}

// Compares pixels, as an image does not tell which name it was loaded from. If either image is
// missing the result is false, so an absent asset cannot pass as a match.
bool sameImage(const std::optional<gfx::Image>& a, const char* name) {
    const auto b = ui::imageNamed(name);
    return a && b && a->toRGBA() == b->toRGBA();
}

class BrainAlertsTest : public testsupport::ScreenTest {
protected:
    // Builds a window whose navigation holds two screens, with the question on top, so that
    // leaving has a screen to go back to. The application state is reset before launch because it
    // is shared between tests.
    void SetUp() override {
        ScreenTest::SetUp();
        ui::Application::resetForTesting();
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<PlainScreen>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        question = ui::make<PlainScreen>();
        navigation->pushViewController(question, false);
        host->pump();
        auto& store = BrainModelHelp::shared();
        // The store outlives a single test, so its list and its progress are both replaced here.
        // The list goes first because the progress is created from it.
        store.dataSource = {riddle(), riddle()};
        store.brainTwistsModel = BrainTwistsHelp::createProgress(store.dataSource);
    }
    // Time moves on while the window still has its content, and the content is then removed before
    // the base class tears down.
    void TearDown() override {
        host->advance(2);
        host->window().setRootContent(nullptr);
        host->pump();
        ScreenTest::TearDown();
    }

    // B is the right option with score 1, and C's score of 2 must not displace it: the reveal
    // title is expected to name B. Without a right option the scores are all 0 and there is no
    // letter or text to show.
    static std::shared_ptr<QuestionModel> riddle(bool withRightOption = true) {
        return QuestionModel::initWithDictionary(
            {{"question_id", 212601},
             {"title", "What has keys but opens no locks?"},
             {"options",
              {{{"name", "A"}, {"description", "A door"}, {"score", 0}},
               {{"name", "B"}, {"description", "A piano"}, {"score", withRightOption ? 1 : 0}},
               {{"name", "C"}, {"description", "A map"}, {"score", withRightOption ? 2 : 0}}}}});
    }

    // A result alert over the question screen, filled as the question logic fills it.
    std::shared_ptr<QuestionAlert> showResult(QuestionAlertStyle style,
                                              bool last = false,
                                              bool rightOption = true) {
        // The last-level flag, the style and both models are set before configureForStyle, which
        // fills the alert from them. The alert goes into the question's view, so it lies below a
        // BrainAlert, which is placed on the window.
        auto alert = braintwistsfile::loadFirst<QuestionAlert>(QuestionAlert::kInterfaceFileName);
        alert->isLastQuestion = last;
        alert->style = style;
        alert->model = riddle(rightOption);
        alert->answerModel = QuestionAnswerModel::initWithDict({{"description", "A piano has keys."}});
        alert->configureForStyle();
        alert->setDelegate(recorder);
        alert->setFrame(question->view()->bounds());
        question->view()->addSubview(alert);
        host->pump();
        return alert;
    }

    // Looks through the window's direct subviews and returns the first match, or null when no such
    // alert is up. A result alert is not found here, being of another type and inside the
    // question's view.
    [[nodiscard]] std::shared_ptr<BrainAlert> shownBrainAlert() const {
        for (const auto& view : host->window().subviews()) {
            if (auto alert = std::dynamic_pointer_cast<BrainAlert>(view)) {
                return alert;
            }
        }
        return nullptr;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<PlainScreen> question;
    std::shared_ptr<NextRecorder> recorder = std::make_shared<NextRecorder>();
};

TEST_F(BrainAlertsTest, EachButtonRunsItsActionThenCloses) {
    struct Case {
        bool left;
        std::vector<std::string> ran;
    };
    // The left button belongs to the first action and the right one to the second. Comparing the
    // whole list also shows that the other action did not run and that none ran twice.
    const Case cases[] = {{true, {"first"}}, {false, {"second"}}};
    for (const auto& c : cases) {
        std::vector<std::string> ran;
        auto alert = BrainAlert::show(
            "Brain_Back_Alert_Title", "Question_Test_Exit_Negtive", "Question_Test_Exit_Positive",
            [&] {
                ran.push_back("first");
                // The lookup happens inside the action, so it fails if the alert is closed before
                // the action is called.
                EXPECT_NE(shownBrainAlert(), nullptr);  // still up while the action runs
            },
            [&] {
                ran.push_back("second");
                EXPECT_NE(shownBrainAlert(), nullptr);
            });
        host->pump();
        ASSERT_EQ(shownBrainAlert(), alert);
        // The alert covers the whole window, not just its panel. The texts below are the ones the
        // three keys passed to show resolve to.
        EXPECT_EQ(alert->frame(), host->window().bounds());
        EXPECT_EQ(alert->titleLab()->attributedText().text(),
                  "Leave this level? Your time on it will be lost.");
        EXPECT_EQ(alert->leftButton()->title(ui::ControlState::normal), "Stay");
        EXPECT_EQ(alert->rightButton()->title(ui::ControlState::normal), "Leave");
        ASSERT_TRUE(host->tap(c.left ? *alert->leftButton() : *alert->rightButton()));
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(shownBrainAlert(), nullptr);
    }
}

TEST_F(BrainAlertsTest, TheTimeOverClosesTheAlertWithoutEitherAction) {
    int ran = 0;
    // A weak pointer keeps the test from owning the alert. After it leaves the window, expired()
    // can then show that nothing else, such as the notification centre, still holds it.
    std::weak_ptr<BrainAlert> alert = BrainAlert::show(
        "Brain_Back_Alert_Title", "Question_Test_Exit_Negtive", "Question_Test_Exit_Positive", [&] { ++ran; },
        [&] { ++ran; });
    host->pump();
    // Posting the notification directly takes the place of a running timer. Both actions raise the
    // same counter, so 0 rules out either of them.
    foundation::NotificationCenter::defaultCenter().post(QuestionTimeView::kTimeOverNotification);
    host->pump();
    EXPECT_EQ(shownBrainAlert(), nullptr);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(alert.expired());
}

TEST_F(BrainAlertsTest, OnlyTheNarrowestScreenShrinksTheRevealTitle) {
    struct Case {
        double width;
        const char* rightKey;
        double fontSize;
    };
    // Both conditions are needed. At width 320 the reveal title shrinks to 320 / 414 * 15, about
    // 11.59, while another title on that screen, or the reveal title at 414, keeps 15.
    const Case cases[] = {
        {320, "Brain_Question_ShowAnswer_ButtonTitle", 320.0 / 414.0 * 15},
        {320, "Question_Test_Exit_Positive", 15},
        {414, "Brain_Question_ShowAnswer_ButtonTitle", 15},
    };
    for (const auto& c : cases) {
        // The screen is set before the alert is made, because the size is read straight after show
        // with no pump in between.
        setScreen(c.width, 812, 2);
        auto alert =
            BrainAlert::show("Brain_Back_Alert_Title", "Question_Test_Exit_Negtive", c.rightKey, {}, {});
        EXPECT_NEAR(alert->rightButton()->titleLabel()->font().size(), c.fontSize, 1e-9) << c.width;
        alert->removeFromSuperview();
    }
}

TEST_F(BrainAlertsTest, RepeatedLayoutsRedrawTheBackgroundButAddOneGradientPerButton) {
    auto brain = BrainAlert::show("Brain_Back_Alert_Title", "Question_Test_Exit_Negtive",
                                  "Question_Test_Exit_Positive", {}, {});
    auto result = showResult(QuestionAlertStyle::BingoStyle);
    // The alerts are laid out several times because their looks are applied during layout. A
    // gradient added without a check would pile up with the passes, and the counts below would
    // exceed 1.
    for (int pass = 0; pass < 4; ++pass) {
        brain->setNeedsLayout();
        result->setNeedsLayout();
        host->pump();
    }
    EXPECT_EQ(gradientLayers(*brain->leftButton()), 1);
    EXPECT_EQ(gradientLayers(*brain->rightButton()), 1);
    EXPECT_EQ(gradientLayers(*result->quitButton()), 1);
    EXPECT_EQ(gradientLayers(*result->NextButton()), 1);
    for (const auto& image : {brain->bgImageView()->image(), result->alertBGImageView()->image()}) {
        ASSERT_TRUE(image.has_value());
        // Top and bottom of the panel's gradient.
        const auto pixels = image->toRGBA();
        // A pixel takes four bytes in the order red, green, blue, alpha. Index size - 4 is
        // therefore the red of the last pixel and two further on is its blue. The tolerance of 2
        // allows for rounding in the gradient.
        const auto last = pixels.size() - 4;
        EXPECT_NEAR(pixels[0], 0x35, 2);
        EXPECT_NEAR(pixels[2], 0xA1, 2);
        EXPECT_NEAR(pixels[last], 0x2F, 2);
        EXPECT_NEAR(pixels[last + 2], 0x81, 2);
    }
    // The image has to match the final frame, so one drawn for an earlier size and kept would fail
    // here.
    EXPECT_EQ(brain->bgImageView()->image()->size(), brain->bgImageView()->frame().size);
}

TEST_F(BrainAlertsTest, EachStyleShowsItsOutcome) {
    struct Case {
        QuestionAlertStyle style;
        bool last;
        bool rightOption;
        const char* image;
        std::string title;
        std::optional<std::string> questionTitle;  // none: hidden
        std::string content;
        std::string next;
        // Decides what the answer text hangs from. The value 950 goes with a hidden question
        // title, where the text sits 16 below the main title; with 250 it sits 10 below the
        // question title.
        double contentTopPriority;
        const char* event;
    };
    const std::string hint = "Think again, or reveal the answer and pass this level with fewer stars.";
    // An empty question title differs from none: without a right option the label is shown but
    // blank, while the wrong and time-out styles hide it. The last-level flag changes the button's
    // text for the bingo and reveal styles, but a time-out on the last level still offers the
    // answer.
    const Case cases[] = {
        {QuestionAlertStyle::BingoStyle, false, true, "bingo", "Bingo!", "A piano", "A piano has keys.",
         "Next level", 250, "f000_brain_bingo_pop"},
        {QuestionAlertStyle::BingoStyle, true, false, "bingo", "Bingo!", "", "A piano has keys.",
         "More levels coming soon", 250, "f000_brain_bingo_pop"},
        {QuestionAlertStyle::WrongStyle, false, true, "cry", "Not quite!", std::nullopt, hint,
         "Show the answer", 950, "f000_brain_wrong_pop"},
        {QuestionAlertStyle::TimeOutStyle, true, true, "cry", "Time's up!", std::nullopt, hint,
         "Show the answer", 950, "f000_brain_time_pop"},
        {QuestionAlertStyle::SeeAnswerStyle, false, true, "bingo", "The answer is B",
         "Interpretation:", "A piano has keys.", "Next level", 250, nullptr},
        {QuestionAlertStyle::SeeAnswerStyle, true, false, "bingo", "The answer is ",
         "Interpretation:", "A piano has keys.", "More levels coming soon", 250, nullptr},
    };
    // The popup events below carry this level as their tab, hence the expected "2".
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 2;
    for (const auto& c : cases) {
        const auto label = std::to_string(static_cast<int>(c.style)) + (c.last ? " last" : "");
        auto alert = showResult(c.style, c.last, c.rightOption);
        EXPECT_TRUE(alert->powerView()->isHidden()) << label;
        EXPECT_TRUE(sameImage(alert->headImageView()->image(), c.image)) << label;
        EXPECT_EQ(alert->titleLab()->text(), c.title) << label;
        EXPECT_EQ(alert->questionTitleLab()->isHidden(), !c.questionTitle) << label;
        if (c.questionTitle) {
            EXPECT_EQ(alert->questionTitleLab()->text(), *c.questionTitle) << label;
        }
        EXPECT_EQ(alert->AnswerContentLab()->attributedText().text(), c.content) << label;
        EXPECT_EQ(alert->nextButtonLab()->text(), c.next) << label;
        EXPECT_EQ(alert->contentLabTop().priority(), c.contentTopPriority) << label;
        // The text follows the question title, or the title itself when the question title is hidden.
        const double above = c.questionTitle ? alert->questionTitleLab()->frame().maxY() + 10
                                             : alert->titleLab()->frame().maxY() + 16;
        EXPECT_DOUBLE_EQ(alert->AnswerContentLab()->frame().y(), above) << label;
        // Taken down before the next row, so that two alerts do not lie over each other in the
        // question's view.
        alert->removeFromSuperview();
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    // Two rows use the bingo style, so its event is stored twice; the wrong and time-out styles
    // have one row and one event each.
    EXPECT_EQ(storedEvents("f000_brain_bingo_pop"), (Events{{"", "2"}, {"", "2"}}));
    EXPECT_EQ(storedEvents("f000_brain_wrong_pop"), (Events{{"", "2"}}));
    EXPECT_EQ(storedEvents("f000_brain_time_pop"), (Events{{"", "2"}}));
}

TEST_F(BrainAlertsTest, TheMainButtonGoesOnRevealsOrLeaves) {
    struct Case {
        QuestionAlertStyle style;
        bool last;
        std::vector<bool> told;
        bool popped;
        bool removed;
        const char* event;
    };
    // After a pass, or once the answer has been shown, the button goes on to the next level, or
    // pops the screen when there is none. After a miss it asks for the reveal by sending false,
    // whether or not the level is the last.
    const Case cases[] = {
        {QuestionAlertStyle::BingoStyle, false, {true}, false, true, "c000_brain_bingo_pop"},
        {QuestionAlertStyle::BingoStyle, true, {}, true, true, "c000_brain_bingo_pop"},
        {QuestionAlertStyle::SeeAnswerStyle, false, {true}, false, true, nullptr},
        {QuestionAlertStyle::SeeAnswerStyle, true, {}, true, true, nullptr},
        // The reveal replaces the alert through the logic; on its own it stays.
        {QuestionAlertStyle::WrongStyle, true, {false}, false, false, "c000_brain_wrong_pop"},
        {QuestionAlertStyle::TimeOutStyle, false, {false}, false, false, "c000_brain_time_pop"},
    };
    for (const auto& c : cases) {
        const auto label = std::to_string(static_cast<int>(c.style)) + (c.last ? " last" : "");
        recorder->told.clear();
        auto alert = showResult(c.style, c.last);
        // Rows can share an event code, so the check is on growth: the second bingo row starts
        // from 1 stored event and must end with 2. Rows with no event skip the store.
        const auto before = c.event ? storedEvents(c.event).size() : 0;
        ASSERT_TRUE(host->tap(*alert->NextButton())) << label;
        // The pop and the removal may take time, so the clock moves on before the results are
        // read.
        host->advance(1);
        EXPECT_EQ(recorder->told, c.told) << label;
        EXPECT_EQ(navigation->topViewController() != question, c.popped) << label;
        EXPECT_EQ(alert->superview() == nullptr, c.removed) << label;
        if (c.event) {
            const auto events = storedEvents(c.event);
            ASSERT_EQ(events.size(), before + 1) << label;
            // The enter "1" stands for the main button, where the quit button sends "2". The tab
            // is the level, still 1 in a fresh progress.
            EXPECT_EQ(events.back(), (std::pair<std::string, std::string>{"1", "1"})) << label;
        }
        // The wrong and time-out alerts are still up at this point and would cover the next row's
        // alert.
        alert->removeFromSuperview();
        if (c.popped) {
            // The fixture still owns the popped question screen, so the same instance can be
            // pushed again and the next row starts from the same stack.
            navigation->pushViewController(question, false);
            host->pump();
        }
    }
}

TEST_F(BrainAlertsTest, QuitAsksFirstOnlyAfterAPassBeforeTheLastLevel) {
    struct Case {
        QuestionAlertStyle style;
        bool last;
        bool asks;
    };
    // Confirmation is asked for when a next level is waiting after a pass or a reveal. On the last
    // level, or after a miss, quitting leaves at once.
    const Case cases[] = {
        {QuestionAlertStyle::BingoStyle, false, true},     {QuestionAlertStyle::BingoPowerStyle, false, true},
        {QuestionAlertStyle::SeeAnswerStyle, false, true}, {QuestionAlertStyle::BingoStyle, true, false},
        {QuestionAlertStyle::WrongStyle, false, false},    {QuestionAlertStyle::TimeOutStyle, false, false},
    };
    for (const auto& c : cases) {
        const auto label = std::to_string(static_cast<int>(c.style)) + (c.last ? " last" : "");
        auto alert = showResult(c.style, c.last);
        ASSERT_TRUE(host->tap(*alert->quitButton())) << label;
        host->advance(1);
        auto confirm = shownBrainAlert();
        // An assert, not an expect, because the steps below use the confirmation and would
        // dereference null without it.
        ASSERT_EQ(confirm != nullptr, c.asks) << label;
        if (c.asks) {
            // Staying keeps the result; leaving pops and closes it.
            EXPECT_EQ(navigation->topViewController(), question) << label;
            // The left button is the one that stays: the confirmation closes, and the result alert
            // is still there to be quit a second time.
            ASSERT_TRUE(host->tap(*confirm->leftButton()));
            host->advance(1);
            EXPECT_NE(alert->superview(), nullptr) << label;
            EXPECT_EQ(navigation->topViewController(), question) << label;
            ASSERT_TRUE(host->tap(*alert->quitButton()));
            host->advance(1);
            // The second quit opens a new confirmation, so it is looked up again; the one held in
            // confirm has already been closed.
            ASSERT_TRUE(host->tap(*shownBrainAlert()->rightButton()));
            host->advance(1);
        }
        // Both paths meet here: asked or not, the question has been left and its result alert is
        // gone.
        EXPECT_NE(navigation->topViewController(), question) << label;
        EXPECT_EQ(alert->superview(), nullptr) << label;
        navigation->pushViewController(question, false);
        host->pump();
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    // Quit taps are counted, including the one followed by staying. The first bingo row and the
    // power row tap twice and the last-level row once: 2 + 2 + 1 = 5. The power style shares the
    // bingo code, and the reveal row adds nothing to it.
    EXPECT_EQ(storedEvents("c000_brain_bingo_pop"), (Events(5, {"2", "1"})));
    EXPECT_EQ(storedEvents("c000_brain_wrong_pop"), (Events{{"2", "1"}}));
    EXPECT_EQ(storedEvents("c000_brain_time_pop"), (Events{{"2", "1"}}));
}

}  // namespace
