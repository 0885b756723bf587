/*
 * Uploads a batch of records and decides from the reply whether the service took it. The records
 * are turned into one JSON body up front, and the completion handler then logs, judges the reply,
 * announces a failure and finally tells the caller. A failure travels two ways at once: as JSON
 * inside the notification, and as the live records through a thread-local pointer that observers
 * reach during delivery.
 */
#include "statistics/ATNetworkTool.h"

#include "platform/foundation/Environment.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATJSONWriter.h"
#include "statistics/ATLog.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATNetInterface.h"
#include "statistics/ATStringUtil.h"
#include "statistics/ATTimeUtil.h"

namespace {

// The failure being delivered on this thread. Delivery is synchronous, so the pointer is valid
// exactly while observers run.
thread_local const ATUploadFailure* tDelivering = nullptr;

// A missing setting still fills its place, so the URL keeps its segment count and redactedUrl
// finds the key where it expects it.
std::string settingText(const std::optional<std::string>& value) {
    return value.value_or("(null)");
}

std::string replyText(const std::optional<Bytes>& data) {
    if (!data) {
        return "(null)";
    }
    return std::string(data->begin(), data->end());
}

void announceFailure(ATUploadFailure failure, const nlohmann::ordered_json& body) {
    nlohmann::json models = nlohmann::json::array();
    for (const auto& dict : body) {
        // Through the library's own writer, as the body went out: it replaces ill-formed UTF-8 in an
        // event's texts, where the JSON library's own writer would throw on this thread.
        const auto text = ATJSONWriter::write(dict);
        auto parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // A record that cannot be written or parsed leaves a null in its place, so "models" stays
        // in step with the batch, index by index.
        models.push_back(parsed.is_discarded() ? nlohmann::json() : std::move(parsed));
    }
    nlohmann::json userInfo{{"models", std::move(models)}, {"error", failure.error.toJson()}};
    // An observer may cause another failure to be announced on this thread; putting the outer
    // pointer back lets the remaining observers of the first one still find their own records.
    const ATUploadFailure* outer = tDelivering;
    tDelivering = &failure;
    // Posted with no sender, as observers expect; the records travel beside it on this thread.
    foundation::NotificationCenter::defaultCenter().post(kUploadFailedNotificationKey, nullptr,
                                                         std::move(userInfo));
    tDelivering = outer;
}

}  // namespace

const ATUploadFailure* ATUploadFailure::fromNotification(const foundation::Notification& notification) {
    // The name is checked too, since an observer may post some other notification while a failure
    // is being delivered. The result points into the announcing call's frame, so copy what is
    // needed later.
    if (notification.name != kUploadFailedNotificationKey || !tDelivering) {
        return nullptr;
    }
    return tDelivering;
}

ATNetworkTool& ATNetworkTool::shareTool() {
    return foundation::Environment::current().shared<ATNetworkTool>(
        +[] { return std::unique_ptr<ATNetworkTool>(new ATNetworkTool()); });
}

std::string ATNetworkTool::statisticUrl() const {
    const auto& settings = ATBasicDataModel::sharedManager();
    return settingText(settings.url) + "/" + settingText(settings.productNum) + "/" +
           settingText(settings.productPublicKey) + "/" + ATTimeUtil::getNowTimeTimestamp();
}

std::string ATNetworkTool::redactedUrl(std::string_view url) {
    // The key is the second segment from the end: ".../<product>/<key>/<seconds>".
    const auto last = url.rfind('/');
    // A slash at position 0 has nothing before it, and last - 1 would wrap round to a search of
    // the whole text.
    if (last == std::string_view::npos || last == 0) {
        return std::string(url);
    }
    const auto keyStart = url.rfind('/', last - 1);
    if (keyStart == std::string_view::npos) {
        return std::string(url);
    }
    return std::string(url.substr(0, keyStart + 1)) + std::string(kRedactedSegment) +
           std::string(url.substr(last));
}

nlohmann::ordered_json ATNetworkTool::modelToDictWithArray(const ATModelList& models) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& model : models) {
        array.push_back(model->getJson());
    }
    return array;
}

ATNetworkTool::UploadReply ATNetworkTool::judgeReply(const std::optional<Bytes>& data) {
    UploadReply judged;
    if (!data) {
        return judged;
    }
    auto parsed = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (parsed.is_discarded()) {
        return judged;
    }
    if (parsed.is_object()) {
        const auto sc = parsed.find("sc");
        // The type test must come before get, which throws on a value that is not a string; {"sc":
        // 0} is therefore simply not accepted.
        judged.accepted = sc != parsed.end() && sc->is_string() && sc->get<std::string>() == "SUCCESS";
    }
    judged.reply = std::move(parsed);
    return judged;
}

void ATNetworkTool::postWithArray(const ATModelList& models, Completion complete) {
    if (models.empty()) {
        return;
    }
    const std::string url = statisticUrl();
    // Built once and shared with the handler: getJson reads time-dependent keys, so building it
    // again would log and announce something other than what was sent. The handler's copies share
    // it too.
    auto body = std::make_shared<nlohmann::ordered_json>(modelToDictWithArray(models));
    const ATNetInterface::Headers headers{{"content-Type", "application/json"}};
    ATNetInterface::postWithUrl(
        url, *body, headers, kMaxRetryCount,
        [models, url, body, complete = std::move(complete)](std::optional<Bytes> data,
                                                            std::optional<ATError> error) {
            if (ATLog::isEnabled()) {
                // front() is valid because an empty batch returned before sending.
                ATLog::log("请求类型：type = " + models.front()->getType());
                ATLog::log("请求url：urlStr = " + redactedUrl(url));
                ATLog::log("请求参数：bodyStr = " +
                           ATStringUtil::objectTOjsonString(*body).value_or("(null)"));
                ATLog::log("请求结果：data = " + replyText(data));
            }
            bool accepted = false;
            if (!error) {
                const UploadReply reply = judgeReply(data);
                accepted = reply.accepted;
                if (!accepted) {
                    // A refused delivery has no transport error, so one is made here from the
                    // service's reply, or from null when the reply was not JSON.
                    error = ATError::library(101, reply.reply.value_or(nlohmann::json()));
                }
            }
            if (!accepted) {
                // Comes before the completion, so observers have run by the time the caller learns
                // the result.
                announceFailure(
                    ATUploadFailure{models, error.value_or(ATError::library(101, {{"msg", "unknow"}}))},
                    *body);
            }
            if (complete) {
                complete(accepted);
            }
        });
}
