/*
 * Stores the brain-teaser progress as JSON, fits it to the current questions, and works out how
 * many path items to show and where. The counting functions read the current level and the
 * question total from BrainModelHelp::shared(), so its `brainTwistsModel` and `dataSource` have to
 * be set first. Each level takes two path items, and a path shown to its end gets two more;
 * levelRects() lays out whatever count it is given.
 */
#include "Classes/BrainTwists/BrainTwistsHelp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

#include "Classes/BrainTwists/BrainModelHelp.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

using nlohmann::json;

std::filesystem::path BrainTwistsHelp::progressPath() {
    const auto documentation = foundation::FileManager::homeDirectory() / "Library" / "Documentation";
    // The name is appended to the string, not joined as a path component, so the file is
    // "DocumentationBrainTwistsData" directly under Library. Changing this expression would lose
    // sight of progress already stored.
    return std::filesystem::path(documentation.string() + "BrainTwistsData");
}

std::optional<std::int64_t> BrainTwistsHelp::integerFromText(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so the plus is removed by hand. The inner
    // check then refuses "+-5", which would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "12a" stops before the end and "99999999999999999999"
    // overflows, so both give no value.
    if (text.empty() || error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

void BrainTwistsHelp::saveProgress(const std::shared_ptr<BrainTwistsModel>& progress) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!progress) {
        return;
    }
    // A failed write is just logged; the caller is not told, and the progress in memory stays as
    // it is.
    if (!foundation::FileManager::writeAtomically(progressPath(), progress->toDictionary().dump())) {
        std::cerr << "BrainTwistsHelp: cannot write " << progressPath().string() << "\n";
    }
}

std::shared_ptr<BrainTwistsModel> BrainTwistsHelp::loadProgress() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto path = progressPath();
    const auto text = foundation::FileManager::readTextFile(path);
    // A file that cannot be read gives null without a log line, as on a first start.
    if (!text) {
        return nullptr;
    }
    // With exceptions switched off, a parse error yields a discarded value. That is not an object
    // either, so broken JSON and valid JSON of another kind take the same branch.
    auto dict = json::parse(*text, nullptr, false);
    if (!dict.is_object()) {
        // Moved out of the way so that the next save does not overwrite the damaged data.
        const auto aside = foundation::FileManager::moveAside(path);
        std::cerr << "BrainTwistsHelp: " << path.string() << " is damaged; "
                  << (aside ? "moved aside to " + aside->string() : std::string("could not move it aside"))
                  << "\n";
        return nullptr;
    }
    return BrainTwistsModel::initWithDict(dict);
}

std::shared_ptr<BrainTwistsModel> BrainTwistsHelp::createProgress(
    const std::vector<std::shared_ptr<QuestionModel>>& questions) {
    auto progress = BrainTwistsModel::init();
    progress->nowLevel = 1;
    for (const auto& question : questions) {
        auto level = BrainTwistsQuestionModel::init();
        level->starNumber = 0;
        level->isRepeat = false;
        // A missing question or an id that is not a number still gets a record, with id 0, so the
        // list stays as long as the quiz.
        level->questionId = question ? integerFromText(question->questionId).value_or(0) : 0;
        progress->questionList.push_back(std::move(level));
    }
    return progress;
}

// Rebuilds the list in question order when the lengths differ; equal lengths return it untouched,
// without comparing ids. Stored ids 1, 2, 3 against questions 3, 1, 4, 5 give the old records 3
// and 1 and new ones for 4 and 5, while record 2 is dropped. The stored object itself is changed
// and saved, and its current level is kept.
std::shared_ptr<BrainTwistsModel> BrainTwistsHelp::mergeProgress(
    const std::vector<std::shared_ptr<QuestionModel>>& questions,
    std::shared_ptr<BrainTwistsModel> stored) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!stored || questions.size() == stored->questionList.size()) {
        return stored;
    }
    // A copy of the pointers, so kept records carry their stars over. Matches are taken out of it,
    // and a repeated id cannot claim the same record twice.
    auto remaining = stored->questionList;
    std::vector<std::shared_ptr<BrainTwistsQuestionModel>> fitted;
    fitted.reserve(questions.size());
    for (const auto& question : questions) {
        const auto id = question ? integerFromText(question->questionId) : std::nullopt;
        auto match = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const auto& record) { return record && record->questionId == id; });
        if (match != remaining.end()) {
            // Has to come before the erase, which invalidates `match`.
            fitted.push_back(*match);
            remaining.erase(match);
            continue;
        }
        auto level = BrainTwistsQuestionModel::init();
        level->starNumber = 0;
        level->isRepeat = false;
        level->questionId = id.value_or(0);
        fitted.push_back(std::move(level));
    }
    stored->questionList = std::move(fitted);
    saveProgress(stored);
    return stored;
}

