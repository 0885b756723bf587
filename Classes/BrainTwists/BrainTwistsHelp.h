#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsModel.h"
#include "Classes/Question/QuizModels.h"

// The brain-teaser progress file and the functions that create, fit, load and save the progress.
//
// The file is "BrainTwistsData" appended, without a separator, to the home's Library/Documentation
// folder (so it is Library/DocumentationBrainTwistsData), holding the progress's dictionary form as
// compact JSON and replaced atomically. A file that exists but is not a JSON dictionary is moved
// aside when it is read, so the player's old progress is kept for inspection and never silently
// overwritten by the fresh path saved after it. Stateless; main thread only.
class BrainTwistsHelp {
public:
    BrainTwistsHelp() = delete;

    [[nodiscard]] static std::filesystem::path progressPath();

    // Nothing without progress.
    static void saveProgress(const std::shared_ptr<BrainTwistsModel>& progress);
    // None when there is no file, it cannot be read, or it is not a JSON dictionary.
    [[nodiscard]] static std::shared_ptr<BrainTwistsModel> loadProgress();
    // A fresh path: level 1 current, every level without stars. Not saved.
    [[nodiscard]] static std::shared_ptr<BrainTwistsModel> createProgress(
        const std::vector<std::shared_ptr<QuestionModel>>& questions);
    // Fits stored progress to the questions: with as many records as questions it is returned
    // unchanged and unsaved; otherwise the records follow the questions by id (matched once each,
    // unmatched ones dropped, new questions fresh), the current level is kept and it is saved.
    // Returns the object it was given.
    static std::shared_ptr<BrainTwistsModel> mergeProgress(
        const std::vector<std::shared_ptr<QuestionModel>>& questions,
        std::shared_ptr<BrainTwistsModel> stored);

    // A question id's text as a decimal integer: an optional sign and digits only, fitting 64 bits.
    [[nodiscard]] static std::optional<std::int64_t> integerFromText(std::string_view text);
};
