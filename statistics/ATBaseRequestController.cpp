#include "statistics/ATBaseRequestController.h"

ATTaskList ATBaseRequestController::createTaskModel(std::string type,
                                                    std::shared_ptr<ATModelProtocol> model,
                                                    std::vector<std::int64_t> ids) {
    return {ATTaskModel::createModel(std::move(model), std::move(type), std::move(ids))};
}

std::vector<std::int64_t> ATBaseRequestController::getIdsByTaskModelArray(const ATTaskList& tasks) {
    std::vector<std::int64_t> ids;
    for (const auto& task : tasks) {
        ids.insert(ids.end(), task->ids().begin(), task->ids().end());
    }
    return ids;
}
