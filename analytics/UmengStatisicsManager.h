#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "statistics/ATStatisticSdk.h"

// Starts the Umeng analytics SDK and stands in for failed statistics uploads there: when a
// protocol-45 (install attribution) batch does not reach the statistics service, each of its records
// is counted in Umeng as a "P45" event, so lost records can still be counted.
//
// setupUmeng: log switch from the built-in "isShowLog", start with the app key (a setting) and the
// channel "App Store", scenario 0, then becomes the statistics library's delegate. The library holds
// its delegate weakly; the shared instance keeps it alive.
//
// One shared instance per environment; copies are the instance itself (the type cannot be copied).
// setupUmeng runs on the main thread. The delegate operation arrives on the statistics library's
// transport thread; it hands over to the main queue before it reads the acquisition type and the
// classification (main-thread state) and calls Umeng's event client.
class UmengStatisicsManager final : public ATStatisticSdkDelegate,
                                    public std::enable_shared_from_this<UmengStatisicsManager> {
public:
    static constexpr std::string_view kChannel = "App Store";
    static constexpr std::string_view kP45EventId = "P45";

    static std::shared_ptr<UmengStatisicsManager> sharedInstance();
    [[nodiscard]] std::shared_ptr<UmengStatisicsManager> copy() { return shared_from_this(); }
    [[nodiscard]] std::shared_ptr<UmengStatisicsManager> mutableCopy() { return shared_from_this(); }

    UmengStatisicsManager(const UmengStatisicsManager&) = delete;
    UmengStatisicsManager& operator=(const UmengStatisicsManager&) = delete;

    void setupUmeng();

    void eventWithEventId(std::string_view eventId, std::string_view label);
    void eventWithEventId(std::string_view eventId, const nlohmann::json& attributes);
    void eventWithEventId(std::string_view eventId, const char* label) {
        eventWithEventId(eventId, std::string_view(label));
    }
    void beginEventWithEventId(std::string_view eventId, std::string_view label);
    void endEventWithEventId(std::string_view eventId, std::string_view label);

    // One "P45" event per record, in order, with "info" (the record's JSON text), "error" (the
    // error's description) and "type" (p45Type()). An empty list sends nothing. Called off the main
    // thread, the events are made on the main queue.
    void upload45Models(const ATModelList& models, const ATError& error) override;

    // The channel user type; when that is -1 (unknown), 8 for a user the data service put on its
    // white list, else -1. Main thread.
    [[nodiscard]] static std::int64_t p45Type();
    // An error's description as the platform words it: its "NSLocalizedDescription" text, else "The
    // operation couldn’t be completed. (<domain> error <code>.)".
    [[nodiscard]] static std::string localizedDescription(const ATError& error);

private:
    UmengStatisicsManager() = default;
};
