#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "statistics/ATTaskModel.h"
#include "statistics/Forward.h"

// The upload controller of one event protocol (101, 104 or 105), as the event builder drives it.
//
// The builder creates one controller per protocol on first use, through the factory it was given,
// and owns it for its own lifetime; the controller refers back to the builder without owning it. A
// concrete controller turns the builder's values into its protocol's record (initDatas), stores and
// queues a copy of it and uploads (upload), and reloads the protocol's stored records and uploads them
// (check). Its work after upload() returns may go on on other threads; it never reads the builder's
// fields then, only the copy it took. Held by std::shared_ptr, so an upload in flight can keep its
// controller alive (shared_from_this).
//
// Main thread, like the builder.
class ATBaseRequestController : public std::enable_shared_from_this<ATBaseRequestController> {
public:
    // `initWithCreator:`: keeps the builder as its creator.
    explicit ATBaseRequestController(ATUserActionCreator& creator) : creator_(&creator) {}
    virtual ~ATBaseRequestController() = default;
    ATBaseRequestController(const ATBaseRequestController&) = delete;
    ATBaseRequestController& operator=(const ATBaseRequestController&) = delete;

    [[nodiscard]] ATUserActionCreator& creator() const { return *creator_; }

    // Replaces the controller's record with a new one made from the builder's values now.
    virtual void initDatas(ATUserActionCreator& creator) = 0;
    // Stores and queues a copy of the record and starts an upload when one is allowed. Returns at once.
    virtual void upload() = 0;
    // Rebuilds the protocol's queue from the store and starts an upload when one is allowed.
    virtual void check() = 0;

    // A one-element list holding a new task for the record.
    [[nodiscard]] static ATTaskList createTaskModel(std::string type,
                                                    std::shared_ptr<ATModelProtocol> model,
                                                    std::vector<std::int64_t> ids);
    // The row ids of all the tasks, in task order.
    [[nodiscard]] static std::vector<std::int64_t> getIdsByTaskModelArray(const ATTaskList& tasks);

private:
    ATUserActionCreator* creator_;
};
