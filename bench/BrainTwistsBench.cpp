// The brain-teaser progress when the quiz changes under a long path: 1,000 stored levels with stars
// fitted to a reversed quiz of 1,001 riddles (every record found by id, one new), then the whole
// file written atomically as compact JSON. The home folder is a fresh temporary one.
//
// Target on one core: a fit and save under 5 ms of CPU (the grid does it on the main thread as it
// opens); the wall time adds the flush to disk that the atomic write waits for.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Classes/BrainTwists/BrainTwistsHelp.h"

namespace {

constexpr int kLevels = 1000;

struct Home {
    Home() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path = pattern;
            setenv("ZENTROVA_HOME", path.c_str(), 1);
        }
    }
    ~Home() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::vector<std::shared_ptr<QuestionModel>> reversedQuiz() {
    std::vector<std::shared_ptr<QuestionModel>> questions;
    for (int i = kLevels; i >= 0; --i) {
        auto question = QuestionModel::initWithDictionary(nlohmann::json::object());
        question->questionId = std::to_string(100000 + i);
        questions.push_back(std::move(question));
    }
    return questions;
}

std::shared_ptr<BrainTwistsModel> storedPath() {
    std::vector<std::shared_ptr<QuestionModel>> questions;
    for (int i = 0; i < kLevels; ++i) {
        auto question = QuestionModel::initWithDictionary(nlohmann::json::object());
        question->questionId = std::to_string(100000 + i);
        questions.push_back(std::move(question));
    }
    auto progress = BrainTwistsHelp::createProgress(questions);
    for (int i = 0; i < kLevels; ++i) {
        progress->questionList[i]->starNumber = i % 3 + 1;
    }
    progress->nowLevel = kLevels + 1;
    return progress;
}

void FitAndSave(benchmark::State& state) {
    Home home;
    const auto quiz = reversedQuiz();
    for (auto _ : state) {
        state.PauseTiming();
        auto stored = storedPath();
        state.ResumeTiming();
        benchmark::DoNotOptimize(BrainTwistsHelp::mergeProgress(quiz, stored));
    }
}
BENCHMARK(FitAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
