#include "statistics/ATBaseRequestController.h"
#include "platform/foundation/DispatchQueue.h"

ATTaskList ATBaseRequestController::createTaskModel(std::string type,
                                                    std::shared_ptr<ATModelProtocol> model,
                                                    std::vector<std::int64_t> ids) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return {ATTaskModel::createModel(std::move(model), std::move(type), std::move(ids))};
}

std::vector<std::int64_t> ATBaseRequestController::getIdsByTaskModelArray(const ATTaskList& tasks) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::vector<std::int64_t> ids;
    for (const auto& task : tasks) {
        ids.insert(ids.end(), task->ids().begin(), task->ids().end());
    }
    return ids;
}
