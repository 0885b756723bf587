#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// One call an SDK stand-in took: which SDK, which call, its arguments and when (seconds since 1970
// on the current clock).
struct SdkCall {
    std::string sdk;
    std::string call;
    nlohmann::json arguments;
    double time = 0;
};

// What every SDK stand-in keeps of the calls it took: a list in memory that tests read, and one
// JSON line per call appended to a file in the home folder's Library/Caches, so that a person can see
// what the app reported. The file is created readable by its owner only; a file that cannot be
// written loses the line and nothing else (the in-memory list is complete).
//
// Stand-ins pass only what may be seen: keys and identifiers the app holds as settings are recorded
// as "<redacted>" (kRedacted). Thread-safe: SDK calls may come from any thread.
class SdkCallRecorder {
public:
    static constexpr std::string_view kRedacted = "<redacted>";

    // `fileName` inside the caches folder of the home folder current at each call.
    SdkCallRecorder(std::string sdkName, std::string fileName);
    SdkCallRecorder(const SdkCallRecorder&) = delete;
    SdkCallRecorder& operator=(const SdkCallRecorder&) = delete;

    void record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());

    [[nodiscard]] std::vector<SdkCall> calls() const;
    // The calls of one name, in order.
    [[nodiscard]] std::vector<SdkCall> calls(std::string_view call) const;
    // Forgets the in-memory list (the file keeps its lines).
    void clear();

    [[nodiscard]] std::filesystem::path logFile() const;
    // The JSON object of one line of the file.
    [[nodiscard]] static nlohmann::json lineFor(const SdkCall& call);

private:
    void append(const SdkCall& call) const;

    const std::string sdkName_;
    const std::string fileName_;
    mutable std::mutex mutex_;
    std::vector<SdkCall> calls_;
};

}  // namespace sdk
