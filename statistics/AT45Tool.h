#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/WeakFactory.h"
#include "statistics/AT45Model.h"
#include "statistics/ATDeleteFailList.h"
#include "statistics/ATStatisticComponents.h"

// The sender of protocol-45 records: sends batches and deletes the rows the service accepted.
//
// A row is never in two sends at once: every row of a batch is marked as in flight from the send
// until its answer (and deletion) is handled, and a read of the stored records leaves rows in flight
// out. So a new record sent alone and a stored-records batch overlapping it cannot both carry it.
//
// One instance (`shareTool`), main thread: the transport's answer is handed to the main queue
// before anything is touched, and every completion runs there.
class AT45DataTool {
public:
    using Completion = std::function<void(bool success)>;

    static AT45DataTool& shareTool();

    // The record as a batch of one.
    void uploadWithModel(const std::shared_ptr<ATModelProtocol>& model, Completion complete);
    // Reads the stored protocol-45 records and sends those not in the delete-failed list and not in
    // flight; NO at once when none is left. The completion runs once.
    void uploadWithComplete(Completion complete);
    // Sends one batch; on acceptance deletes its rows and the delete-failed list's. Completes with
    // NO when not accepted, else with the deletion's result (failed ids join the list).
    void uploadWithArray(const ATModelList& records, Completion complete);

    [[nodiscard]] ATModelList getUploadIdsWithArray(const ATModelList& records) const;
    [[nodiscard]] std::vector<std::int64_t> getDeleteIdsWithArray(const ATModelList& records) const;
    void fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const;
    [[nodiscard]] std::vector<std::int64_t> deleteFailList() const { return deleteFailList_.ids(); }
    [[nodiscard]] bool isInFlight(std::int64_t rowId) const { return inFlight_.contains(rowId); }

    void resetForTesting() { inFlight_.clear(); }

private:
    AT45DataTool() = default;

    ATDeleteFailList deleteFailList_{"kSP45DeleteFailList"};
    std::set<std::int64_t> inFlight_;
    foundation::WeakFactory<AT45DataTool> weakFactory_{this};
};

// The entry point of protocol 45: makes attribution records, stores them and sends them.
//
// A new record is stored and then sent alone at once; `isUploading` is held from that send until its
// answer, and a second new record meanwhile is only stored (it goes with the next batch). A record
// whose own send failed goes with the stored-records loop (checkHaveNotUploadInfo), which the facade
// runs from its check and which repeats while batches are accepted and deleted.
//
// One instance (`shareTool`), main thread.
class AT45Tool final : public AT45ToolProtocol, public std::enable_shared_from_this<AT45Tool> {
public:
    static std::shared_ptr<AT45Tool> shareTool();

    // Makes a record numbered 2 from the four texts, stores it and, once stored, sends it alone.
    void uploadWithAf(const std::optional<std::string>& af,
                      const std::optional<std::string>& aa,
                      const std::optional<std::string>& ga,
                      const std::optional<std::string>& re);
    // Sends one stored record alone; nothing for none, or while another one is being sent alone.
    void uploadWithModel(const std::shared_ptr<AT45Model>& model);
    // Clears isUploading and runs the stored-records loop.
    void uploadSuccess();
    // Sends every stored record in one batch, again while batches complete with YES.
    void checkHaveNotUploadInfo() override;

    [[nodiscard]] bool isUploading() const { return isUploading_; }

    void resetForTesting() { isUploading_ = false; }

private:
    bool isUploading_ = false;
};
