#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"

// A configuration group whose value another part of the app evaluates: the ad, rewarded-ad and
// loyal-user ad groups, the palm result texts and the rating prompt. It takes its place in the
// start-up queue's order from the start; its owner plugs in the rule that says whether the group is
// still needed and the apply operation that evaluates it (until it does, the built-in rule holds and
// applying does nothing).
//
// Owned by the configuration holder. Main thread.
class ConfigGroupRequest : public BaseConfigRequest {
public:
    using StillNeeded = std::function<bool()>;
    using Apply = std::function<void(const std::optional<nlohmann::json>& reply)>;

    ConfigGroupRequest(std::string groupName, StillNeeded stillNeeded);

    [[nodiscard]] std::optional<std::string> configKey() const override;
    void applyConfig(const std::optional<nlohmann::json>& reply) const;

    void setStillNeeded(StillNeeded stillNeeded) { stillNeeded_ = std::move(stillNeeded); }
    void setApply(Apply apply) { apply_ = std::move(apply); }
    [[nodiscard]] const std::string& groupName() const { return groupName_; }
    [[nodiscard]] bool hasApply() const { return static_cast<bool>(apply_); }

private:
    std::string groupName_;
    StillNeeded stillNeeded_;
    Apply apply_;
};
