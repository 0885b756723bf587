/*
 * Builds the protocol 104 controller in two steps, construction and then initDatas(), which makes
 * the record from the builder.
 */
#include "statistics/AT104RequestController.h"
#include "platform/foundation/DispatchQueue.h"

std::shared_ptr<AT104RequestController> AT104RequestController::make(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<AT104RequestController>(creator);
    // model_ is null until this call, and currentModel() would return that null.
    controller->initDatas(creator);
    return controller;
}

AT104RequestController::AT104RequestController(ATUserActionCreator& creator)
    : ATEventRequestController(creator, ATUserActionCreator::EventProtocol::P104) {}

void AT104RequestController::initDatas(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    model_ = AT104Model::createModel(creator);
}
