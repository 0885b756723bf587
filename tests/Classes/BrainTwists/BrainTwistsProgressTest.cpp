// The brain-teaser progress: the records' dictionary form, the quiz chosen by language, and the
// progress file in a fresh home (creation, fitting to a changed quiz, a damaged file).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

// Each question comes from an empty dictionary and then gets only its id. The id stays text, so
// malformed ones such as "abc" can be passed as well.
std::vector<std::shared_ptr<QuestionModel>> questions(const std::vector<std::string>& ids) {
    std::vector<std::shared_ptr<QuestionModel>> list;
    for (const auto& id : ids) {
        auto question = QuestionModel::initWithDictionary(json::object());
        question->questionId = id;
        list.push_back(question);
    }
    return list;
}

// Consecutive ids as decimal text: idRange(100, 3) gives "100", "101", "102". A count of zero or
// less gives an empty list.
std::vector<std::string> idRange(int first, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(std::to_string(first + i));
    }
    return ids;
}

// Reads the disk directly instead of through loadProgress, so a save is checked independently of
// the code that reads it back. An unreadable file gives JSON null; text that is not JSON makes
// parse throw, which fails the test.
json fileContent() {
    const auto text = foundation::FileManager::readTextFile(BrainTwistsHelp::progressPath());
    return text ? json::parse(*text) : json();
}

// Adds nothing of its own; the manual clock used below as time comes from the base class.
class BrainTwistsProgressTest : public testsupport::AppTest {};

TEST_F(BrainTwistsProgressTest, TheLanguagePicksTheQuiz) {
    struct Case {
        std::vector<std::string> languages;
        const char* quizId;
    };
    const Case cases[] = {
        {{"de-DE"}, "2126"}, {{"zh-Hant-TW"}, "3302"}, {{"zh-Hans-CN"}, "3297"},
        {{"pt-BR"}, "7149"}, {{"ja-JP"}, "3298"},      {{"ru"}, "13963"},
        {{}, "2126"},
    };
    for (const auto& c : cases) {
        foundation::DeviceInfo::current().update(
            [&](foundation::DeviceFacts& facts) { facts.preferredLanguages = c.languages; });
        auto& helper = BrainTwistsDataHelper::shared();
        // A value no case expects: if the call left quizId alone, the previous case's result could
        // otherwise pass for this one's.
        helper.quizId = "none";
        helper.quizIdForCurrentLanguage();
        EXPECT_EQ(helper.quizId, c.quizId) << (c.languages.empty() ? "no language" : c.languages[0]);
    }
}

TEST_F(BrainTwistsProgressTest, TheDictionaryFormKeepsAbsentFieldsAndReadsOnlyTheirKinds) {
    struct Case {
        json dict;
        json written;
    };
    // In these braces a list made up of pairs that start with a string becomes a JSON object, and
    // another list becomes an array. The additional braces around a question therefore make it an
    // element of the "questions" array.
    const Case cases[] = {
        // Nulls stay absent and false stays false.
        {{{"nowLevel", 3},
          {"questions", {{{"starNumber", nullptr}, {"isRepeat", false}, {"questionId", 212601}}}}},
         {{"nowLevel", 3},
          {"questions", {{{"starNumber", nullptr}, {"isRepeat", false}, {"questionId", 212601}}}}}},
        // A number written as text, a flag written as 1 and an unknown key read as nothing.
        {{{"nowLevel", "3"}, {"questions", {{{"starNumber", 2}, {"isRepeat", 1}, {"extra", true}}}}},
         {{"nowLevel", nullptr},
          {"questions", {{{"starNumber", 2}, {"isRepeat", nullptr}, {"questionId", nullptr}}}}}},
        // "questions" that is not a list of dictionaries gives no levels.
        {{{"nowLevel", 1}, {"questions", {{{"starNumber", 1}}, 7}}},
         {{"nowLevel", 1}, {"questions", json::array()}}},
        {{{"questions", "none"}}, {{"nowLevel", nullptr}, {"questions", json::array()}}},
    };
    // Whole dictionaries are compared, so a missing or surplus key fails like a wrong value: an
    // absent field is written as null, not left out. In the third case the valid first record is
    // lost too, because of the 7 beside it.
    for (const auto& c : cases) {
        EXPECT_EQ(BrainTwistsModel::initWithDict(c.dict)->toDictionary(), c.written) << c.dict.dump();
    }
}

TEST_F(BrainTwistsProgressTest, SettingTheModelClearsOrStoresItOnTheMainQueue) {
    auto& helper = BrainTwistsDataHelper::shared();
    // Gives the null hand-over something to clear; otherwise the checks before and after the
    // queue's turn could not differ.
    helper.model = QuizDetailModel::initWithDict({{"quiz_id", 2126}});
    std::vector<std::shared_ptr<QuizDetailModel>> told;
    helper.setModelAndNotify(nullptr, [&](auto model) { told.push_back(model); });
    // Nothing before the main queue's turn: the screens never see a half-done hand-over.
    EXPECT_NE(helper.model, nullptr);
    EXPECT_TRUE(told.empty());
    // The callback holds told by reference, so the queued work has to run here, while the vector
    // still exists.
    testsupport::runUntilIdle();
    EXPECT_EQ(helper.model, nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], nullptr);
}

