#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WeakFactory.h"
#include "platform/net/URLRequest.h"
#include "statistics/ATError.h"
#include "statistics/Forward.h"

// The request to the maker's domestic attribution service ("ISO1818002"), for devices in mainland
// China: where did this install come from.
//
// The request: POST <chineseUrl>/ISO1818002?requesttime=<ms since 1970>, body {"phead": <device
// head>, "prodKey": <prodKey or "">} as compact JSON, DES-ECB (PKCS#7) under desKey in padded
// standard Base64; headers "content-Type: application/json" and "X-signature": HMAC-SHA256 under
// accesskey of "POST\n<path>\n<query>\n<plain body>", in Base64 made URL-safe ("+" to "-", "/" to
// "_", "=" and double quotes dropped). The reply: URL-safe Base64 of the DES-ECB enciphered JSON
// {"status": <0 refused>, "msg": ..., "userInfo": {...}}.
//
// Retries. A transport error is retried with the same request after a pause that starts at 1 second
// and doubles up to 5 minutes, at most `retryBudget()` times (the "statistics" setting
// "domesticRetryBudget", 10000 by default): resending at once would spin on a dead network. When
// the app goes to the background every waiting request stops and fails with "retry fail".
//
// Every failure (transport, refusal, a reply that does not decipher) posts
// "kGetBuyTypeFailedNotificationKey" with {"error": ...} and completes with the error. The keys
// never reach the log; the device head and the reply are logged only while isLogEnable is on.
//
// One instance (`share`). Requests may overlap; each keeps its own state. The waits run on the main
// run loop; completions come on the main queue.
class ATSelfBuyNetworkTool {
public:
    static constexpr std::string_view kPath = "ISO1818002";
    static constexpr double kTimeoutInterval = 30.0;
    static constexpr int kDefaultRetryBudget = 10000;
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kLongestRetryDelay = 300.0;

    // userInfo: the reply's "userInfo" (none when it has none); error: why it failed.
    using Completion =
        std::function<void(std::optional<ATDictionary> userInfo, std::optional<ATError> error)>;

    static ATSelfBuyNetworkTool& share();

    void requestBuyType(Completion complete);

    // The ready request for `path` with that body; none without a usable base URL or DES key.
    [[nodiscard]] static std::optional<net::URLRequest> buyTypeRequestWithPath(std::string_view path,
                                                                               const ATDictionary& body);
    [[nodiscard]] static std::string signatureWithRequest(const net::URLRequest& request,
                                                          std::string_view bodyString);
    // The deciphered reply object; none for empty bytes or a reply that does not decipher or parse.
    [[nodiscard]] static std::optional<ATDictionary> jsonWithData(const Bytes& data, std::string_view key);
    [[nodiscard]] static ATDictionary pheadDict();

    [[nodiscard]] static int retryBudget();
    // The pause before retry `attempt` (1 for the first retry).
    [[nodiscard]] static double retryDelay(int attempt);

    // Requests started and not finished, and those of them waiting to be sent again.
    [[nodiscard]] std::size_t activeCount() const { return active_.size(); }
    [[nodiscard]] std::size_t waitingCount() const;
    void resetForTesting();

private:
    struct Attempt;

    ATSelfBuyNetworkTool();
    void send(const std::shared_ptr<Attempt>& attempt);
    void answered(const std::shared_ptr<Attempt>& attempt,
                  std::optional<Bytes> data,
                  std::optional<ATError> error);
    void finish(const std::shared_ptr<Attempt>& attempt,
                std::optional<ATDictionary> userInfo,
                std::optional<ATError> error);
    void stopWaiting();

    std::list<std::shared_ptr<Attempt>> active_;
    foundation::ObserverToken background_;
    foundation::WeakFactory<ATSelfBuyNetworkTool> weakFactory_{this};
};
