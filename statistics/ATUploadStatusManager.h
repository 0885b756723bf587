#pragma once

#include <atomic>

// The per-protocol upload flags of the event protocols: set while an upload of that protocol is in
// flight (for 101 also while it waits for its time). All clear at creation and between tests.
// Atomic, so any thread may read them; the controllers set and clear them on the main thread.
class ATUploadStatusManager {
public:
    static ATUploadStatusManager& sharedManager();

    std::atomic<bool> is101Uploading{false};
    std::atomic<bool> is104Uploading{false};
    std::atomic<bool> is105Uploading{false};

private:
    ATUploadStatusManager() = default;
};
