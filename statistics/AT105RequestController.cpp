/*
 * Builds the protocol 105 controller in two steps, construction and then initDatas(), which makes
 * the record from the builder.
 */
#include "statistics/AT105RequestController.h"
#include "platform/foundation/DispatchQueue.h"

std::shared_ptr<AT105RequestController> AT105RequestController::make(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<AT105RequestController>(creator);
    // model_ is null until this call, and currentModel() would return that null.
    controller->initDatas(creator);
    return controller;
}

AT105RequestController::AT105RequestController(ATUserActionCreator& creator)
    : ATEventRequestController(creator, ATUserActionCreator::EventProtocol::P105) {}

void AT105RequestController::initDatas(ATUserActionCreator& creator) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    model_ = AT105Model::createModel(creator);
}
