/*
 * Copies an event creator's operation values one by one into a new model returned by value. The
 * model owns its strings, so later changes to the creator don't reach it.
 */
#include "statistics/ATUserActionModel.h"

#include "statistics/ATUserActionCreator.h"

ATUserActionModel ATUserActionModel::createModel(const ATUserActionCreator& creator) {
    ATUserActionModel model;
    model.operateCodeStr = creator.operateCodeStr();
    model.objectStr = creator.objectStr();
    model.positionStr = creator.positionStr();
    model.enterStr = creator.enterStr();
    model.operateResultStr = creator.operateResultStr();
    model.tabStr = creator.tabStr();
    model.remarkStr = creator.remarkStr();
    model.associateStr = creator.associateStr();
    return model;
}
