#include "statistics/AT105RequestController.h"

std::shared_ptr<AT105RequestController> AT105RequestController::make(ATUserActionCreator& creator) {
    auto controller = std::make_shared<AT105RequestController>(creator);
    controller->initDatas(creator);
    return controller;
}

AT105RequestController::AT105RequestController(ATUserActionCreator& creator)
    : ATEventRequestController(creator, ATUserActionCreator::EventProtocol::P105) {}

void AT105RequestController::initDatas(ATUserActionCreator& creator) {
    model_ = AT105Model::createModel(creator);
}
