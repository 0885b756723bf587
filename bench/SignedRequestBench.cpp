// One quiz-form request: building and signing it with a 1 KiB body (JSON, DES, web-safe Base64,
// HMAC-SHA256), and a whole round trip to the local stand-in services on loopback, verified there and
// decoded here.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/QuestionNetworkHelper.h"
#include "tools/services/StandIn.h"

namespace {

// A body of about 1 KiB in its compact JSON form.
nlohmann::json bodyOfOneKiB(const nlohmann::json& device) {
    nlohmann::json body = {{"device", device}, {"quiz_id", 101}, {"answers", nlohmann::json::array()}};
    // The body is serialised again before each new answer, and the loop ends at the first dump of
    // 1024 bytes or more, so the result overshoots by less than one entry. If the device
    // dictionary alone reached that size, the answers would stay empty.
    for (int i = 0; body.dump().size() < 1024; ++i) {
        body["answers"].push_back({{"question", i}, {"option", "option-" + std::to_string(i)}});
    }
    return body;
}

std::filesystem::path fixtures() {
    if (const char* root = std::getenv("ZENTROVA_TEST_DATA")) {
        return std::filesystem::path(root) / "services";
    }
    // With an error code nothing here throws: a failed canonical gives an empty path, the loop is
    // skipped and the relative path below is returned.
    std::error_code error;
    for (auto folder = std::filesystem::canonical("/proc/self/exe", error).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "tests" / "data" / "services", error)) {
            return folder / "tests" / "data" / "services";
        }
        // The parent of "/" is "/" itself, never an empty path, so without this check the climb
        // would not end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return "tests/data/services";
}

void BM_BuildAndSignQuizRequestWith1KiBBody(benchmark::State& state) {
    QuestionNetworkHelper helper;
    helper.body = bodyOfOneKiB(helper.devicesDict);
    for (auto _ : state) {
        SignedRequest request =
            helper.makeRequest("http://127.0.0.1/api/v1/quiz/fetch", "/api/v1/quiz/fetch");
        benchmark::DoNotOptimize(request);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_BuildAndSignQuizRequestWith1KiBBody);

void BM_QuizRoundTripToTheStandIn(benchmark::State& state) {
    services::StandIn standIn(services::StandInConfig::fromMainBundle(fixtures()));
    if (!standIn.isListening()) {
        state.SkipWithError("the stand-in could not listen");
        return;
    }
    QuestionNetworkHelper helper;
    helper.body = bodyOfOneKiB(helper.devicesDict);
    const std::string url = standIn.baseURL() + "/api/v1/quiz/fetch";
    std::mutex mutex;
    std::condition_variable finished;
    for (auto _ : state) {
        bool done = false;
        bool decoded = false;
        helper.post(url, "/api/v1/quiz/fetch", [&](std::optional<nlohmann::json> dictionary, std::string) {
            // Setting the flags and notifying under the lock means the waiter can't leave the
            // iteration, where both flags live, while they are still being written.
            std::lock_guard lock(mutex);
            decoded = dictionary.has_value();
            done = true;
            finished.notify_one();
        });
        // Locked only after post returns, so a callback that has already run is not blocked, and
        // the predicate then passes without a wait.
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
        if (!decoded) {
            state.SkipWithError("the reply did not decode");
            break;
        }
    }
}
// This thread sleeps while the reply is on its way, so its CPU time would leave out most of the
// round trip.
BENCHMARK(BM_QuizRoundTripToTheStandIn)->UseRealTime();

}  // namespace
