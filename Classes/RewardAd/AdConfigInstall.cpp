/*
 * Connects three ad settings owners to the request slots of the configuration holder, so that a
 * slot asks its owner whether a reply is still wanted and passes the reply on to it. A second
 * function hands one reply straight to the same owners.
 */
#include "Classes/RewardAd/AdConfigInstall.h"

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/ConfigAdsLoyalHelper.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "analytics/ConfigHolder.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

void installAdConfigRequests() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The closures capture nothing and look up the shared owner each time they run. A missing
    // configKey() means no request is needed.
    auto& holder = ConfigHolder::shared();
    // The slots keep their place in the queue; each now asks its owner and hands the reply to it.
    holder.adHepler->setStillNeeded([] { return ConfigAdHelper::shared().configKey().has_value(); });
    holder.adHepler->setApply([](const std::optional<nlohmann::json>& reply) {
        ConfigAdHelper::shared().handleConfigReply(reply);
    });
    holder.rewardHelper->setStillNeeded(
        [] { return ConfigRewardedAdHelper::shared().configKey().has_value(); });
    holder.rewardHelper->setApply([](const std::optional<nlohmann::json>& reply) {
        ConfigRewardedAdHelper::shared().handleConfigResponse(reply);
    });
    holder.adsLoyalHelper->setStillNeeded(
        [] { return ConfigAdsLoyalHelper::shared().configKey().has_value(); });
    holder.adsLoyalHelper->setApply([](const std::optional<nlohmann::json>& reply) {
        ConfigAdsLoyalHelper::shared().applyLoyalAdsConfig(reply);
    });
    ConfigAdsLoyalHelper::shared().applyDefaultAfterInstallHours();
}

void applyAdConfigReplies(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ConfigAdHelper::shared().handleConfigReply(reply);
    ConfigAdsLoyalHelper::shared().applyLoyalAdsConfig(reply);
    // Ignored once a rewarded reply has been applied, so a reply arriving both ways counts once.
    ConfigRewardedAdHelper::shared().handleConfigResponse(reply);
}
