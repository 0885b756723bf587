#include "statistics/AT104RequestController.h"

std::shared_ptr<AT104RequestController> AT104RequestController::make(ATUserActionCreator& creator) {
    auto controller = std::make_shared<AT104RequestController>(creator);
    controller->initDatas(creator);
    return controller;
}

AT104RequestController::AT104RequestController(ATUserActionCreator& creator)
    : ATEventRequestController(creator, ATUserActionCreator::EventProtocol::P104) {}

void AT104RequestController::initDatas(ATUserActionCreator& creator) {
    model_ = AT104Model::createModel(creator);
}
