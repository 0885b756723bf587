#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/DataServiceRequest.h"
#include "core/NetWorkUtils.h"
#include "platform/foundation/NotificationCenter.h"

// The data service's classification of the user. Raw values count down; the statistics "tab" texts
// are "none", "white" and "ban".
enum class LarkspurUserType : int { unknow = 3, WhiteList = 2, BlackList = 1 };

// The case of raw value 1, 2 or 3; none for any other number (0 included).
[[nodiscard]] std::optional<LarkspurUserType> larkspurUserTypeFromRawValue(std::int64_t rawValue);
[[nodiscard]] std::string_view statisticsTab(LarkspurUserType type);

// Posted once per run, on the main queue, when the classification's result event goes out.
inline constexpr std::string_view kLarkspurUserTypeSuccessKey = "LarkspurUserTypeSuccessKey";

// Why a classification did not come: the service's own error (domain = its "message", code = its
// "errorCode"), the reply's parse error, or the transport's.
struct LarkspurError {
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
};

// Asks the data service once per install how this user is classified, keeps the answer for good,
// tells the statistics library's attribution whether the user is white-listed, and reports the
// outcome as one "a000_ip_result" usage event per run.
//
// Life of a request. requestUserType sends nothing once the install is classified (WhiteList or
// BlackList, stored under "LarkspurUserTypeKey") or while a request is in flight; otherwise it posts
// the enciphered device description to "/ISO1819001". Each reply, good or bad, sets
// "LarkspurRequestSuccessKey"; a successful one ("errorCode" 0) stores its "data" (1 BlackList,
// 2 WhiteList, anything else unknow, so the next start-up asks again). Nothing is retried here: the
// app asks again at start-up and when the network comes back.
//
// Result event. After the first reply of the run, and once the statistics library's channel user type
// is known (not -2; the next "kATAFUserTypeChangeNotificationKey" checks again), the event goes out
// once, with "LarkspurUserTypeSuccessKey" posted just before it.
//
// Threads. All state is kept on the main queue: requestUserType is called there, the URL session's
// completion hops there before it touches anything, and the attribution notification is handled
// there. userType() alone may be read from any thread (the statistics library's failure reports read
// it). One shared instance per environment, created on first use.
class LarkspurDataHelper : public std::enable_shared_from_this<LarkspurDataHelper> {
public:
    using Completion =
        std::function<void(std::optional<nlohmann::json> reply, std::optional<LarkspurError> error)>;

    static constexpr std::string_view userTypeKey = "LarkspurUserTypeKey";
    static constexpr std::string_view requestSuccessKey = "LarkspurRequestSuccessKey";

    static LarkspurDataHelper& shared();
    // Drops the shared instance; the next use makes a new one from the store.
    static void resetSharedForTesting();

    // Starts the classification request when it is still needed; the completion (if any) runs once,
    // on the main queue, for a request that went out.
    void requestUserType(Completion completion = {});
    // The attribution answer has arrived: notes it and runs the result-event check.
    void afTypeFetchSuccess();

    [[nodiscard]] LarkspurUserType userType() const { return userType_.load(); }
    [[nodiscard]] bool didRequestSuccess() const { return didRequestSuccess_; }
    [[nodiscard]] bool isRequesting() const { return isRequesting_; }
    [[nodiscard]] bool isupload() const { return isupload_; }
    [[nodiscard]] bool isRequest() const { return isRequest_; }
    [[nodiscard]] bool isafFetch() const { return isafFetch_; }
    [[nodiscard]] const std::string& enter() const { return enter_; }
    [[nodiscard]] std::int64_t requestTime() const { return requestTime_; }

    // The body of the classification request: the data service's device description, with the
    // locale's country code (the empty text when the locale has none).
    [[nodiscard]] static nlohmann::json requestBody();

private:
    LarkspurDataHelper();
    void handleReply(const net::HTTPURLResponse& response,
                     const std::optional<Bytes>& data,
                     const std::optional<RequestError>& error,
                     const Completion& completion);
    void fail(std::optional<LarkspurError> error, const Completion& completion);
    void checkUpload(std::string errorText);
    [[nodiscard]] std::int64_t millisecondsSinceStart() const;

    std::atomic<LarkspurUserType> userType_{LarkspurUserType::unknow};
    bool didRequestSuccess_ = false;
    bool isRequesting_ = false;
    bool isupload_ = false;
    double startDate_ = 0;
    std::int64_t requestTime_ = 0;
    bool isRequest_ = false;
    bool isafFetch_ = false;
    std::string enter_;
    foundation::ObserverToken userTypeChange_;
};
