// The brain-teaser question screen against the stand-in's brain-teaser quiz, on the manual clock:
// the quiz and its interpretations loaded as the home screen loads them, the level pushed as the
// level grid pushes it, and played by taps.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BrainTwists/BrainAlert.h"
#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"
#include "Classes/BrainTwists/QuestionLogic.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using nlohmann::json;
using Answers = QuestionLogic::AnswerDictionary;
using Type = BrainTwistsQuestionVCType;

// A plain root for the navigation stack, so that a level screen has something to return to when it
// is popped.
class HomeStandIn : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.2, 0.2, 0.3, 1});
        setView(root);
    }
};

class BrainTwistsQuestionVCTest : public testsupport::SignedServicesTest {
protected:
    void SetUp() override {
        startStandIn();
        linkBundleResources();
        // Set before the window and the screens exist, so they are laid out for this size from the
        // start.
        setScreen(375, 812);
        ui::Application::resetForTesting();
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<HomeStandIn>());
        // A level screen has a bar of its own, reached through nav(), so the controller's bar is
        // not shown.
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        loadQuiz();
    }
    // Two seconds let running transitions finish. The screens then leave the window and the queues
    // are drained while the host still exists; it is destroyed last.
    void TearDown() override {
        host->advance(2);
        host->window().setRootContent(nullptr);
        host->pump();
        testsupport::runUntilIdle();
        host.reset();
    }

    // The app's images and string tables in the test bundle.
    void linkBundleResources() {
        const char* built = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_NE(built, nullptr) << "run the tests through ctest";
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const auto name = entry.path().filename();
            if (name != "Info.json" && name != "Settings.json") {
                // canonical makes the link's target absolute; a relative one would be resolved
                // from the bundle's directory, not from the working directory.
                std::filesystem::create_symlink(std::filesystem::canonical(entry.path()),
                                                bundle->path() / name);
            }
        }
        // Forgets the tables looked for before they were there.
        foundation::Bundle::resetMainForTesting(bundle->path());
    }
    // Changes only the device facts. A test that calls this after SetUp also has to resize the
    // window, which already has its frame.
    static void setScreen(double width, double height) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = width;
            facts.screenHeight = height;
            facts.screenScale = 2;
        });
    }

    // What the home screen does before it opens the grid: the language's quiz, then every riddle
    // answered for its interpretation.
    void loadQuiz() {
        auto& data = BrainTwistsDataHelper::shared();
        data.quizIdForCurrentLanguage();
        ASSERT_EQ(data.quizId, "2126");
        bool loaded = false;
        data.netWorkHelper->loadQuizDetail(data.quizId, [&](std::shared_ptr<QuizDetailModel> detail) {
            // loaded turns true only in the second callback, after the main queue has stored the
            // model. Waiting for the download alone could leave data.model still null below.
            data.setModelAndNotify(std::move(detail), [&](auto) { loaded = true; });
        });
        waitFor([&] { return loaded; });
        quiz = data.model;
        ASSERT_NE(quiz, nullptr);
        // Other tests build on this number: level 12 is the last one, and 13 means that all are
        // passed.
        ASSERT_EQ(quiz->questions.size(), 12u);
        auto calls = submit(*quiz);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_TRUE(calls[0].has_value());
        // Copied into the fixture, so the screens of a test can be given the interpretations
        // without asking the service again.
        answers = *calls[0];
    }

    // Every completion one submission gets, once everything it started is over.
    std::vector<std::optional<Answers>> submit(const QuizDetailModel& detail) {
        // Shared with the completion, so a late call would still write into a living vector.
        auto calls = std::make_shared<std::vector<std::optional<Answers>>>();
        QuestionLogic::submitQuizAnswers(detail,
                                         [calls](auto result) { calls->push_back(std::move(result)); });
        waitFor([&] { return !calls->empty(); });
        // The wait above ends at the first completion. Draining the queues gives an unwanted
        // second one the chance to arrive and be counted.
        testsupport::runUntilIdle();
        return *calls;
    }

    // What the grid does when it receives the questions: the stored progress fitted, or a new path.
    void prepareProgress() {
        auto& store = BrainModelHelp::shared();
        // Set first, because both branches below build or fit the records from this list.
        store.dataSource = quiz->questions;
        if (auto stored = BrainTwistsHelp::loadProgress()) {
            // No save here: mergeProgress writes the file itself when it refits the records, and
            // with an equal count the file already holds them.
            store.brainTwistsModel = BrainTwistsHelp::mergeProgress(store.dataSource, stored);
        } else {
            store.brainTwistsModel = BrainTwistsHelp::createProgress(store.dataSource);
            BrainTwistsHelp::saveProgress(store.brainTwistsModel);
        }
    }

    // Pushed as the grid pushes a level; 0.4 s of the countdown have run when it returns.
    std::shared_ptr<BrainTwistsQuestionVC> open(std::int64_t level) {
        // The current level opens for play and another one as passed. Levels count from 1, so
        // level 1 takes the question at index 0; the index is not checked, and the level must lie
        // within the loaded quiz.
        const auto& store = BrainModelHelp::shared();
        auto screen = BrainTwistsQuestionVC::initWithType(level == store.nowLevel() ? Type::QuestionType
                                                                                    : Type::AnswerType);
        screen->questionNumber = level;
        screen->updateTitle();
        screen->model = store.dataSource[static_cast<std::size_t>(level - 1)];
        (void)screen->view();
        // Set once the view has been asked for, so that updateInterpretation has its label to
        // fill.
        screen->answerDic = answers;
        screen->updateInterpretation();
        navigation->pushViewController(screen, true);
        // Less than a second, so the countdown still shows 30. Later advances by whole seconds
        // then end 0.4 s past a tick, not on it: five more seconds make 5.4 and leave 25.
        host->advance(0.4);
        return screen;
    }

    // The first option that is right, meaning a score of at least 1, or the first that is not.
    // Index 0 is also the result when none fits, so the riddle needs an option of the wanted kind.
    static std::size_t optionIndex(const QuestionModel& question, bool right) {
        for (std::size_t i = 0; i < question.options.size(); ++i) {
            if ((question.options[i]->score >= 1) == right) {
                return i;
            }
        }
        return 0;
    }
    // The buttons stand in the order of the model's options, so one index serves both lists.
    void tapOption(BrainTwistsQuestionVC& screen, bool right) {
        ASSERT_TRUE(host->tap(*screen.questionView()->buttonList[optionIndex(*screen.model, right)]));
    }
    void tapReveal(BrainTwistsQuestionVC& screen) {
        ASSERT_TRUE(host->tap(*screen.seeButton()));
        host->advance(0.3);  // the press effect runs before the action
    }
    // The progress file's record of a level.
    static json storedLevel(std::size_t level) {
        // Read from disk, not from the store, so a change made only in memory does not pass for a
        // saved one. Without a file the result is JSON null.
        const auto text = foundation::FileManager::readTextFile(BrainTwistsHelp::progressPath());
        return text ? json::parse(*text)["questions"][level - 1] : json();
    }
    static json storedNowLevel() {
        const auto text = foundation::FileManager::readTextFile(BrainTwistsHelp::progressPath());
        return text ? json::parse(*text)["nowLevel"] : json();
    }
    // Searches the window's own subviews, because the confirmation lies above the screen, while
    // the result alerts are placed in the screen's view. Null means that no confirmation is
    // showing.
    [[nodiscard]] std::shared_ptr<BrainAlert> shownBrainAlert() const {
        for (const auto& view : host->window().subviews()) {
            if (auto alert = std::dynamic_pointer_cast<BrainAlert>(view)) {
                return alert;
            }
        }
        return nullptr;
    }
    // Ranges instead of one exact colour. White also has full red and green, and only the limit on
    // blue rules it out.
    static bool isYellow(const gfx::Color& colour) {
        return colour.red > 0.99 && colour.green > 0.8 && colour.blue < 0.3;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<QuizDetailModel> quiz;
    Answers answers;
};

