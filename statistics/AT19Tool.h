#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/WeakFactory.h"
#include "statistics/AT19Model.h"
#include "statistics/ATDeleteFailList.h"
#include "statistics/ATStatisticComponents.h"

// The store-and-send worker of protocol 19.
//
// A record is inserted when it is made; a batch upload reads every stored protocol-19 record,
// leaves out the rows in the delete-failed list, sends the rest in one request and, once accepted,
// deletes all rows it read (and the list's). A failed deletion puts those ids into the list
// ("kSPDeleteFailList"); the batch still counts as done.
//
// One instance (`shareTool`), main thread: completions run on the main queue.
class AT19DataTool {
public:
    using Completion = std::function<void(bool success)>;

    static AT19DataTool& shareTool();

    // Makes and stores one record; YES when the store gave a row id of 0 or more.
    void updateUserOpenCount(std::int64_t count, std::int64_t time, Completion complete);
    // One batch upload; NO when there was nothing to send or the service did not accept it.
    void uploadWithComplete(Completion complete);

    [[nodiscard]] ATModelList getUploadIdsWithArray(const ATModelList& records) const;
    [[nodiscard]] std::vector<std::int64_t> getDeleteIdsWithArray(const ATModelList& records) const;
    void fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const;
    [[nodiscard]] std::vector<std::int64_t> deleteFailList() const { return deleteFailList_.ids(); }

private:
    AT19DataTool() = default;

    ATDeleteFailList deleteFailList_{"kSPDeleteFailList"};
    foundation::WeakFactory<AT19DataTool> weakFactory_{this};
};

// The protocol-19 scheduler the facade calls: an open record at each start and return to the
// foreground, a record with the seconds in the foreground at each trip to the background, one with
// neither when an A/B test id is set, and a batch upload at every check while none is in flight.
// Batches follow each other while they are accepted.
//
// Made by the facade only while isNeed19 is on; main thread.
class AT19Tool final : public AT19ToolProtocol, public std::enable_shared_from_this<AT19Tool> {
public:
    [[nodiscard]] static std::shared_ptr<AT19Tool> make() { return std::make_shared<AT19Tool>(); }

    void updateUserOpenCount(std::int64_t count) override;
    void updateUserOpenTime(std::int64_t seconds) override;
    void checkUploadDataIfNeed() override;
    void startUploadData();
    void uploadSuccess() { isUploading_ = false; }

    [[nodiscard]] bool checkIsUpload() const { return !isUploading_; }
    [[nodiscard]] bool isUploading() const { return isUploading_; }

private:
    void record(std::int64_t count, std::int64_t seconds);

    bool isUploading_ = false;
};
