#pragma once

#include <optional>

#include <nlohmann/json.hpp>

// Plugs the three ad configuration groups into the configuration holder's slots: "ads_configure"
// while no reply was applied, "ads_unlock" until "ADConfig_Success" is stored, "loyal_adsconfig"
// always, each applied by its own handler; then runs the loyal six-hour default rule once, as the
// launch does right after queuing the requests. The launch sequence calls it once. Main thread.
void installAdConfigRequests();

// The three ad reply handlers in their order: ads, loyal-user ads, rewarded ads. The first-launch
// splash runs it when it jumps on; later launches get it through the holder's hand-over.
void applyAdConfigReplies(const std::optional<nlohmann::json>& reply);