TEST_F(BrainTwistsProgressTest, AFreshInstallCreatesAndSavesANewPath) {
    // Null, not an empty model, is the sign that no progress is stored and a new path has to be
    // created.
    EXPECT_EQ(BrainTwistsHelp::loadProgress(), nullptr);
    EXPECT_EQ(BrainTwistsHelp::progressPath(),
              foundation::FileManager::homeDirectory() / "Library" / "DocumentationBrainTwistsData");
    // Shows how an id's text becomes a number: a leading plus is accepted, so "+7" gives 7, while
    // "abc" and a number too large for 64 bits both give 0. Several records can therefore share
    // the id 0.
    auto progress =
        BrainTwistsHelp::createProgress(questions({"212601", "abc", "+7", "99999999999999999999"}));
    BrainTwistsHelp::saveProgress(progress);
    const json expected = {{"nowLevel", 1},
                           {"questions",
                            {{{"starNumber", 0}, {"isRepeat", false}, {"questionId", 212601}},
                             {{"starNumber", 0}, {"isRepeat", false}, {"questionId", 0}},
                             {{"starNumber", 0}, {"isRepeat", false}, {"questionId", 7}},
                             {{"starNumber", 0}, {"isRepeat", false}, {"questionId", 0}}}}};
    EXPECT_EQ(fileContent(), expected);
    // Compact JSON: no line breaks or indentation.
    const auto text = foundation::FileManager::readTextFile(BrainTwistsHelp::progressPath());
    EXPECT_EQ(text->find('\n'), std::string::npos);
    EXPECT_EQ(BrainTwistsHelp::loadProgress()->toDictionary(), expected);
}

TEST_F(BrainTwistsProgressTest, AnEqualCountKeepsTheStoredProgressAndTheFile) {
    auto stored = BrainTwistsHelp::createProgress(questions(idRange(100, 30)));
    stored->questionList[0]->starNumber = 3;
    BrainTwistsHelp::saveProgress(stored);
    const auto written = foundation::FileManager::modificationDate(BrainTwistsHelp::progressPath());
    // Without a gap in time, a second save could carry the same modification date and go
    // unnoticed.
    time.advance(5);
    // Thirty other questions: the ids are not compared.
    auto fitted = BrainTwistsHelp::mergeProgress(questions(idRange(500, 30)), stored);
    // Pointer equality: the stored object itself comes back, not a copy with equal contents.
    EXPECT_EQ(fitted, stored);
    EXPECT_EQ(fitted->questionList[0]->questionId, 100);
    EXPECT_EQ(foundation::FileManager::modificationDate(BrainTwistsHelp::progressPath()), written);
}

TEST_F(BrainTwistsProgressTest, AChangedQuizReordersTheRecordsByIdAndDropsTheRest) {
    // Thirty stored levels with stars of their own, the quiz now reversed with one new riddle.
    auto ids = idRange(100, 30);
    auto stored = BrainTwistsHelp::createProgress(questions(ids));
    for (int i = 0; i < 30; ++i) {
        // Stars run 1, 2, 3 and start again: id 100 gets 1, 101 gets 2, 102 gets 3, 103 gets 1.
        // This ties the stars to the id, so they can be checked after the reordering.
        stored->questionList[i]->starNumber = i % 3 + 1;
    }
    stored->questionList[4]->isRepeat = true;
    // One past the thirty stored levels, the value reached once the last of them is passed.
    stored->nowLevel = 31;
    std::vector<std::string> changed(ids.rbegin(), ids.rend());
    // After the reversal the list runs from 129 down to 100, so 900 lands between 120 and 119. It
    // also makes the count 31; with an equal count the stored order would be kept.
    changed.insert(changed.begin() + 10, "900");
    auto fitted = BrainTwistsHelp::mergeProgress(questions(changed), stored);
    ASSERT_EQ(fitted, stored);
    ASSERT_EQ(fitted->questionList.size(), 31u);
    EXPECT_EQ(fitted->nowLevel, 31);
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const auto& level = *fitted->questionList[i];
        EXPECT_EQ(level.questionId, std::stoll(changed[i])) << i;
        // The record's index before the merge. For 900 it is 800, which is not 4, so the new
        // riddle is expected to be unmarked.
        const int original = std::stoi(changed[i]) - 100;
        EXPECT_EQ(level.starNumber, changed[i] == "900" ? 0 : original % 3 + 1) << i;
        EXPECT_EQ(level.isRepeat, original == 4) << i;
    }
    EXPECT_EQ(fileContent(), fitted->toDictionary());

    // Two riddles left of the thirty-one: the others disappear, the level stays as it was.
    auto shrunk = BrainTwistsHelp::mergeProgress(questions({"900", "abc"}), fitted);
    ASSERT_EQ(shrunk->questionList.size(), 2u);
    EXPECT_EQ(shrunk->questionList[0]->questionId, 900);
    EXPECT_EQ(shrunk->questionList[1]->questionId, 0);
    // The level can now exceed the number of records, so code that turns it into an index has to
    // check the range first.
    EXPECT_EQ(fileContent()["nowLevel"], 31);
}

