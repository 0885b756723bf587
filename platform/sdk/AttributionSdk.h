#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/RunLoop.h"

namespace sdk {

// An attribution failure as the SDK reports it.
struct AttributionError {
    std::string domain;
    int code = 0;
    std::string message;
    bool operator==(const AttributionError&) const = default;
};

// What the app implements to hear where the install came from.
class AttributionSdkDelegate {
public:
    virtual ~AttributionSdkDelegate() = default;
    // The install's conversion data: attribution values by key, a null value standing for "none".
    virtual void onConversionDataSuccess(const nlohmann::ordered_json& conversionInfo) = 0;
    virtual void onConversionDataFail(const std::optional<AttributionError>& error) = 0;
};

// The attribution answers the stand-in can give, one per started session.
enum class AttributionAnswer {
    Organic,           // {"af_status": "Organic", ...}
    FacebookAds,       // "Facebook Ads" with "is_fb", a campaign of no particular form
    FacebookXm,        // "Facebook Ads" with "is_fb" and an "xm..._..." campaign
    GoogleAds,         // "googleadwords_int" without agency
    Agency,            // an agency without media source
    OtherMediaSource,  // a named network ("tiktok_int") with pid and transaction id
    BundleReferral,    // "from_boundleId" with "from_channel" true
    Failure,           // onConversionDataFail with an error
};

// A stand-in for the attribution SDK (the AppsFlyer shape the app uses): developer key, app id,
// delegate, minimum time between sessions, start, the device's attribution id, and the conversion
// callbacks.
//
// Each start() is recorded; a start that opens a new session (none yet, or at least the minimum
// time since the last session's start on the process clock) delivers one answer to the delegate
// on the main run loop after the latency. The answer is the next one a test scripted, else the
// settings' ("attributionSdk": {"answer": "organic" | "facebook" | "facebookXm" | "google" |
// "agency" | "other" | "referral" | "failure", "latencySeconds": 1.0}), else organic. The
// attribution id is made once and kept in the user defaults ("AttributionSdkUID").
//
// One instance (`shared`), reset between tests. Configuration and start on the main thread; the
// recorded calls may be read from any thread.
class AttributionSdk {
public:
    static AttributionSdk& shared();

    void setAppsFlyerDevKey(std::string devKey);
    void setAppleAppID(std::string appId);
    // Held weakly.
    void setDelegate(std::weak_ptr<AttributionSdkDelegate> delegate);
    void setMinTimeBetweenSessions(double seconds);
    // How long the first data waits for the person's tracking answer; recorded only.
    void waitForATTUserAuthorizationWithTimeoutInterval(double seconds);
    [[nodiscard]] std::optional<double> attAuthorizationWait() const;
    void start();

    [[nodiscard]] std::string appleAppID() const;
    [[nodiscard]] std::string appsFlyerDevKey() const;
    [[nodiscard]] double minTimeBetweenSessions() const;
    [[nodiscard]] std::string getAppsFlyerUID() const;

    // Answers for the next sessions, in order.
    void scriptAnswers(std::vector<AttributionAnswer> answers);
    // The conversion data of an answer (none for Failure).
    [[nodiscard]] static std::optional<nlohmann::ordered_json> conversionData(AttributionAnswer answer);
    [[nodiscard]] static std::optional<AttributionAnswer> answerNamed(std::string_view name);

    [[nodiscard]] int startCount() const;
    [[nodiscard]] int sessionCount() const;

    void resetForTesting();

private:
    AttributionSdk() = default;
    [[nodiscard]] AttributionAnswer nextAnswer();

    mutable std::mutex mutex_;
    std::string devKey_;
    std::string appId_;
    std::weak_ptr<AttributionSdkDelegate> delegate_;
    double minTimeBetweenSessions_ = 0;
    std::optional<double> attWait_;
    std::optional<double> lastSession_;
    std::deque<AttributionAnswer> script_;
    int starts_ = 0;
    int sessions_ = 0;
    // Answers on their way, guarded by mutex_.
    foundation::TaskScope answers_;
};

}  // namespace sdk
