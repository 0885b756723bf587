#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsModel.h"
#include "Classes/Question/QuizModels.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/IndexPath.h"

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

    // The level path's geometry, read from the shared progress and questions (BrainModelHelp) and
    // the main screen's width W when called. Item 2k is the tile of level k + 1, item 2k + 1 the
    // connector below it; once every level is on show, one more pair marks the end of the path.
    using FrameTable = std::map<ui::IndexPath, gfx::Rect>;

    // Levels on show, revealed ten at a time up to the current level's block; 10 without a current
    // level (also when fewer levels exist: the rest are end-of-path items), never more than exist.
    [[nodiscard]] static std::int64_t visibleLevelCount();
    // The grid's items: 22 empty ones with no levels yet, two per level on show, and the end pair
    // once every level is on show.
    [[nodiscard]] static std::int64_t itemCount();
    // How many frames the grid asks for whenever its levels may have changed: two per level on show,
    // plus the end pair once every level is on show.
    [[nodiscard]] static std::int64_t frameCount();
    // The frames of a freshly made grid, before it comes on screen: 22 for up to ten levels, else 20.
    [[nodiscard]] static std::int64_t firstFrameCount();
    // Frames of items 0 to n - 1 (pairs only: an odd n leaves its last item without one). Tiles are
    // c = floor(105 W / 414) square, alternately at x = 29 and x = floor(W) - 36 - c, one under the
    // other; a connector starts 46 points below its tile's top and is left unrounded.
    [[nodiscard]] static FrameTable levelRects(std::int64_t n);

    // A question id's text as a decimal integer: an optional sign and digits only, fitting 64 bits.
    [[nodiscard]] static std::optional<std::int64_t> integerFromText(std::string_view text);
};
