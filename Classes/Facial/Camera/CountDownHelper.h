#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// One pending-report countdown: when it started and ends, and whether it is over. Stored as a compact
// JSON object {"startTime", "deadLine", "finish"}; `timeTy` and `timeType` are not stored.
//
// `kind` below is true for the palm (hand) report and false for the baby report. Main thread.
class CountDownModel {
public:
    bool finish = true;
    double deadLine = 0;
    double startTime = 0;
    // Compared with the kind's format counter; never changed.
    std::int64_t timeTy = 0;
    // True: "mm:ss"; false: "hh:mm:ss". Decided by the first remainingTime after the flow resets
    // the kind's counter ("timeTypeHand" / "timeTypeBaby" in user defaults) to 0, then kept in
    // "timeTypeISHand" / "timeTypeISBaby".
    std::optional<bool> timeType;

    // The time left until deadLine for the countdown label; whole days are dropped.
    [[nodiscard]] std::string remainingTime(bool kind);
    // Replaces the file as a whole; a failure is ignored.
    void save(const std::filesystem::path& path) const;
    // The stored object, or none for a missing, unreadable or malformed file.
    [[nodiscard]] static std::optional<nlohmann::json> readFile(const std::filesystem::path& path);
    // Each field of the right JSON type, else its default ("finish" true, the times 0).
    [[nodiscard]] static CountDownModel initWithDictionary(const std::optional<nlohmann::json>& dictionary);
};

// The palm and baby reports' countdowns for bought users when the report configuration switches them
// on: each kind's record lives in its own file in Documents, so a countdown goes on across restarts.
//
// One shared instance, created on first use, which loads both files. Main thread.
class CountDownHelper {
public:
    static CountDownHelper& shared();

    // A new record of `countdown` minutes from now, replacing the kind's record and saved to its file,
    // when the user is bought traffic (type 2) and the report switch is on.
    void startCountDown(bool kind);
    // The kind's record is not finished and its deadline lies ahead.
    [[nodiscard]] bool isCountingDown(bool kind) const;

    CountDownModel handCountDown;
    CountDownModel babyCountDown;

private:
    CountDownHelper();
};

// "<home>/Documents/pending_hand_report" and "<home>/Documents/pending_baby_report", computed once.
[[nodiscard]] const std::filesystem::path& pendingHandReportPath();
[[nodiscard]] const std::filesystem::path& pendingBabyReportPath();
