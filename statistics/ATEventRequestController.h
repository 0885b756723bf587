#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "statistics/ATBaseRequestController.h"
#include "statistics/ATTaskQueue.h"
#include "statistics/ATUserActionCreator.h"

// What the three event controllers (protocols 101, 104, 105) share: storing a new record, reloading
// the stored ones, and sending the queue in batches.
//
// Life of a record. upload() copies the current record, inserts the copy into the local event store
// and, once the store answers on the main queue, queues it as one task and tries an upload. check()
// empties the protocol's queue, reloads every stored record of the protocol and tries an upload.
// checkAndUpload() starts one when none of the protocol is in flight: it sets the protocol's flag
// and sends a snapshot of the oldest kMaxBatchSize queued tasks as one request (doUpload). When the
// service accepted the batch, its tasks leave the queue, its rows are deleted, and only then is the
// flag cleared and check() run, which sends whatever is still stored (events that arrived during the
// upload, or what the batch size left over). When the batch failed, the flag is cleared and the tasks
// stay queued and stored for the next trigger: the next event, check or recovery.
//
// The flag covers the whole span from the send to the end of the deletion, so a new event or a check
// in between can never send rows the service already has. The batch size bounds a request after a
// long time offline, which the service's time-out would otherwise never let through.
//
// Main thread: upload, check, checkAndUpload and doUpload run there, and the transport's answer is
// handed back there. An upload in flight holds its controller alive until its answer has been
// handled.
class ATEventRequestController : public ATBaseRequestController {
public:
    static constexpr std::size_t kMaxBatchSize = 500;

    // The builder's factory of the real controllers: AT101-, AT104- and AT105RequestController.
    [[nodiscard]] static ATUserActionCreator::ControllerFactory controllerFactory();

    void upload() override;
    void check() override;
    virtual void checkAndUpload();
    void doUpload(ATTaskList tasks);

    [[nodiscard]] ATUserActionCreator::EventProtocol protocol() const { return protocol_; }
    // The record type's name ("AT104Model").
    [[nodiscard]] std::string_view type() const;

protected:
    ATEventRequestController(ATUserActionCreator& creator, ATUserActionCreator::EventProtocol protocol);

    // The record the last initDatas made; none before the first.
    [[nodiscard]] virtual std::shared_ptr<ATModelProtocol> currentModel() const = 0;

    [[nodiscard]] ATTaskQueue& queue() const;
    [[nodiscard]] std::atomic<bool>& uploading() const;
    // Writes "<n>协议--->" followed by `message`.
    void log(std::string_view message) const;

private:
    void finishUpload(const ATTaskList& tasks, bool accepted);
    [[nodiscard]] std::shared_ptr<ATEventRequestController> self();

    const ATUserActionCreator::EventProtocol protocol_;
};
