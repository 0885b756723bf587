#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// The statistics library's settings record, one for the process (`sharedManager`).
//
// The facade fills it once at start-up, on the main thread, before the library builds any record;
// every part of the library reads it from then on, from any thread. Two values change later:
// `time`, which only the main thread writes and reads, and the A/B test id, which the host may
// replace while records are being serialised on other threads. That one value therefore sits
// behind a lock and is reached through abtestId() / setAbtestId(); every other field is written
// before the library starts and only read afterwards.
//
// The keys held here are the host's settings: nothing in the library writes them to a log.
class ATBasicDataModel {
public:
    static ATBasicDataModel& sharedManager();

    ATBasicDataModel() = default;
    ATBasicDataModel(const ATBasicDataModel&) = delete;
    ATBasicDataModel& operator=(const ATBasicDataModel&) = delete;

    // Diagnostic log lines on or off (ATLog).
    bool isLogEnable = false;
    // Protocol 19, the attribution SDK and the pending protocol-45 check.
    bool isNeed19 = false;
    // The mainland-China acquisition-type path.
    bool isZYOpen = false;
    // Written as "ch" in every record header.
    std::int32_t channelId = 0;
    // Path segments of the statistics service URL.
    std::optional<std::string> productNum;
    std::optional<std::string> productPublicKey;
    // The store app id: header "pi" and the attribution SDK's app id.
    std::optional<std::string> appleId;
    // Developer key of the attribution SDK.
    std::optional<std::string> devKey;
    // Base URL of the statistics service.
    std::optional<std::string> url;
    // One-second rounds of the acquisition-type polling loop.
    std::int64_t loopCount = 0;
    // Settings of the acquisition-type request.
    std::optional<std::string> desKey;
    std::optional<std::string> chineseUrl;
    std::optional<std::string> prodKey;
    std::optional<std::string> accesskey;
    std::optional<std::string> chineseAppleId;
    // Whole seconds on the absolute clock (since 2001-01-01 00:00 UTC) at which the app last started
    // or came back to the foreground. Main thread only.
    std::int64_t time = 0;

    // The current A/B test id, written as "at" in records. Safe from any thread.
    [[nodiscard]] std::optional<std::string> abtestId() const;
    void setAbtestId(std::optional<std::string> abtestId);

    // Puts every field back to its start value (tests; a new environment starts there too).
    void resetForTesting();

private:
    mutable std::mutex abtestMutex_;
    std::optional<std::string> abtestId_;
};