TEST_F(BrainTwistsQuestionVCTest, EveryRiddlesInterpretationComesInOneCall) {
    ASSERT_EQ(answers.size(), 12u);
    for (const auto& question : quiz->questions) {
        const auto entry = answers.find(question->questionId);
        ASSERT_NE(entry, answers.end()) << question->questionId;
        // The text expected for a riddle is that of its right option, so a mix-up between riddles
        // or options shows.
        EXPECT_EQ(entry->second->descript, question->options[optionIndex(*question, true)]->descript);
    }
}

TEST_F(BrainTwistsQuestionVCTest, ASubmissionEndsOnceWhateverItsRequestsDo) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;  // of the quiz's riddles; empty: the stand-in's twelve
        bool failOne;
        std::optional<std::size_t> entries;  // none: the call told no dictionary
    };
    // One failed request voids the whole submission, even though the other eleven are answered.
    // Two equal ids fold into one entry. Since an empty id list stands for the full quiz, "-"
    // marks the quiz without questions.
    const Case cases[] = {
        {"one request fails", {}, true, std::nullopt},
        {"no questions", {"-"}, false, std::nullopt},
        {"the same riddle twice", {"212601", "212601"}, false, 1},
        {"an id with leading zeros", {"0212601"}, false, 1},
    };
    for (const auto& c : cases) {
        // A separate model for each case, so the fixture's quiz keeps its own questions.
        auto detail = QuizDetailModel::initWithDict({{"quiz_id", 2126}});
        if (c.ids.empty()) {
            detail->questions = quiz->questions;
        }
        for (const auto& id : c.ids) {
            if (id != "-") {
                auto question = QuestionModel::initWithDictionary(json::object());
                question->questionId = id;
                detail->questions.push_back(question);
            }
        }
        if (c.failOne) {
            // The reply reports success but carries no answer, and it is given once only; the
            // requests after it get the usual reply.
            standIn->script("/api/v1/quiz/answer",
                            {.json = json{{"status_code", "SUCCESS"}, {"message", ""}}, .times = 1});
        }
        const auto calls = submit(*detail);
        // The count is the point: twelve requests still end in a single completion.
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].has_value(), c.entries.has_value()) << c.name;
        if (calls[0] && c.entries) {
            EXPECT_EQ(calls[0]->size(), *c.entries) << c.name;
            // Keyed by the number read from the id.
            EXPECT_EQ(calls[0]->begin()->first, "212601") << c.name;
        }
    }
}

