/*
 * Runs the store, queue, send and delete cycle for three event protocols, with the protocol value
 * choosing the record type, queue, flag and log label. Both entry points, upload for a new record
 * and check for stored ones, end in checkAndUpload, which claims the flag and passes a batch to
 * doUpload. The answer comes back through finishUpload, which either stops or deletes the rows and
 * starts check again. Whoever claims the flag must see it cleared on every way out, or the
 * protocol stops sending.
 */
#include "statistics/ATEventRequestController.h"

#include "platform/foundation/DispatchQueue.h"
#include "statistics/AT101Model.h"
#include "statistics/AT101RequestController.h"
#include "statistics/AT104Model.h"
#include "statistics/AT104RequestController.h"
#include "statistics/AT105Model.h"
#include "statistics/AT105RequestController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATLog.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATNetworkTool.h"
#include "statistics/ATTaskManager.h"
#include "statistics/ATUploadStatusManager.h"
#include "statistics/ATUserDefault.h"

namespace {

using Protocol = ATUserActionCreator::EventProtocol;

struct ProtocolFacts {
    std::string_view type;
    std::string_view label;
    std::string_view timeKey;
};

// P105 leaves the switch and is answered by the final return, so every path returns a value;
// queue, uploading and the factory follow the same pattern. A new protocol needs a case in each of
// them, or it is treated as 105.
ProtocolFacts factsOf(Protocol protocol) {
    switch (protocol) {
        case Protocol::P101:
            return {AT101Model::kType, "101协议", "time_101"};
        case Protocol::P104:
            return {AT104Model::kType, "104协议", "time_104"};
        case Protocol::P105:
            break;
    }
    return {AT105Model::kType, "105协议", "time_105"};
}

}  // namespace

ATUserActionCreator::ControllerFactory ATEventRequestController::controllerFactory() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return [](Protocol protocol, ATUserActionCreator& creator) -> std::shared_ptr<ATBaseRequestController> {
        switch (protocol) {
            case Protocol::P101:
                return AT101RequestController::make(creator);
            case Protocol::P104:
                return AT104RequestController::make(creator);
            case Protocol::P105:
                break;
        }
        return AT105RequestController::make(creator);
    };
}

ATEventRequestController::ATEventRequestController(ATUserActionCreator& creator, Protocol protocol)
    : ATBaseRequestController(creator), protocol_(protocol) {}

std::string_view ATEventRequestController::type() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return factsOf(protocol_).type;
}

// The queue and the flag belong to shared managers, one of each per protocol, so two controllers
// of the same protocol work on the same queue and exclude each other's uploads.
ATTaskQueue& ATEventRequestController::queue() const {
    auto& manager = ATTaskManager::sharedManager();
    switch (protocol_) {
        case Protocol::P101:
            return *manager.taskQueue_101;
        case Protocol::P104:
            return *manager.taskQueue_104;
        case Protocol::P105:
            break;
    }
    return *manager.taskQueue_105;
}

std::atomic<bool>& ATEventRequestController::uploading() const {
    auto& status = ATUploadStatusManager::sharedManager();
    switch (protocol_) {
        case Protocol::P101:
            return status.is101Uploading;
        case Protocol::P104:
            return status.is104Uploading;
        case Protocol::P105:
            break;
    }
    return status.is105Uploading;
}

void ATEventRequestController::log(std::string_view message) const {
    if (ATLog::isEnabled()) {
        ATLog::log(std::string(factsOf(protocol_).label) + "--->" + std::string(message));
    }
}

// Needs the controller to be owned by a shared_ptr already, so it cannot be used in a constructor.
// The callbacks capture the result to keep the controller alive until they have run.
std::shared_ptr<ATEventRequestController> ATEventRequestController::self() {
    return std::static_pointer_cast<ATEventRequestController>(shared_from_this());
}

void ATEventRequestController::upload() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto model = currentModel();
    if (!model) {
        return;
    }
    // The copy fixes the header's device values; later events never touch it.
    std::shared_ptr<ATModelProtocol> copy = model->mutableCopy();
    ATFMDBTool::shareManager().insertWithModel(
        *copy, [self = self(), copy](ATFMDBTool::InsertResult inserted) {
            const std::int64_t rowId = inserted.rowId;
            // A record that could not be stored is not queued either, so it is never sent.
            if (rowId < 0) {
                self->log("插入数据库失败 原因：id < 0, " + inserted.failure);
                return;
            }
            self->log("插入数据库成功");
            self->log("添加到队列");
            copy->setFmbdId(rowId);
            // Queued only now because the task carries the row id by which its row is deleted
            // after a successful upload.
            self->queue().addToQueue(createTaskModel(std::string(self->type()), copy, {rowId}));
            self->checkAndUpload();
        });
}

void ATEventRequestController::check() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& tasks = queue();
    // Emptied before the reload, since each stored record gets a new task below and would
    // otherwise stand in the queue twice.
    tasks.removeAllQueue();
    const ATModelList records = ATFMDBTool::shareManager().selectType(type());
    if (records.empty()) {
        log("数据库中没有数据，停止检查");
        return;
    }
    log("数据库中存在数据，开始检查");
    ATTaskList reloaded;
    reloaded.reserve(records.size());
    for (const auto& record : records) {
        reloaded.push_back(ATTaskModel::createModel(record, std::string(type()), {record->fmbdId()}));
    }
    tasks.addToQueue(reloaded);
    checkAndUpload();
}

void ATEventRequestController::checkAndUpload() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    bool expected = false;
    // Test and set are one atomic step, so only the caller that turns the flag from false to true
    // sends. The others leave their tasks queued; the check after a successful upload picks them
    // up from the store.
    if (!uploading().compare_exchange_strong(expected, true)) {
        log("正在上传，先把数据添加到数据库，并添加到队列中，等待下次上传时机");
        return;
    }
    log("开始上传");
    doUpload(queue().snapshot(kMaxBatchSize));
}

// Expects the flag to be set by the caller. The tasks are taken by value, so the batch stays the
// same even if check refills the queue before the answer comes.
void ATEventRequestController::doUpload(ATTaskList tasks) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (tasks.empty()) {
        // Nothing to send (a check emptied the queue meanwhile): an empty batch would never answer
        // and would leave the flag set for good.
        uploading().store(false);
        return;
    }
    ATModelList records;
    records.reserve(tasks.size());
    for (const auto& task : tasks) {
        records.push_back(task->model());
    }
    ATNetworkTool::shareTool().postWithArray(records, [self = self(), tasks](bool accepted) {
        foundation::dispatchToMain([self, tasks, accepted] { self->finishUpload(tasks, accepted); });
    });
}

void ATEventRequestController::finishUpload(const ATTaskList& tasks, bool accepted) {
    if (!accepted) {
        log("上传失败");
        // Nothing is retried here, so a dead connection does not cause a tight loop of requests.
        uploading().store(false);
        return;
    }
    log("上传成功");
    ATUserDefault::saveDateWithKey(factsOf(protocol_).timeKey);
    queue().removeArrayAtQueue(tasks);
    ATFMDBTool::shareManager().deleteIds(getIdsByTaskModelArray(tasks), [self = self()](bool deleted) {
        // Cleared before check runs, as checkAndUpload would otherwise find the flag set and send
        // nothing.
        self->uploading().store(false);
        if (!deleted) {
            self->log("删除数据库失败");
            // The chain stops here because check would load the rows just accepted and send them
            // again at once.
            return;
        }
        self->log("删除数据库成功");
        // Repeats the cycle until the store is empty: 1200 stored records go out as 500, 500 and
        // 200, and the check after that finds none and ends.
        self->check();
    });
}
