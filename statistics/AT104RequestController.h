#pragma once

#include <memory>

#include "statistics/AT104Model.h"
#include "statistics/ATEventRequestController.h"

// The upload controller of protocol 104 (operation events): the event's record is an AT104Model made from
// the builder; storing, queueing and sending are ATEventRequestController's. Made by the builder's
// controller factory, held by shared_ptr, main thread.
class AT104RequestController final : public ATEventRequestController {
public:
    [[nodiscard]] static std::shared_ptr<AT104RequestController> make(ATUserActionCreator& creator);
    explicit AT104RequestController(ATUserActionCreator& creator);

    void initDatas(ATUserActionCreator& creator) override;
    [[nodiscard]] const std::shared_ptr<AT104Model>& model() const { return model_; }

protected:
    [[nodiscard]] std::shared_ptr<ATModelProtocol> currentModel() const override { return model_; }

private:
    std::shared_ptr<AT104Model> model_;
};
