#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NotificationCenter.h"
#include "statistics/ATError.h"
#include "statistics/Forward.h"

using ATModelList = std::vector<std::shared_ptr<ATModelProtocol>>;

// Posted after every batch the statistics service did not accept, before the sender's completion
// runs, on the transport's completion thread.
inline constexpr std::string_view kUploadFailedNotificationKey = "kUploadFailedNotificationKey";

// What a failed upload announces. The notification's user information holds "models" (each
// record's dictionary as sent) and "error" (ATError::toJson); the records themselves, which JSON
// cannot carry, are reached with fromNotification() while the notification is being delivered.
struct ATUploadFailure {
    ATModelList models;
    ATError error;

    // The failure a kUploadFailedNotificationKey notification carries, for observers running inside
    // its delivery on the posting thread; none for any other notification or outside the delivery.
    [[nodiscard]] static const ATUploadFailure* fromNotification(
        const foundation::Notification& notification);
};

// Sends a batch of statistics records to the statistics service and says whether it accepted them.
//
// The request: POST to statisticUrl() = settings url + "/" + productNum + "/" + productPublicKey +
// "/" + the current whole seconds since 1970, header "content-Type: application/json", the body the
// JSON array of each record's getJson at this moment, enciphered by ATNetInterface and retried three
// times after transport errors. Accepted means: no transport error and a reply that is a JSON object
// whose "sc" is "SUCCESS"; anything else fails the batch and posts kUploadFailedNotificationKey.
//
// The log (while isLogEnable is on) shows the request's URL with the product key segment masked:
// the key is a setting and never reaches a log.
//
// One instance per process, no state; callable from any thread. Completions run on the URL session's
// delegate queue.
class ATNetworkTool {
public:
    static constexpr int kMaxRetryCount = 3;
    static constexpr std::string_view kRedactedSegment = "********";

    using Completion = std::function<void(bool accepted)>;

    // How the service answered a batch that was delivered: `reply` is the body as JSON (none when
    // it is not JSON), `accepted` whether it is an object whose "sc" is the text "SUCCESS".
    struct UploadReply {
        bool accepted = false;
        std::optional<nlohmann::json> reply;
    };

    static ATNetworkTool& shareTool();

    // An empty list sends nothing and never calls the completion.
    void postWithArray(const ATModelList& models, Completion complete);

    [[nodiscard]] std::string statisticUrl() const;
    // statisticUrl() as the log shows it, the product key masked.
    [[nodiscard]] static std::string redactedUrl(std::string_view url);
    [[nodiscard]] static nlohmann::ordered_json modelToDictWithArray(const ATModelList& models);
    // Reads the body of a reply that came without a transport error.
    [[nodiscard]] static UploadReply judgeReply(const std::optional<Bytes>& data);

private:
    ATNetworkTool() = default;
};
