/*
 * Reads and updates the held progress through one bounds-checked lookup, levelAt(), whose null
 * result stands for every missing level. Current levels count from 1 and list positions from 0,
 * hence the subtraction before a lookup.
 */
#include "Classes/BrainTwists/BrainModelHelp.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

BrainModelHelp& BrainModelHelp::shared() {
    return *foundation::Environment::current().sharedPointer<BrainModelHelp>(
        +[] { return std::make_shared<BrainModelHelp>(); });
}

std::shared_ptr<BrainTwistsQuestionModel> BrainModelHelp::levelAt(std::int64_t index) const {
    if (!brainTwistsModel || index < 0 ||
        static_cast<std::size_t>(index) >= brainTwistsModel->questionList.size()) {
        return nullptr;
    }
    return brainTwistsModel->questionList[static_cast<std::size_t>(index)];
}

void BrainModelHelp::setStarNumber(std::int64_t index, std::int64_t stars) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto level = levelAt(index)) {
        level->starNumber = stars;
    }
}

void BrainModelHelp::markCurrentLevelRepeat() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Unlike currentLevelIsRepeat(), this does not fall back to level 1: without a current level
    // nothing is marked.
    if (!brainTwistsModel || !brainTwistsModel->nowLevel) {
        return;
    }
    // Current level 3 is the record at index 2.
    if (auto level = levelAt(*brainTwistsModel->nowLevel - 1)) {
        level->isRepeat = true;
    }
}

bool BrainModelHelp::currentLevelIsRepeat() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without progress nowLevel() gives 1, but levelAt(0) is then null, so the answer is false.
    const auto level = levelAt(nowLevel() - 1);
    return level && level->isRepeat.value_or(false);
}

std::int64_t BrainModelHelp::nowLevel() const {
    return brainTwistsModel && brainTwistsModel->nowLevel ? *brainTwistsModel->nowLevel : 1;
}
