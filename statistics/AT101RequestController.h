#pragma once

#include <memory>

#include "statistics/AT101Model.h"
#include "statistics/ATEventRequestController.h"

// The upload controller of protocol 101: the same records as protocol 104 on a slower schedule.
//
// A batch goes out at most once every kInterval seconds (8 hours) after the last accepted one
// ("time_101" in the user defaults). When an upload is due earlier, the flag is set and a one-shot
// wait on the main run loop's clock sends a snapshot of the queue as it is when the wait ends; the
// flag stays set while waiting, so at most one wait exists. The wait lives only in memory: after a
// restart it starts again at the next check. A device that never uploaded protocol 101 waits the
// whole interval too. Main thread.
class AT101RequestController final : public ATEventRequestController {
public:
    static constexpr double kInterval = 28800.0;

    [[nodiscard]] static std::shared_ptr<AT101RequestController> make(ATUserActionCreator& creator);
    explicit AT101RequestController(ATUserActionCreator& creator);

    void initDatas(ATUserActionCreator& creator) override;
    void checkAndUpload() override;
    [[nodiscard]] const std::shared_ptr<AT101Model>& model() const { return model_; }

protected:
    [[nodiscard]] std::shared_ptr<ATModelProtocol> currentModel() const override { return model_; }

private:
    std::shared_ptr<AT101Model> model_;
};
