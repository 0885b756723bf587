#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "statistics/Forward.h"

// One queued upload task: a record, its type name and its row ids in the local event store (one id
// for the event protocols). The task owns its record, a copy nobody else changes. Tasks are held by
// shared_ptr and compared by identity: a queue removes exactly the task objects a batch sent.
// Immutable once made; safe to read from any thread.
class ATTaskModel {
public:
    // `createModel:type:ids:`.
    [[nodiscard]] static std::shared_ptr<ATTaskModel> createModel(std::shared_ptr<ATModelProtocol> model,
                                                                  std::string type,
                                                                  std::vector<std::int64_t> ids);

    ATTaskModel(std::shared_ptr<ATModelProtocol> model, std::string type, std::vector<std::int64_t> ids)
        : type_(std::move(type)), model_(std::move(model)), ids_(std::move(ids)) {}

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] const std::shared_ptr<ATModelProtocol>& model() const { return model_; }
    [[nodiscard]] const std::vector<std::int64_t>& ids() const { return ids_; }

private:
    std::string type_;
    std::shared_ptr<ATModelProtocol> model_;
    std::vector<std::int64_t> ids_;
};

using ATTaskList = std::vector<std::shared_ptr<ATTaskModel>>;
