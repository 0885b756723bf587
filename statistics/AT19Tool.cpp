/*
 * Stores each open or usage event as its own row, then uploads the stored rows and deletes them
 * once the server has accepted them. AT19Tool drives the cycle: record() inserts through
 * AT19DataTool, checks whether an upload may start, and checks again after each success.
 * AT19DataTool runs the chain of select, filter, post and delete, with each step started from the
 * previous one's callback. deleteFailList_ links one upload to the next, since failed deletions
 * are noted there and it is consulted when rows are picked.
 */
#include "statistics/AT19Tool.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATLog.h"
#include "statistics/ATNetworkTool.h"

AT19DataTool& AT19DataTool::shareTool() {
    // The unary plus turns the captureless lambda into a plain function pointer.
    return foundation::Environment::current().shared<AT19DataTool>(
        +[] { return std::unique_ptr<AT19DataTool>(new AT19DataTool()); });
}

ATModelList AT19DataTool::getUploadIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return deleteFailList_.getUploadIdsWithArray(records);
}

std::vector<std::int64_t> AT19DataTool::getDeleteIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return deleteFailList_.getDeleteIdsWithArray(records);
}

void AT19DataTool::fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    deleteFailList_.fmdbDeleteFailWithIds(rowIds);
}

void AT19DataTool::updateUserOpenCount(std::int64_t count, std::int64_t time, Completion complete) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto model = AT19Model::initWithPn(AT19Model::kPn);
    model->setUo(count);
    model->setTe(time);
    ATFMDBTool::shareManager().insertWithModel(*model, [complete = std::move(complete)](std::int64_t rowId) {
        if (complete) {
            // Row id 0 and above counts as stored; a negative one reports failure.
            complete(rowId >= 0);
        }
    });
}

void AT19DataTool::uploadWithComplete(Completion complete) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Every branch that runs calls complete without testing it, so callers must pass a callable
    // one, unlike in updateUserOpenCount.
    ATFMDBTool::shareManager().selectType(
        AT19Model::kType, weakFactory_.bind([this, complete = std::move(complete)](ATModelList stored) {
            if (stored.empty()) {
                ATLog::log("19协议，查询数据库中没有数据");
                complete(false);
                return;
            }
            ATLog::log("19协议开始上传。。。");
            const ATModelList sending = getUploadIdsWithArray(stored);
            // Rows may exist and still all be filtered out; this ends as false, the same result as
            // an empty table.
            if (sending.empty()) {
                complete(false);
                return;
            }
            // The transport answers on its own queue; the answer is looked at on main, and only while
            // this tool exists.
            auto answered = weakFactory_.bind([this, stored, complete](bool accepted) {
                ATLog::log(std::string("19协议上传服务器结果:") + (accepted ? "1" : "0"));
                if (!accepted) {
                    complete(false);
                    return;
                }
                // The ids are worked out from the whole selection, not from `sending`, so rows
                // held back from this post are considered for deletion too.
                const auto rowIds = getDeleteIdsWithArray(stored);
                ATFMDBTool::shareManager().deleteIds(
                    rowIds, weakFactory_.bind([this, rowIds, complete](bool deleted) {
                        ATLog::log(std::string("19协议从数据库中的删除结果:") + (deleted ? "1" : "0"));
                        if (!deleted) {
                            fmdbDeleteFailWithIds(rowIds);
                        }
                        // The result tells whether the server accepted the batch, so a failed
                        // deletion still reports true.
                        complete(true);
                    }));
            });
            ATNetworkTool::shareTool().postWithArray(sending, [answered](bool accepted) {
                foundation::dispatchToMain([answered, accepted]() mutable { answered(accepted); });
            });
        }));
}

void AT19Tool::record(std::int64_t count, std::int64_t seconds) {
    // The insert result is ignored: the upload check follows even when this row was not stored, as
    // older rows may be waiting. Capturing self keeps the tool alive until then.
    AT19DataTool::shareTool().updateUserOpenCount(
        count, seconds, [self = shared_from_this()](bool) { self->checkUploadDataIfNeed(); });
}

void AT19Tool::updateUserOpenCount(std::int64_t count) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    record(count, 0);
}

void AT19Tool::updateUserOpenTime(std::int64_t seconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    record(0, seconds);
}

void AT19Tool::checkUploadDataIfNeed() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (checkIsUpload()) {
        startUploadData();
    }
}

void AT19Tool::startUploadData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Set before the request starts, because the completion may lead straight into another check.
    isUploading_ = true;
    AT19DataTool::shareTool().uploadWithComplete([self = shared_from_this()](bool success) {
        // This runs on either outcome, but only success checks again. After an accepted batch the
        // next round can pick up rows added meanwhile; an empty table answers false and ends the
        // chain, and a refused batch is not retried from here.
        self->uploadSuccess();
        if (success) {
            self->checkUploadDataIfNeed();
        }
    });
}