TEST_F(BrainTwistsProgressTest, ARecordWithoutIdMatchesOnlyAQuestionWithoutOne) {
    // Built from a dictionary so that the first record has no id at all while the second has the
    // id 0; createProgress would write a number in both.
    auto stored = BrainTwistsModel::initWithDict(
        {{"nowLevel", 2}, {"questions", {{{"starNumber", 3}}, {{"starNumber", 1}, {"questionId", 0}}}}});
    // Three questions against two records, so the fitting runs. "x" has no readable number and
    // takes the record without an id, and "5" finds none and starts at zero stars.
    auto fitted = BrainTwistsHelp::mergeProgress(questions({"0", "x", "5"}), stored);
    ASSERT_EQ(fitted->questionList.size(), 3u);
    EXPECT_EQ(fitted->questionList[0]->starNumber, 1);  // the record of id 0
    EXPECT_EQ(fitted->questionList[1]->starNumber, 3);  // the record without an id
    EXPECT_EQ(fitted->questionList[2]->starNumber, 0);
}

TEST_F(BrainTwistsProgressTest, ADamagedFileIsMovedAsideBeforeAFreshPathIsSaved) {
    const auto path = BrainTwistsHelp::progressPath();
    // Two kinds of damage: text cut off in the middle, and valid JSON whose top level is a list
    // instead of a dictionary.
    for (const char* damaged : {"{\"nowLevel\": 4, \"questions\": [", "[1, 2]"}) {
        ASSERT_TRUE(foundation::FileManager::writeAtomically(path, std::string_view(damaged)));
        EXPECT_EQ(BrainTwistsHelp::loadProgress(), nullptr);
        EXPECT_FALSE(foundation::FileManager::fileExists(path));
        BrainTwistsHelp::saveProgress(BrainTwistsHelp::createProgress(questions({"1"})));
        EXPECT_EQ(fileContent()["nowLevel"], 1);
        time.advance(1);
    }
    std::vector<std::string> kept;
    const auto entries = foundation::FileManager::contentsOfDirectory(path.parent_path());
    ASSERT_TRUE(entries.has_value());
    for (const auto& entry : *entries) {
        // Only the start of the name is compared, so the test does not depend on what follows it.
        if (entry.filename().string().starts_with("DocumentationBrainTwistsData.damaged")) {
            kept.push_back(*foundation::FileManager::readTextFile(entry));
        }
    }
    // One copy from each round: the second damaged file did not replace the first.
    EXPECT_EQ(kept.size(), 2u);
}

TEST_F(BrainTwistsProgressTest, LevelUpdatesOutsideTheListChangeNothing) {
    auto& store = BrainModelHelp::shared();
    // No progress is set yet, so these three calls have to cope with a null model, and they must
    // not create one either.
    EXPECT_FALSE(store.currentLevelIsRepeat());
    store.markCurrentLevelRepeat();
    store.setStarNumber(0, 3);
    EXPECT_EQ(store.brainTwistsModel, nullptr);

    store.brainTwistsModel = BrainTwistsHelp::createProgress(questions({"1", "2"}));
    struct Case {
        std::optional<std::int64_t> nowLevel;
        bool marks;
    };
    // Levels count from 1: with two questions, 1 and 2 name a record, while 3, 0 and an absent
    // level name none.
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {0, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        // A new model for each case, because marks left by an earlier one would be counted below.
        store.brainTwistsModel = BrainTwistsHelp::createProgress(questions({"1", "2"}));
        store.brainTwistsModel->nowLevel = c.nowLevel;
        store.markCurrentLevelRepeat();
        EXPECT_EQ(store.currentLevelIsRepeat(), c.marks) << c.nowLevel.value_or(-1);
        // Counting over the whole list also catches a mark set on the wrong record.
        int marked = 0;
        for (const auto& level : store.brainTwistsModel->questionList) {
            marked += level->isRepeat.value_or(false) ? 1 : 0;
        }
        EXPECT_EQ(marked, c.marks ? 1 : 0);
    }
    // setStarNumber takes an index from 0, unlike nowLevel: of these, 2 and -1 lie outside the two
    // records and 1 is the second.
    store.setStarNumber(2, 3);
    store.setStarNumber(-1, 3);
    store.setStarNumber(1, 2);
    EXPECT_EQ(store.brainTwistsModel->questionList[0]->starNumber, 0);
    EXPECT_EQ(store.brainTwistsModel->questionList[1]->starNumber, 2);
}

}  // namespace