TEST_F(BrainTwistsQuestionVCTest, TheCurrentLevelIsPlayedAndAPassedOneShowsItsAnswer) {
    prepareProgress();
    // Changed in memory only; open reads the store, so the file does not matter here.
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 3;
    struct Case {
        std::int64_t level;
        Type type;
    };
    const Case cases[] = {{3, Type::QuestionType}, {1, Type::AnswerType}};
    for (const auto& c : cases) {
        auto screen = open(c.level);
        const bool playing = c.type == Type::QuestionType;
        EXPECT_EQ(screen->type, c.type);
        EXPECT_EQ(screen->nav()->title()->text(), "Level " + std::to_string(c.level));
        EXPECT_EQ(screen->existingTimeView() != nullptr, playing);
        EXPECT_EQ(screen->seeButton()->superview() != nullptr, playing);
        EXPECT_EQ(screen->interpretationView()->superview() != nullptr, !playing);
        const auto backImage = screen->nav()->backButton()->image(ui::ControlState::normal);
        const auto close = ui::imageNamed(BrainTwistsQuestionVC::kCloseImageName);
        // Compared by pixels, since two lookups of one image need not give the same object. The
        // close image belongs to play, and a passed level has a different one.
        EXPECT_EQ(backImage && close && backImage->toRGBA() == close->toRGBA(), playing);
        const auto right = optionIndex(*screen->model, true);
        for (std::size_t i = 0; i < screen->questionView()->buttonList.size(); ++i) {
            const auto colour = screen->questionView()->buttonList[i]->titleColor(ui::ControlState::normal);
            // During play no option may stand out, or the colour would give the answer away.
            EXPECT_EQ(isYellow(colour), !playing && i == right) << i;
        }
        // The text is filled in both modes; during play its view simply has no superview.
        EXPECT_EQ(screen->interpretationView()->answerLab()->attributedText().text(),
                  answers.at(screen->model->questionId)->descript);
        screen->backAction();
        // Leaving a level in play asks for confirmation first. Without an alert the screen is
        // already on its way out.
        if (auto confirm = shownBrainAlert()) {
            ASSERT_TRUE(host->tap(*confirm->rightButton()));
        }
        host->advance(1);
        EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
    }
}

