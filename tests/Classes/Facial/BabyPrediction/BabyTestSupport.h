#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataHelper.h"
#include "core/NetWorkUtils.h"

namespace babytest {

// What a completion got, and on which thread; filled from the URL session's queue.
template <typename... Values>
class Recorder {
public:
    void record(Values... values) {
        std::lock_guard lock(mutex_);
        got_ = std::tuple<Values...>(std::move(values)...);
        thread_ = std::this_thread::get_id();
        ++calls_;
    }
    [[nodiscard]] bool done() const {
        std::lock_guard lock(mutex_);
        return calls_ > 0;
    }
    [[nodiscard]] int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    [[nodiscard]] std::tuple<Values...> got() const {
        std::lock_guard lock(mutex_);
        return *got_;
    }
    [[nodiscard]] std::thread::id thread() const {
        std::lock_guard lock(mutex_);
        return thread_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::tuple<Values...>> got_;
    std::thread::id thread_;
    int calls_ = 0;
};

using DictionaryRecorder = Recorder<nlohmann::json, std::optional<RequestError>>;
using ReportRecorder = Recorder<std::optional<BabyReportModel>, std::optional<std::string>>;

// A gate a held stand-in reply waits at until the test opens it.
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    [[nodiscard]] bool reached() const {
        std::lock_guard lock(mutex_);
        return reached_;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
};

// A TCP listener on 127.0.0.1 that reads each request and closes the connection without a reply.
class DroppingServer {
public:
    DroppingServer();
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;

    [[nodiscard]] std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace babytest
