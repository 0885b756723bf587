// The brain-teaser card and the interpretation block in the headless host: where the options sit
// under the divider, how a tap is judged, and what an empty record leaves.

#include "Classes/BrainTwists/BTQuestionView.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BrainTwists/InterpretationView.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

// Keeps the verdicts in the order they arrive, so one comparison checks both their number and
// their values. An empty list means the card told its delegate nothing.
class Judge : public BTQuestionViewDelegate {
public:
    void optionClicked(bool isRight) override { told.push_back(isRight); }
    std::vector<bool> told;
};

class BTQuestionViewTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
        host->setRootView(root);
    }

    // The card built as the question screen builds it, placed at the top of the screen.
    std::shared_ptr<BTQuestionView> card(const json& question, BrainTwistsQuestionVCType type) {
        // The frame starts with a height of 0, and the constraints below fix just the top, left
        // and right, so the final height has to come from the card's own content.
        auto view = ui::make<BTQuestionView>(gfx::Rect{0, 100, 375, 0});
        // The type and the model are set before the build steps, since the buttons are made from
        // the model's options.
        view->type = type;
        view->model = QuestionModel::initWithDictionary(question);
        view->clearOptions();
        view->addCardViews();
        view->layoutCard();
        view->makeOptionButtons();
        view->setQuestion();
        view->setDelegate(judge);
        root->addSubview(view);
        // These constraints refer to root, so the card is added under it first. The pump then
        // comes before a test reads a frame.
        view->makeConstraints([&](ui::layout::ConstraintMaker& make) {
            make.top().equalTo(*root).offset(100);
            make.left().right().equalTo(*root);
        });
        host->pump();
        return view;
    }

    // Makes one option per score, named from A upwards: riddle({0, 1, -1}) gives A with 0, B with
    // 1 and C with -1.
    static json riddle(std::vector<int> scores) {
        json options = json::array();
        char name = 'A';
        for (int score : scores) {
            options.push_back(
                {{"name", std::string(1, name++)}, {"description", "an option"}, {"score", score}});
        }
        return {{"question_id", 1}, {"title", "What has keys but no locks?"}, {"options", options}};
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    // One judge serves the cards a test builds, so a test that loops over several cards clears it
    // between them. The framework makes a new fixture for each test, which starts it empty.
    std::shared_ptr<Judge> judge = std::make_shared<Judge>();
};

TEST_F(BTQuestionViewTest, OptionsStackUnderTheDividerAndEndTheCard) {
    auto view = card(riddle({0, 1, -1}), BrainTwistsQuestionVCType::QuestionType);
    ASSERT_EQ(view->buttonList.size(), 3u);
    const double divider = view->lineView()->frame().maxY();
    // Offsets from the divider's lower edge. An option is 21 high with a gap of 21 below it, so
    // the tops are 42 apart: 14, 56, 98.
    const double tops[] = {14, 56, 98};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto frame = view->buttonList[i]->frame();
        EXPECT_DOUBLE_EQ(frame.y() - divider, tops[i]) << i;
        EXPECT_DOUBLE_EQ(frame.height(), 21);
        EXPECT_DOUBLE_EQ(frame.x(), 21);
        EXPECT_EQ(view->buttonList[i]->title(ui::ControlState::normal),
                  std::string(1, 'A' + i) + ". an option");
    }
    // The last option ends at 98 + 21 = 119 below the divider, and the card closes another 21
    // further down.
    EXPECT_DOUBLE_EQ(view->bgView()->frame().height() - view->buttonList[2]->frame().maxY(), 21);
    EXPECT_DOUBLE_EQ(view->bgView()->frame().x(), 24);
    EXPECT_DOUBLE_EQ(view->bgView()->frame().width(), 375 - 48);
}

TEST_F(BTQuestionViewTest, ATapIsJudgedByScoreOnlyWhileTheLevelIsPlayed) {
    struct Case {
        BrainTwistsQuestionVCType type;
        std::vector<bool> told;
        bool recoloured;
    };
    // With scores 0, 1 and -1 just the middle option counts as right; a negative score is as wrong
    // as zero. In AnswerType the same taps report nothing and leave the colour alone.
    const Case cases[] = {
        {BrainTwistsQuestionVCType::QuestionType, {false, true, false}, true},
        {BrainTwistsQuestionVCType::AnswerType, {}, false},
    };
    for (const auto& c : cases) {
        judge->told.clear();
        auto view = card(riddle({0, 1, -1}), c.type);
        for (const auto& button : view->buttonList) {
            // The tap has to succeed in AnswerType too, so that an empty list there cannot come
            // from a tap that failed.
            ASSERT_TRUE(host->tap(*button));
        }
        EXPECT_EQ(judge->told, c.told);
        // The first option has score 0, so this is the colour of a wrong choice: strong red with
        // little blue.
        const auto colour = view->buttonList[0]->titleColor(ui::ControlState::normal);
        EXPECT_EQ(colour.red > 0.99 && colour.blue < 0.5, c.recoloured);
        view->removeFromSuperview();
    }
}

TEST_F(BTQuestionViewTest, ACardWithoutOptionsStillClosesBelowItsDivider) {
    auto view = card({{"question_id", 2}, {"title", "A riddle without options"}},
                     BrainTwistsQuestionVCType::QuestionType);
    EXPECT_TRUE(view->buttonList.empty());
    // With no last option to measure from, the same margin of 21 is taken from the divider.
    EXPECT_DOUBLE_EQ(view->bgView()->frame().height() - view->lineView()->frame().maxY(), 21);
    host->tap(*view->bgView(), gfx::Point{100, 10});
    EXPECT_TRUE(judge->told.empty());
    // Rebuilding the card in place for the next level leaves only the new level's views.
    view->model = QuestionModel::initWithDictionary(riddle({1}));
    // The rebuild repeats the build steps on a card that already has views. If clearOptions left
    // the old ones behind, the counts below would be higher than 1 and 4.
    view->clearOptions();
    view->addCardViews();
    view->layoutCard();
    view->makeOptionButtons();
    EXPECT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->bgView()->subviews().size(), 4u);  // question, divider, one option and its chevron
}

TEST_F(BTQuestionViewTest, InterpretationShowsTheDescriptionOrNothing) {
    struct Case {
        json answer;
        const char* text;
    };
    // A record with no description gives an empty text, while the heading stays the same.
    const Case cases[] = {
        {{{"description", "A piano has keys."}}, "A piano has keys."},
        {json::object(), ""},
    };
    for (const auto& c : cases) {
        auto view = ui::make<InterpretationView>(gfx::Rect{0, 0, 375, 100});
        view->setupViews();
        view->answerModel = QuestionAnswerModel::initWithDict(c.answer);
        view->refresh();
        EXPECT_EQ(view->answerLab()->attributedText().text(), c.text);
        EXPECT_EQ(view->titleLab()->text(), "Interpretation:");
    }
}

}  // namespace
