#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/S3ImageInfoModel.h"
#include "core/TransferError.h"
#include "platform/foundation/Bytes.h"

namespace testsupport {

// What an upload's callbacks delivered: how often each ran, with what, and on which thread. Held by
// std::shared_ptr; the callbacks keep it alive.
struct UploadOutcome : std::enable_shared_from_this<UploadOutcome> {
    std::mutex mutex;
    int successes = 0;
    int failures = 0;
    bool onMainThread = true;
    std::optional<S3ImageInfoModel> model;
    std::optional<TransferError> error;

    [[nodiscard]] int calls() {
        std::lock_guard lock(mutex);
        return successes + failures;
    }
    std::function<void(const S3ImageInfoModel&)> success();
    std::function<void(const TransferError&)> failure();
};

// Runs the main loop until the outcome has heard back (fails the test after 15 s of real time), then
// a little longer so that a second, wrong call would be seen too.
void waitForOutcome(const std::shared_ptr<UploadOutcome>& outcome);

// A small photo-like test picture (gradients and a few shapes) as JPEG bytes.
[[nodiscard]] Bytes testJPEG(int width = 64, int height = 48);

// GET of a URL on the main loop; the body of a 2xx reply, none otherwise.
[[nodiscard]] std::optional<Bytes> fetch(const std::string& url);

// The lowercase hex MD5 digest of the bytes (what S3 gives as the entity tag).
[[nodiscard]] std::string md5Hex(const Bytes& bytes);

}  // namespace testsupport
