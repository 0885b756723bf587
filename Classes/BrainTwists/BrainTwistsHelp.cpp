#include "Classes/BrainTwists/BrainTwistsHelp.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"

using nlohmann::json;

std::filesystem::path BrainTwistsHelp::progressPath() {
    const auto documentation = foundation::FileManager::homeDirectory() / "Library" / "Documentation";
    return std::filesystem::path(documentation.string() + "BrainTwistsData");
}

std::optional<std::int64_t> BrainTwistsHelp::integerFromText(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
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
    if (!foundation::FileManager::writeAtomically(progressPath(), progress->toDictionary().dump())) {
        std::cerr << "BrainTwistsHelp: cannot write " << progressPath().string() << "\n";
    }
}

std::shared_ptr<BrainTwistsModel> BrainTwistsHelp::loadProgress() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto path = progressPath();
    const auto text = foundation::FileManager::readTextFile(path);
    if (!text) {
        return nullptr;
    }
    auto dict = json::parse(*text, nullptr, false);
    if (!dict.is_object()) {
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
        level->questionId = question ? integerFromText(question->questionId).value_or(0) : 0;
        progress->questionList.push_back(std::move(level));
    }
    return progress;
}

std::shared_ptr<BrainTwistsModel> BrainTwistsHelp::mergeProgress(
    const std::vector<std::shared_ptr<QuestionModel>>& questions,
    std::shared_ptr<BrainTwistsModel> stored) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!stored || questions.size() == stored->questionList.size()) {
        return stored;
    }
    auto remaining = stored->questionList;
    std::vector<std::shared_ptr<BrainTwistsQuestionModel>> fitted;
    fitted.reserve(questions.size());
    for (const auto& question : questions) {
        const auto id = question ? integerFromText(question->questionId) : std::nullopt;
        auto match = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const auto& record) { return record && record->questionId == id; });
        if (match != remaining.end()) {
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
