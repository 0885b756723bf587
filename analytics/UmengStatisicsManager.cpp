/*
 * Forwards analytics events to the Umeng client and converts a failed protocol-45 batch into
 * events of the same kind. setupUmeng starts the client and then registers this object as the
 * statistics library's delegate, which is the path by which failures reach upload45Models. That
 * method moves itself to the main thread, works out one description and one type for the batch,
 * and sends through the JSON overload of eventWithEventId.
 */
#include "analytics/UmengStatisicsManager.h"

#include "analytics/AnalyticsSettings.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/UmengSdk.h"
#include "statistics/ATModelProtocol.h"

std::shared_ptr<UmengStatisicsManager> UmengStatisicsManager::sharedInstance() {
    // The constructor is private, so the factory uses new rather than make_shared. Ownership by a
    // shared_ptr is what makes weak_from_this and shared_from_this usable.
    return foundation::Environment::current().sharedPointer<UmengStatisicsManager>(
        +[] { return std::shared_ptr<UmengStatisicsManager>(new UmengStatisicsManager()); });
}

void UmengStatisicsManager::setupUmeng() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& umeng = sdk::UmengSdk::shared();
    umeng.setLogEnabled(isShowLog());
    umeng.initWithAppkey(AnalyticsSettings::fromMainBundle().umengAppKey, kChannel);
    umeng.setScenarioType(0);
    ATStatisticSdk::sharedInstance().setDelegate(weak_from_this());
}

void UmengStatisicsManager::eventWithEventId(std::string_view eventId, std::string_view label) {
    sdk::UmengSdk::shared().event(eventId, label);
}

void UmengStatisicsManager::eventWithEventId(std::string_view eventId, const nlohmann::json& attributes) {
    sdk::UmengSdk::shared().event(eventId, attributes);
}

void UmengStatisicsManager::beginEventWithEventId(std::string_view eventId, std::string_view label) {
    sdk::UmengSdk::shared().beginEvent(eventId, label);
}

void UmengStatisicsManager::endEventWithEventId(std::string_view eventId, std::string_view label) {
    sdk::UmengSdk::shared().endEvent(eventId, label);
}

std::int64_t UmengStatisicsManager::p45Type() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::int64_t channelUserType = StatisticsManager::channelUserType();
    // A known channel type wins over the white list: 3 is returned as 3 even for a listed user,
    // while -1 becomes 8 for that user.
    if (channelUserType != -1) {
        return channelUserType;
    }
    return LarkspurDataHelper::shared().userType() == LarkspurUserType::WhiteList ? 8 : -1;
}

std::string UmengStatisicsManager::localizedDescription(const ATError& error) {
    if (error.userInfo.is_object()) {
        const auto it = error.userInfo.find(ATError::kLocalizedDescriptionKey);
        // The string check keeps get from throwing on a value of another JSON type; such an error
        // gets the generic sentence, for example "(net error 7.)" for domain "net" and code 7.
        if (it != error.userInfo.end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    return "The operation couldn’t be completed. (" + error.domain + " error " + std::to_string(error.code) +
           ".)";
}

void UmengStatisicsManager::upload45Models(const ATModelList& models, const ATError& error) {
    if (models.empty()) {
        return;
    }
    // The failure comes on the transport's thread; the acquisition type and the classification it
    // reports are main-thread state, so the events are made there.
    if (!foundation::RunLoop::isMainThread()) {
        std::weak_ptr<UmengStatisicsManager> weak = weak_from_this();
        // The list and the error are captured by value because the references may end with the
        // delegate call. If the instance is gone when the block runs, nothing is sent.
        foundation::dispatchToMain([weak, models, error] {
            if (auto self = weak.lock()) {
                self->upload45Models(models, error);
            }
        });
        return;
    }
    const std::string description = localizedDescription(error);
    const std::int64_t type = p45Type();
    for (const auto& model : models) {
        if (!model) {
            continue;
        }
        eventWithEventId(
            kP45EventId,
            nlohmann::json{{"info", model->getJsonString()}, {"error", description}, {"type", type}});
    }
}