TEST_F(BrainTwistsQuestionVCTest, BackPausesTheLevelUntilTheUserChooses) {
    prepareProgress();
    auto screen = open(1);
    // Watches the screen without owning it, to show at the end that nothing keeps it alive.
    std::weak_ptr<BrainTwistsQuestionVC> weak = screen;
    host->advance(5);
    ASSERT_EQ(screen->timeView()->secondNumber, 25);
    ASSERT_TRUE(host->tap(*screen->nav()->backButton()));
    host->pump();
    auto confirm = shownBrainAlert();
    ASSERT_NE(confirm, nullptr);
    // Ten seconds pass behind the open question and none of them is counted.
    host->advance(10);
    EXPECT_EQ(screen->timeView()->secondNumber, 25);
    // Staying counts one second at once, then every second again.
    ASSERT_TRUE(host->tap(*confirm->leftButton()));
    host->pump();
    EXPECT_EQ(screen->timeView()->secondNumber, 24);
    host->advance(1);
    EXPECT_EQ(screen->timeView()->secondNumber, 23);
    EXPECT_EQ(navigation->topViewController(), screen);

    ASSERT_TRUE(host->tap(*screen->nav()->backButton()));
    host->pump();
    ASSERT_TRUE(host->tap(*shownBrainAlert()->rightButton()));
    host->advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
    // Leaving has to drop the timer, or it could go on firing for a screen that is gone.
    EXPECT_EQ(screen->timeView()->timer, nullptr);
    // Gives up the test's own reference first; if the object survived after this, something else
    // would be holding it.
    screen.reset();
    host->advance(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(BrainTwistsQuestionVCTest, TheTimeRunningOutDuringTheBackQuestionShowsTheTimeOut) {
    prepareProgress();
    auto screen = open(1);
    ASSERT_TRUE(host->tap(*screen->nav()->backButton()));
    host->pump();
    ASSERT_NE(shownBrainAlert(), nullptr);
    auto& app = ui::Application::shared();
    app.resignActive();
    // Moved while the app is inactive, and by more than the 30 seconds of a level. On return the
    // elapsed time counts even though the back question had paused the ticking, so the time-out
    // takes the question's place.
    time.clock().advanceBy(40);
    app.becomeActive();
    host->pump();
    EXPECT_EQ(shownBrainAlert(), nullptr);
    ASSERT_NE(screen->logic->alertView, nullptr);
    EXPECT_EQ(screen->logic->alertView->style, QuestionAlertStyle::TimeOutStyle);
    // The display stops at zero, although the clock went past the end.
    EXPECT_EQ(screen->timeView()->numberLab()->text(), "00");
    // A time-out stores nothing.
    EXPECT_EQ(storedNowLevel(), 1);
    EXPECT_EQ(storedLevel(1)["isRepeat"], false);
}

TEST_F(BrainTwistsQuestionVCTest, StarsFollowTheTimeUsedAndAnEarlierMistake) {
    enum class Play { right, reveal, wrongThenReveal, timeOutThenReveal };
    struct Case {
        int secondsLeft;
        Play play;
        int stars;
    };
    // Stars depend on the seconds left: 18 or more give three, 17 down to 10 give two, 9 gives
    // one. Revealing the answer is rated by the same time. A mistake allows at most two, so 18
    // left gives two instead of three, and a time-out followed by the reveal gives one.
    const Case cases[] = {
        {18, Play::right, 3},
        {17, Play::right, 2},
        {10, Play::right, 2},
        {9, Play::right, 1},
        {25, Play::reveal, 3},
        {18, Play::wrongThenReveal, 2},
        {0, Play::timeOutThenReveal, 1},
    };
    for (const auto& c : cases) {
        const auto label =
            std::to_string(c.secondsLeft) + " left, play " + std::to_string(static_cast<int>(c.play));
        // Without this the previous case's progress would be loaded, with level 2 as the current
        // one, and level 1 would open as already passed.
        foundation::FileManager::removeItem(BrainTwistsHelp::progressPath());
        prepareProgress();
        auto screen = open(1);
        // On top of the 0.4 s from open: for 18 left this adds 12, and 12.4 s have run.
        host->advance(30 - c.secondsLeft);
        if (c.play != Play::timeOutThenReveal) {
            ASSERT_EQ(screen->timeView()->secondNumber, c.secondsLeft) << label;
        }
        // A reference to the logic's pointer, not a copy: when a tap replaces the alert, the name
        // refers to the new one without being fetched again.
        auto& alert = screen->logic->alertView;
        switch (c.play) {
            case Play::right:
                tapOption(*screen, true);
                EXPECT_EQ(alert->style, QuestionAlertStyle::BingoStyle) << label;
                break;
            case Play::reveal:
                // The press effect adds 0.3 s, so 5.7 s have run and the countdown still stands at
                // 25 when the stars are worked out.
                tapReveal(*screen);
                EXPECT_EQ(alert->style, QuestionAlertStyle::SeeAnswerStyle) << label;
                break;
            case Play::wrongThenReveal:
                tapOption(*screen, false);
                EXPECT_EQ(alert->style, QuestionAlertStyle::WrongStyle) << label;
                // A mistake is saved at once but does not pass the level; only the reveal that
                // follows does.
                EXPECT_EQ(storedLevel(1)["isRepeat"], true) << label;
                EXPECT_EQ(storedNowLevel(), 1) << label;
                host->advance(5);  // the countdown stopped at the answer
                ASSERT_TRUE(host->tap(*alert->NextButton()));
                EXPECT_EQ(alert->style, QuestionAlertStyle::SeeAnswerStyle) << label;
                break;
            case Play::timeOutThenReveal:
                EXPECT_EQ(alert->style, QuestionAlertStyle::TimeOutStyle) << label;
                // The time-out itself gives no stars; this tap reveals the answer, and that passes
                // the level.
                ASSERT_TRUE(host->tap(*alert->NextButton()));
                break;
        }
        EXPECT_EQ(storedLevel(1)["starNumber"], c.stars) << label;
        EXPECT_EQ(storedNowLevel(), 2) << label;
        EXPECT_EQ(screen->existingTimeView()->timer, nullptr) << label;
        // Once the level is passed, quitting asks for confirmation, so a second tap is needed to
        // leave.
        ASSERT_TRUE(host->tap(*alert->quitButton()));
        host->pump();
        ASSERT_TRUE(host->tap(*shownBrainAlert()->rightButton()));
        host->advance(1);
    }
}

TEST_F(BrainTwistsQuestionVCTest, AWrongAnswerIsStoredTheFirstTimeOnly) {
    prepareProgress();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A wrong answer does not move the current level on, so the second round opens level 1 for
        // play again, with the mark still in the store.
        auto screen = open(1);
        tapOption(*screen, false);
        EXPECT_EQ(BrainModelHelp::shared().currentLevelIsRepeat(), true);
        if (attempt == 0) {
            EXPECT_EQ(storedLevel(1)["isRepeat"], true);
            // With the file gone, a second save would show itself by creating it again.
            foundation::FileManager::removeItem(BrainTwistsHelp::progressPath());
        } else {
            EXPECT_FALSE(foundation::FileManager::fileExists(BrainTwistsHelp::progressPath()));
        }
        // After a wrong answer quitting leaves directly, without the confirmation that follows a
        // passed level.
        ASSERT_TRUE(host->tap(*screen->logic->alertView->quitButton()));
        host->advance(1);
        EXPECT_NE(navigation->topViewController(), screen);
    }
}

TEST_F(BrainTwistsQuestionVCTest, LoadingTheNextLevelWithoutProgressTakesTheFirst) {
    // Only the questions are set. Without a progress model there is no current level, and the
    // first riddle is taken.
    auto& store = BrainModelHelp::shared();
    store.dataSource = quiz->questions;
    auto screen = BrainTwistsQuestionVC::initWithType(Type::QuestionType);
    screen->loadNextQuestion();
    EXPECT_EQ(screen->model, quiz->questions[0]);
    EXPECT_EQ(screen->nav()->title()->text(), "Level 1");
    EXPECT_EQ(screen->questionView()->questionLab()->attributedText().text(), quiz->questions[0]->title);
    EXPECT_EQ(screen->timeView()->secondNumber, 30);
    // Past the last level the card stays as it is.
    store.brainTwistsModel = BrainTwistsHelp::createProgress(store.dataSource);
    // The quiz has twelve levels, so 13 finds no riddle to load.
    store.brainTwistsModel->nowLevel = 13;
    screen->loadNextQuestion();
    EXPECT_EQ(screen->model, quiz->questions[0]);
    // This screen was never pushed, so no way of leaving it stops the countdown; the test drops
    // the timer itself.
    screen->existingTimeView()->timer.reset();
}

TEST_F(BrainTwistsQuestionVCTest, TheRevealButtonSitsLowerOnTheNarrowestScreen) {
    struct Case {
        double width, height, gap;
    };
    // At a width of 320 the gap is 320 / 414 * 30, about 23.2 points; the two wider screens both
    // use a fixed 90.
    const Case cases[] = {{320, 568, 320.0 / 414 * 30}, {375, 812, 90}, {414, 896, 90}};
    prepareProgress();
    for (const auto& c : cases) {
        setScreen(c.width, c.height);
        // The device facts and the window have to agree, since changing the facts does not resize
        // a window that already exists.
        host->window().setFrame(gfx::Rect{0, 0, c.width, c.height});
        auto screen = open(1);
        const auto frame = screen->seeButton()->frame();
        EXPECT_NEAR(c.height - frame.maxY(), c.gap, 1e-6) << c.width;
        // The size is the same on the three screens; only the gap below the button differs.
        EXPECT_NEAR(frame.width(), 234, 1e-6);
        EXPECT_NEAR(frame.height(), 49.5, 1e-6);
        EXPECT_NEAR(frame.midX(), c.width / 2, 1e-6);
        // The screen is popped directly, without going through its back action, so the countdown
        // is ended by hand.
        screen->existingTimeView()->timer.reset();
        navigation->popViewController(false);
        host->pump();
    }
}

TEST_F(BrainTwistsQuestionVCTest, APlayedLevelLooksAsDesigned) {
    prepareProgress();
    auto screen = open(1);
    host->pump();
    // Drawn at scale 2, as the picture's name says. Only 0.4 s have run, so the countdown still
    // shows 30 and the picture is the same on each run.
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "question-play-375x812@2x"));
    screen->existingTimeView()->timer.reset();
}

