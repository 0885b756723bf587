#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace photos::detail {

// Watches a folder and its direct subfolders with inotify on a thread of its own and calls
// `changed` (on that thread) after a batch of events that may concern the library: a file
// written, moved in or out, or removed, or a subfolder made or removed. Names starting with a dot
// (the index's temporary files among them) and the index itself are left out. Destroying the
// watcher stops and joins its thread.
class FolderWatcher {
public:
    FolderWatcher(std::filesystem::path folder, std::function<void()> changed);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    [[nodiscard]] bool isWatching() const { return inotify_ >= 0; }

private:
    void run();
    void watch(const std::filesystem::path& folder);

    std::filesystem::path folder_;
    std::function<void()> changed_;
    int inotify_ = -1;
    int rootWatch_ = -1;
    int wake_ = -1;
    std::thread thread_;
};

}  // namespace photos::detail
