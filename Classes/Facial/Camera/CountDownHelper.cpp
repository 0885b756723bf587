/*
 * Keeps two independent countdowns, one per report kind, and formats the time left for display.
 * The shared helper reads both records from disk when it is first used; starting a countdown
 * replaces the record in memory and writes it to its file. Whether a countdown runs is worked out
 * from the stored deadline and the current time, so no timer is needed here. The choice between
 * the short and the long time format lives apart from the records, in user defaults.
 */
#include "Classes/Facial/Camera/CountDownHelper.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "analytics/ReportConfigHelper.h"
#include "analytics/StatisticsManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"

namespace {

struct ReportPaths {
    std::filesystem::path hand = foundation::FileManager::homeDirectory() / "Documents/pending_hand_report";
    std::filesystem::path baby = foundation::FileManager::homeDirectory() / "Documents/pending_baby_report";
};

// Once per environment: the process's, in the app.
const ReportPaths& reportPaths() {
    return foundation::Environment::current().shared<ReportPaths>(
        +[] { return std::make_unique<ReportPaths>(); });
}

const char* counterKey(bool kind) {
    return kind ? "timeTypeHand" : "timeTypeBaby";
}

const char* decidedKey(bool kind) {
    return kind ? "timeTypeISHand" : "timeTypeISBaby";
}

}  // namespace

const std::filesystem::path& pendingHandReportPath() {
    return reportPaths().hand;
}

const std::filesystem::path& pendingBabyReportPath() {
    return reportPaths().baby;
}

std::string CountDownModel::remainingTime(bool kind) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double left = deadLine - foundation::nowSeconds();
    auto& defaults = foundation::UserDefaults::standard();
    std::int64_t counter = defaults.integerForKey(counterKey(kind));
    timeType = defaults.boolForKey(decidedKey(kind));
    // timeTy is 0, so this branch runs only while the stored counter is 0, and raising the counter
    // to 1 closes it for later calls. The format therefore stays fixed as time runs down: decided
    // with 5000 seconds left, it is the long one, and at 1800 seconds the label still reads
    // "00:30:00".
    if (timeTy == counter) {
        timeType = left <= 3600;
        defaults.set(decidedKey(kind), *timeType);
        ++counter;
        defaults.set(counterKey(kind), counter);
    }
    // Each unit is the remainder of the next larger one. With 3725.4 seconds left: 5 seconds,
    // 125.4 / 60 gives 2 minutes, and 1 hour, so the long format reads "01:02:05".
    const int seconds = static_cast<int>(std::floor(std::fmod(left, 60)));
    const int minutes = static_cast<int>(std::floor(std::fmod(left, 3600) / 60));
    const int hours = static_cast<int>(std::floor(std::fmod(left, 86400) / 3600));
    char text[32];
    if (*timeType) {
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    return text;
}

void CountDownModel::save(const std::filesystem::path& path) const {
    // initWithDictionary looks these keys up by the same names; a key renamed on one side only
    // would come back as its default.
    const nlohmann::json object{{"startTime", startTime}, {"deadLine", deadLine}, {"finish", finish}};
    const std::string text = object.dump();
    (void)foundation::FileManager::writeAtomically(path, std::string_view(text));
}

std::optional<nlohmann::json> CountDownModel::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, bad JSON, an empty file included, yields a discarded value,
    // which the next check turns into "none".
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

CountDownModel CountDownModel::initWithDictionary(const std::optional<nlohmann::json>& dictionary) {
    // The defaults describe a finished countdown, so a missing file means that isCountingDown
    // returns false. Fields are read independently: a record with only "finish" false still has a
    // deadline of 0 and doesn't count as running.
    CountDownModel model;
    if (!dictionary || !dictionary->is_object()) {
        return model;
    }
    const auto& d = *dictionary;
    if (const auto it = d.find("finish"); it != d.end() && it->is_boolean()) {
        model.finish = it->get<bool>();
    }
    if (const auto it = d.find("startTime"); it != d.end() && it->is_number()) {
        model.startTime = it->get<double>();
    }
    if (const auto it = d.find("deadLine"); it != d.end() && it->is_number()) {
        model.deadLine = it->get<double>();
    }
    return model;
}

CountDownHelper& CountDownHelper::shared() {
    // The constructor is private, so std::make_unique couldn't call it; the lambda can, being
    // inside a member function.
    return foundation::Environment::current().shared<CountDownHelper>(
        +[] { return std::unique_ptr<CountDownHelper>(new CountDownHelper()); });
}

CountDownHelper::CountDownHelper() {
    babyCountDown = CountDownModel::initWithDictionary(CountDownModel::readFile(pendingBabyReportPath()));
    handCountDown = CountDownModel::initWithDictionary(CountDownModel::readFile(pendingHandReportPath()));
}

void CountDownHelper::startCountDown(bool kind) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // When either check fails, the kind's earlier record stays as it was, both in memory and on
    // disk.
    if (StatisticsManager::userType() != 2) {
        return;
    }
    const auto& report = ReportConfigHelper::shared();
    if (!report.reportSwitch) {
        return;
    }
    const double now = foundation::nowSeconds();
    CountDownModel model;
    model.startTime = now;
    // Minutes become seconds, the unit of nowSeconds: a countdown of 30 started at 1000 ends at
    // 2800. The format counter isn't touched here, so remainingTime keeps the format decided
    // earlier until that counter is 0 again.
    model.deadLine = now + static_cast<double>(report.countdown) * 60;
    model.finish = false;
    (kind ? handCountDown : babyCountDown) = model;
    model.save(kind ? pendingHandReportPath() : pendingBabyReportPath());
}

bool CountDownHelper::isCountingDown(bool kind) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& model = kind ? handCountDown : babyCountDown;
    // A deadline equal to the current time already counts as over.
    return !model.finish && model.deadLine > foundation::nowSeconds();
}
