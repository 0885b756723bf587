/*
 * Turns inotify events for a folder and its direct subfolders into calls of one callback, made
 * from a background thread. The constructor opens both descriptors and adds the first watches
 * before it starts the thread, so run finds them ready. run sleeps in poll, reads what is queued,
 * filters it through concernsLibrary and calls changed_ at most once per wakeup. The destructor
 * ends the thread through wake_ and closes the descriptors only after the join.
 */
#include "platform/photos/internal/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <system_error>

namespace photos::detail {
namespace {

constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr std::uint32_t kEvents = kFileEvents | IN_CREATE | IN_DELETE_SELF;

bool concernsLibrary(const inotify_event& event) {
    // Events about a watched folder itself carry no name, IN_DELETE_SELF among them, and stop
    // here.
    if (event.len == 0) {
        return false;
    }
    const std::string name(event.name);
    if (name.empty() || name[0] == '.' || name == "index.json") {
        return false;
    }
    // A file is worth a look once written; a new folder at once (it is an album).
    if ((event.mask & IN_ISDIR) != 0) {
        return true;
    }
    // IN_CREATE for a plain file fails this test; IN_CLOSE_WRITE reports the file later, once its
    // writer has closed it.
    return (event.mask & kFileEvents) != 0;
}

}  // namespace

FolderWatcher::FolderWatcher(std::filesystem::path folder, std::function<void()> changed)
    : folder_(std::move(folder)), changed_(std::move(changed)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0) {
        if (inotify_ >= 0) {
            close(inotify_);
        }
        if (wake_ >= 0) {
            close(wake_);
        }
        // Both at -1 make isWatching false and leave the destructor nothing to close.
        inotify_ = wake_ = -1;
        return;
    }
    rootWatch_ = inotify_add_watch(inotify_, folder_.c_str(), kEvents);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error) && it->path().filename().string().front() != '.') {
            watch(it->path());
        }
    }
    thread_ = std::thread([this] { run(); });
}

FolderWatcher::~FolderWatcher() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // run never reads the counter, so wake_ stays readable and the stop is noticed even if a
        // batch is being handled now. The join waits for a running changed_, so the watcher has to
        // be destroyed from another thread.
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        thread_.join();
    }
    if (inotify_ >= 0) {
        close(inotify_);
        close(wake_);
    }
}

void FolderWatcher::watch(const std::filesystem::path& folder) {
    inotify_add_watch(inotify_, folder.c_str(), kEvents);
}

void FolderWatcher::run() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        bool relevant = false;
        // inotify_ doesn't block: read fails once the queue is empty, and the whole burst becomes
        // one callback.
        for (;;) {
            const ssize_t length = read(inotify_, buffer, sizeof buffer);
            if (length <= 0) {
                break;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // len is the size of the name with its padding, so this step lands on the next
                // event's header.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (!concernsLibrary(*event)) {
                    continue;
                }
                relevant = true;
                if (event->wd == rootWatch_ && (event->mask & IN_ISDIR) != 0 &&
                    (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                    // A new album: its files count too. Folders inside albums are not read.
                    watch(folder_ / event->name);
                }
            }
        }
        if (relevant) {
            changed_();
        }
    }
}

}  // namespace photos::detail
