#include "analytics/ConfigRequestHelper.h"

#include <algorithm>

#include "analytics/AppGlobals.h"
#include "analytics/ConfigHolder.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "core/NumberFormatting.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

namespace {

double nowMillis() {
    return foundation::nowSeconds() * 1000.0;
}

}  // namespace

std::shared_ptr<ConfigRequestHelper> ConfigRequestHelper::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return std::shared_ptr<ConfigRequestHelper>(new ConfigRequestHelper());
}

ConfigRequestHelper::ConfigRequestHelper() = default;

void ConfigRequestHelper::addRequest(std::shared_ptr<BaseConfigRequest> request) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (request) {
        requestArrays_.push_back(std::move(request));
    }
}

bool ConfigRequestHelper::isNetworkReachable() {
    if (!reachability_) {
        reachability_ = Reachability::reachabilityForInternetConnection();
    }
    return reachability_ && reachability_->currentReachabilityStatus() != NetworkStatus::NotReachable;
}

void ConfigRequestHelper::startRequests() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    networkPoll_.reset();
    if (isNetworkReachable()) {
        runRequests();
        return;
    }
    std::weak_ptr<ConfigRequestHelper> weak = weak_from_this();
    networkPoll_ = foundation::Timer::scheduled(kNetworkPollInterval, foundation::Repeats::No, [weak] {
        if (auto self = weak.lock()) {
            self->startRequests();
        }
    });
}

std::vector<std::string> ConfigRequestHelper::pendingNames() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::vector<std::string> names;
    for (const auto& request : requestArrays_) {
        if (auto name = request->configKey()) {
            names.push_back(std::move(*name));
        }
    }
    return names;
}

void ConfigRequestHelper::runRequests() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    retryTimer_.reset();
    if (passInFlight_) {
        return;
    }
    const auto names = pendingNames();
    if (names.empty()) {
        return;
    }
    passInFlight_ = true;
    requestHelper_.requestConfigs(names, weak_from_this(), nowMillis());
}

void ConfigRequestHelper::onConfigResponse(int status,
                                           std::optional<nlohmann::json> reply,
                                           double startMillis) {
    std::weak_ptr<ConfigRequestHelper> weak = weak_from_this();
    foundation::dispatchToMain([weak, status, reply = std::move(reply), startMillis] {
        if (auto self = weak.lock()) {
            self->handleResponse(status, reply, startMillis);
        }
    });
}

void ConfigRequestHelper::handleResponse(int status,
                                         std::optional<nlohmann::json> reply,
                                         double startMillis) {
    passInFlight_ = false;
    const double elapsed = nowMillis() - startMillis;
    if (status == 200) {
        tmpStatus_ = 200;
        tmpResult_ = std::move(reply);
        retryPause_ = kFirstRetryPause;
        reportResult("suc", elapsed);
        if (StatisticsManager::userType() != -1) {
            finishRequests();
            return;
        }
        std::weak_ptr<ConfigRequestHelper> weak = weak_from_this();
        userTypeChange_ = foundation::NotificationCenter::defaultCenter().addObserver(
            kATAFUserTypeChangeNotificationKey, [weak](const foundation::Notification&) {
                auto handOver = [weak] {
                    if (auto self = weak.lock(); self && self->isWaitingForUserType()) {
                        self->finishRequests();
                    }
                };
                if (foundation::RunLoop::isMainThread()) {
                    handOver();
                } else {
                    foundation::dispatchToMain(handOver);
                }
            });
        return;
    }

    // The service is down or unreachable: the next pass waits, longer after each failure, so a
    // device does not hammer it five requests at a time.
    std::weak_ptr<ConfigRequestHelper> weak = weak_from_this();
    retryTimer_ = foundation::Timer::scheduled(retryPause_, foundation::Repeats::No, [weak] {
        if (auto self = weak.lock()) {
            self->runRequests();
        }
    });
    retryPause_ = std::min(retryPause_ * 2, kLongestRetryPause);
    if (!hadFailUpload_) {
        hadFailUpload_ = true;
        reportResult("fail", elapsed);
    }
}

void ConfigRequestHelper::reportResult(std::string_view enter, double elapsedMillis) const {
    StatisticEditor editor;
    editor.userAction.operateCode("a000_ab_result")
        .object(isFirstLaunch() ? "first" : "notfirst")
        .enter(std::string(enter))
        .tab(doubleDescription(elapsedMillis))
        .upload104();
}

void ConfigRequestHelper::finishRequests() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    userTypeChange_.reset();
    foundation::NotificationCenter::defaultCenter().post(kNotificationJumpPage);
    if (isFirstLaunch()) {
        return;
    }
    ConfigHolder::shared().applyConfigs(tmpResult_);
}
