#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsModel.h"
#include "Classes/Question/QuizModels.h"

// Holds the brain-teaser progress and the game's questions while the app runs, with the small
// updates a played level makes. None of them saves; the caller saves with
// BrainTwistsHelp::saveProgress.
//
// The level-based updates read a level outside the progress's list (a current level past the last,
// or a list shorter than the quiz after a fit that kept the current level) as nothing: they change
// nothing and read false. One instance per process (shared()); main thread only.
class BrainModelHelp {
public:
    [[nodiscard]] static BrainModelHelp& shared();

    // Stars of the level at `index` (0-based).
    void setStarNumber(std::int64_t index, std::int64_t stars);
    // The current level was answered wrongly.
    void markCurrentLevelRepeat();
    // Whether the current level (level 1 without one) was ever answered wrongly.
    [[nodiscard]] bool currentLevelIsRepeat() const;
    // The current level, 1 without progress or without a level.
    [[nodiscard]] std::int64_t nowLevel() const;

    std::shared_ptr<BrainTwistsModel> brainTwistsModel;
    std::vector<std::shared_ptr<QuestionModel>> dataSource;

private:
    [[nodiscard]] std::shared_ptr<BrainTwistsQuestionModel> levelAt(std::int64_t index) const;
};
