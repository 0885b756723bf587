#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

// One level of the brain-teaser path: the stars earned (0 until passed), whether it was ever
// answered wrongly while it was the current level, and the quiz question it stands for. Every field
// may be absent; the dictionary form writes an absent field as null. Main thread only.
class BrainTwistsQuestionModel {
public:
    [[nodiscard]] static std::shared_ptr<BrainTwistsQuestionModel> init();
    // A field whose value is missing or of another kind stays absent.
    [[nodiscard]] static std::shared_ptr<BrainTwistsQuestionModel> initWithDict(const nlohmann::json& dict);
    [[nodiscard]] nlohmann::json toDictionary() const;

    std::optional<std::int64_t> starNumber;
    std::optional<bool> isRepeat;
    std::optional<std::int64_t> questionId;
};

// The player's progress through the path: the 1-based current level (one past the last once all are
// passed) and one record per level in the quiz's order. Its dictionary form is the progress file's
// content. Main thread only.
class BrainTwistsModel {
public:
    [[nodiscard]] static std::shared_ptr<BrainTwistsModel> init();
    [[nodiscard]] static std::shared_ptr<BrainTwistsModel> initWithDict(const nlohmann::json& dict);
    [[nodiscard]] nlohmann::json toDictionary() const;

    std::optional<std::int64_t> nowLevel;
    std::vector<std::shared_ptr<BrainTwistsQuestionModel>> questionList;
};
