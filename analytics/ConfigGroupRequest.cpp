/*
 * Holds a group's name with two pluggable callbacks, one deciding whether configKey offers the
 * name and one receiving the reply.
 */
#include "analytics/ConfigGroupRequest.h"
#include "platform/foundation/DispatchQueue.h"

ConfigGroupRequest::ConfigGroupRequest(std::string groupName, StillNeeded stillNeeded)
    : groupName_(std::move(groupName)), stillNeeded_(std::move(stillNeeded)) {}

std::optional<std::string> ConfigGroupRequest::configKey() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without a rule the group counts as needed; calling an empty std::function would throw.
    if (stillNeeded_ && !stillNeeded_()) {
        return std::nullopt;
    }
    return groupName_;
}

void ConfigGroupRequest::applyConfig(const std::optional<nlohmann::json>& reply) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (apply_) {
        apply_(reply);
    }
}
