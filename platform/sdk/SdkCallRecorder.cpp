/*
 * Turns each recorded call into a timestamped entry that goes both to a file of JSON lines and to
 * a list in memory. record() holds the mutex over both steps, so the lines and the list of one
 * recorder keep the same order. Readers get copies made under that mutex and can keep them while
 * new calls arrive.
 */
#include "platform/sdk/SdkCallRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"

namespace sdk {

SdkCallRecorder::SdkCallRecorder(std::string sdkName, std::string fileName)
    : sdkName_(std::move(sdkName)), fileName_(std::move(fileName)) {}

void SdkCallRecorder::record(std::string_view call, nlohmann::json arguments) {
    SdkCall entry{sdkName_, std::string(call), std::move(arguments), foundation::nowSeconds()};
    std::lock_guard lock(mutex_);
    // Written first, because the next line moves the entry's strings and arguments away.
    append(entry);
    calls_.push_back(std::move(entry));
}

std::vector<SdkCall> SdkCallRecorder::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<SdkCall> SdkCallRecorder::calls(std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkCall> matching;
    for (const auto& entry : calls_) {
        if (entry.call == call) {
            matching.push_back(entry);
        }
    }
    return matching;
}

void SdkCallRecorder::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::filesystem::path SdkCallRecorder::logFile() const {
    return foundation::FileManager::cachesDirectory() / fileName_;
}

nlohmann::json SdkCallRecorder::lineFor(const SdkCall& call) {
    return {{"time", call.time}, {"sdk", call.sdk}, {"call", call.call}, {"arguments", call.arguments}};
}

// Bytes that are not valid UTF-8 are replaced in the dump instead of making it throw.
void SdkCallRecorder::append(const SdkCall& call) const {
    const auto path = logFile();
    foundation::FileManager::createDirectories(path.parent_path());
    // One write per line with O_APPEND, so lines of several processes or threads never interleave.
    const std::string line =
        lineFor(call).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    std::size_t written = 0;
    // After a short write the loop goes on at the first unwritten byte; an error ends it and drops
    // the rest.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace sdk
