#pragma once

#include <memory>

#include "statistics/AT105Model.h"
#include "statistics/ATEventRequestController.h"

// The upload controller of protocol 105 (ad events): the event's record is an AT105Model made from
// the builder; storing, queueing and sending are ATEventRequestController's. Made by the builder's
// controller factory, held by shared_ptr, main thread.
class AT105RequestController final : public ATEventRequestController {
public:
    [[nodiscard]] static std::shared_ptr<AT105RequestController> make(ATUserActionCreator& creator);
    explicit AT105RequestController(ATUserActionCreator& creator);

    void initDatas(ATUserActionCreator& creator) override;
    [[nodiscard]] const std::shared_ptr<AT105Model>& model() const { return model_; }

protected:
    [[nodiscard]] std::shared_ptr<ATModelProtocol> currentModel() const override { return model_; }

private:
    std::shared_ptr<AT105Model> model_;
};