namespace {

// The current level as the path reads it: 0 without progress or level. A negative stored level
// (a damaged file) counts as none rather than hiding every level.
std::int64_t pathLevel() {
    const auto& progress = BrainModelHelp::shared().brainTwistsModel;
    return progress && progress->nowLevel ? std::max<std::int64_t>(*progress->nowLevel, 0) : 0;
}

std::int64_t levelTotal() {
    return static_cast<std::int64_t>(BrainModelHelp::shared().dataSource.size());
}

constexpr std::int64_t kLevelBlock = 10;
// The same as 2 * 10 + 2: a full block of levels with its closing pair.
constexpr std::int64_t kEmptyPathItems = 22;
constexpr double kDesignWidth = 414;

}  // namespace

std::int64_t BrainTwistsHelp::visibleLevelCount() {
    // Rounds the current level up to a whole block: level 10 gives 10, level 11 gives (11 + 9) /
    // 10 * 10 = 20.
    const std::int64_t revealed = (pathLevel() + kLevelBlock - 1) / kLevelBlock * kLevelBlock;
    const std::int64_t total = levelTotal();
    if (revealed >= total) {
        return total;
    }
    // Without a current level the rounding gives 0, and the first block is shown instead.
    return revealed == 0 ? kLevelBlock : revealed;
}

std::int64_t BrainTwistsHelp::itemCount() {
    const std::int64_t shown = visibleLevelCount();
    if (shown == 0) {
        return kEmptyPathItems;
    }
    // The closing pair appears once the last level is shown. With 25 levels, current level 11
    // shows 20 and gives 40 items; level 21 shows all 25 and gives 52.
    return shown < levelTotal() ? 2 * shown : 2 * shown + 2;
}

// Equals itemCount() whenever at least one level is shown, so each item then has a frame.
std::int64_t BrainTwistsHelp::frameCount() {
    const std::int64_t shown = visibleLevelCount();
    return shown >= levelTotal() ? 2 * shown + 2 : 2 * shown;
}

// Depends on the question total alone, not on progress: 22 frames for up to ten levels, otherwise
// 20.
std::int64_t BrainTwistsHelp::firstFrameCount() {
    return levelTotal() <= kLevelBlock ? kEmptyPathItems : 2 * kLevelBlock;
}

// Lays the items out in pairs that zigzag downwards, even pairs starting on the left and odd ones
// on the right. An odd `n` leaves its last item without a frame. The screen width is read on each
// call, so a table made for another width has to be rebuilt.
BrainTwistsHelp::FrameTable BrainTwistsHelp::levelRects(std::int64_t n) {
    FrameTable frames;
    if (n < 2) {
        return frames;
    }
    const double width = foundation::DeviceInfo::current().screenWidth();
    const double scale = width / kDesignWidth;
    // Truncated to whole points, and also the vertical step between pairs. A width of 414 gives
    // side 105 and rightX 414 - 36 - 105 = 273; a width of 320 gives 81 and 203.
    const double side = std::trunc(105 * scale);
    const double rightX = std::trunc(width) - 36 - side;
    for (std::int64_t k = 0; k < n / 2; ++k) {
        const bool left = k % 2 == 0;
        const double top = static_cast<double>(k) * side;
        const int row = static_cast<int>(2 * k);
        // The even row is the square tile, the odd row a wider frame 46 points lower that reaches
        // towards the next tile's column. At width 414, k = 1 puts row 2 at (273, 105) and row 3
        // at (109, 151), 169 wide.
        frames[ui::IndexPath::forItem(row, 0)] = gfx::Rect{left ? 29.0 : rightX, top, side, side};
        frames[ui::IndexPath::forItem(row + 1, 0)] =
            left ? gfx::Rect{29 + 97 * scale, 46 + top, 159 * scale, side}
                 : gfx::Rect{29 + 80 * scale, 46 + top, 169 * scale, side};
    }
    return frames;
}