TEST_F(BrainTwistsQuestionVCTest, ALevelIsPlayedByTaps) {
    prepareProgress();
    auto screen = open(1);
    // A right answer with 18 seconds left: bingo and three stars on disk.
    host->advance(12);
    tapOption(*screen, true);
    // A copy of the pointer, so the old alert can still be examined after its removal. It has to
    // be fetched again whenever a new alert appears.
    auto alert = screen->logic->alertView;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->style, QuestionAlertStyle::BingoStyle);
    EXPECT_EQ(alert->superview(), screen->view().get());
    EXPECT_EQ(storedLevel(1)["starNumber"], 3);
    EXPECT_EQ(storedNowLevel(), 2);

    // "Next" loads level 2 in place with a fresh countdown.
    ASSERT_TRUE(host->tap(*alert->NextButton()));
    host->pump();
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->model, quiz->questions[1]);
    EXPECT_EQ(screen->nav()->title()->text(), "Level 2");
    EXPECT_EQ(screen->questionView()->questionLab()->attributedText().text(), quiz->questions[1]->title);
    EXPECT_EQ(screen->timeView()->numberLab()->text(), "30");
    // The new countdown began at the tap, without the 0.4 s of a pushed screen, so three seconds
    // leave exactly 27.
    host->advance(3);
    EXPECT_EQ(screen->timeView()->secondNumber, 27);

    // A wrong answer's alert reveals the answer and passes the level with at most two stars.
    tapOption(*screen, false);
    alert = screen->logic->alertView;
    EXPECT_EQ(alert->style, QuestionAlertStyle::WrongStyle);
    // On a wrong answer's alert this button reveals the answer; only the one on the alert that
    // follows loads the next level.
    ASSERT_TRUE(host->tap(*alert->NextButton()));
    host->pump();
    EXPECT_EQ(alert->superview(), nullptr);
    alert = screen->logic->alertView;
    EXPECT_EQ(alert->style, QuestionAlertStyle::SeeAnswerStyle);
    EXPECT_EQ(alert->titleLab()->text(),
              "The answer is " + quiz->questions[1]->options[optionIndex(*quiz->questions[1], true)]->name);
    EXPECT_EQ(alert->AnswerContentLab()->attributedText().text(),
              answers.at(quiz->questions[1]->questionId)->descript);
    // With 27 seconds left the time alone would give three stars; the mistake limits them to two.
    EXPECT_EQ(storedLevel(2)["starNumber"], 2);
    EXPECT_EQ(storedLevel(2)["isRepeat"], true);
    EXPECT_EQ(storedNowLevel(), 3);

    // Level 3 runs out of time.
    ASSERT_TRUE(host->tap(*alert->NextButton()));
    host->pump();
    EXPECT_EQ(screen->nav()->title()->text(), "Level 3");
    host->advance(30);
    alert = screen->logic->alertView;
    EXPECT_EQ(alert->style, QuestionAlertStyle::TimeOutStyle);
    EXPECT_EQ(alert->superview(), screen->view().get());
    // Running out of time does not pass the level, so 3 stays the current one.
    EXPECT_EQ(storedNowLevel(), 3);
    ASSERT_TRUE(host->tap(*alert->quitButton()));
    host->advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(BrainTwistsQuestionVCTest, TheLastLevelLeavesTheScreen) {
    prepareProgress();
    // Jumps to the last level without playing the others; open then treats 12 as the current one
    // and starts its countdown.
    BrainModelHelp::shared().brainTwistsModel->nowLevel = 12;
    auto screen = open(12);
    tapReveal(*screen);
    auto alert = screen->logic->alertView;
    EXPECT_TRUE(alert->isLastQuestion);
    EXPECT_EQ(alert->nextButtonLab()->text(), "More levels coming soon");
    // One past the last level, which records that the whole quiz is passed.
    EXPECT_EQ(storedNowLevel(), 13);
    // With no riddle left to load, the same button closes the screen, and no confirmation is
    // asked.
    ASSERT_TRUE(host->tap(*alert->NextButton()));
    host->advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_EQ(alert->superview(), nullptr);
}

}  // namespace
