/*
 * Diagnostic lines are put together with their prefix and handed to one output, standard error or
 * an installed sink. The switch is read again for each line, and one mutex, kept in the
 * environment's shared state, covers both the choice of output and the write.
 */
#include "statistics/ATLog.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/Environment.h"
#include "statistics/ATBasicDataModel.h"

namespace {

struct LogState {
    std::mutex mutex;
    ATLog::Sink sink;
};

LogState& state() {
    return foundation::Environment::current().shared<LogState>(
        +[] { return std::unique_ptr<LogState>(new LogState()); });
}

}  // namespace

bool ATLog::isEnabled() {
    return ATBasicDataModel::sharedManager().isLogEnable;
}

void ATLog::log(std::string_view message) {
    if (!isEnabled()) {
        return;
    }
    std::string line;
    line.reserve(kPrefix.size() + message.size());
    line.append(kPrefix).append(message);

    auto& s = state();
    // Held while the sink runs, and std::mutex is not recursive, so a sink must neither log nor
    // install another sink.
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(line);
        return;
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void ATLog::setSinkForTesting(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}
