/*
 * Sends protocol-45 records and removes them from the store once the service has accepted them.
 * AT45Tool stores a new record and passes it on alone, then drains what is still stored batch by
 * batch; AT45DataTool does the sending and deleting. Both ways of sending meet in uploadWithArray,
 * which marks the rows in flight, posts them, deletes them on acceptance and reports the result.
 * That result drives the loop: success starts another read of the store, and a failure ends it.
 */
#include "statistics/AT45Tool.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATLog.h"
#include "statistics/ATNetworkTool.h"

AT45DataTool& AT45DataTool::shareTool() {
    // The constructor is private, so the instance is created with new inside a member, where
    // std::make_unique could not reach it.
    return foundation::Environment::current().shared<AT45DataTool>(
        +[] { return std::unique_ptr<AT45DataTool>(new AT45DataTool()); });
}

ATModelList AT45DataTool::getUploadIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return deleteFailList_.getUploadIdsWithArray(records);
}

std::vector<std::int64_t> AT45DataTool::getDeleteIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return deleteFailList_.getDeleteIdsWithArray(records);
}

void AT45DataTool::fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    deleteFailList_.fmdbDeleteFailWithIds(rowIds);
}

void AT45DataTool::uploadWithModel(const std::shared_ptr<ATModelProtocol>& model, Completion complete) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    uploadWithArray({model}, std::move(complete));
}

void AT45DataTool::uploadWithComplete(Completion complete) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATFMDBTool::shareManager().selectType(
        AT45Model::kType, weakFactory_.bind([this, complete = std::move(complete)](ATModelList stored) {
            ATModelList ready;
            for (const auto& record : getUploadIdsWithArray(stored)) {
                // With rows 4, 5 and 6 stored, 5 in flight and 6 in the delete-failed list, only
                // row 4 is sent.
                if (!isInFlight(record->fmbdId())) {
                    ready.push_back(record);
                }
            }
            if (ready.empty()) {
                if (complete) {
                    complete(false);
                }
                return;
            }
            uploadWithArray(ready, complete);
        }));
}

void AT45DataTool::uploadWithArray(const ATModelList& records, Completion complete) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (records.empty()) {
        if (complete) {
            complete(false);
        }
        return;
    }
    // Rows are marked before the request is posted, so a read of the store that finishes while it
    // is under way already skips them.
    for (const auto& record : records) {
        inFlight_.insert(record->fmbdId());
    }
    auto finish = [this, records, complete = std::move(complete)](bool success) {
        // The marks go before the completion runs, because the completion may start the next read
        // of the store straight away.
        for (const auto& record : records) {
            inFlight_.erase(record->fmbdId());
        }
        if (complete) {
            complete(success);
        }
    };
    // The transport answers on its own queue; the answer is looked at on main, and only while this tool
    // exists.
    auto answered = weakFactory_.bind([this, records, finish](bool accepted) {
        ATLog::log(std::string("45协议上传服务器结果:") + (accepted ? "1" : "0"));
        if (!accepted) {
            finish(false);
            return;
        }
        const auto rowIds = getDeleteIdsWithArray(records);
        // The rows stay marked while the deletion runs, since they are still in the store and
        // another read could pick them up.
        ATFMDBTool::shareManager().deleteIds(rowIds, weakFactory_.bind([this, rowIds, finish](bool deleted) {
            if (!deleted) {
                // The service already has these rows, so listing them keeps later batches from
                // sending them a second time.
                fmdbDeleteFailWithIds(rowIds);
            }
            finish(deleted);
        }));
    });
    ATNetworkTool::shareTool().postWithArray(records, [answered](bool accepted) {
        foundation::dispatchToMain([answered, accepted]() mutable { answered(accepted); });
    });
}

// Handed out as a shared pointer because the callbacks below keep the tool alive through
// shared_from_this.
std::shared_ptr<AT45Tool> AT45Tool::shareTool() {
    return foundation::Environment::current().sharedPointer<AT45Tool>(
        +[] { return std::make_shared<AT45Tool>(); });
}

void AT45Tool::uploadWithAf(const std::optional<std::string>& af,
                            const std::optional<std::string>& aa,
                            const std::optional<std::string>& ga,
                            const std::optional<std::string>& re) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto model = AT45Model::initWithPn(AT45Model::kPn, af, aa, ga, re);
    ATFMDBTool::shareManager().insertWithModel(*model,
                                               [self = shared_from_this(), model](std::int64_t rowId) {
                                                   // A row id below 1 counts as not stored, and such a
                                                   // record is not sent.
                                                   if (rowId < 1) {
                                                       return;
                                                   }
                                                   // The id must be set before sending: both the
                                                   // in-flight mark and the later deletion go by it.
                                                   model->setFmbdId(rowId);
                                                   self->uploadWithModel(model);
                                               });
}

void AT45Tool::uploadWithModel(const std::shared_ptr<AT45Model>& model) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A record turned away here loses nothing, as it is already stored and the stored-records loop
    // can send it.
    if (!model || isUploading_) {
        return;
    }
    isUploading_ = true;
    AT45DataTool::shareTool().uploadWithModel(model, [self = shared_from_this()](bool success) {
        if (success) {
            self->uploadSuccess();
        } else {
            // A failure only clears the flag; going on to the loop here would retry at once
            // against a service that has just failed.
            self->isUploading_ = false;
        }
    });
}

void AT45Tool::uploadSuccess() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    isUploading_ = false;
    checkHaveNotUploadInfo();
}

void AT45Tool::checkHaveNotUploadInfo() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Each round starts from the completion of the one before. NO ends the loop: nothing left to
    // send, a batch not accepted, or a deletion that failed.
    AT45DataTool::shareTool().uploadWithComplete([self = shared_from_this()](bool success) {
        if (success) {
            self->checkHaveNotUploadInfo();
        }
    });
}
