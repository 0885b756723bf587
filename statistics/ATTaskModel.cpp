/*
 * Makes each task as a shared object, moving the record pointer, type and ids in without copying.
 */
#include "statistics/ATTaskModel.h"

std::shared_ptr<ATTaskModel> ATTaskModel::createModel(std::shared_ptr<ATModelProtocol> model,
                                                      std::string type,
                                                      std::vector<std::int64_t> ids) {
    return std::make_shared<ATTaskModel>(std::move(model), std::move(type), std::move(ids));
}
