/*
 * Creates the configuration groups, registers them with the start-up queue and passes a reply on
 * to them. Two groups evaluate their own values; the others are generic requests whose rules here
 * only say whether to ask, and whose evaluation is plugged in by their owners. An owner therefore
 * has to call setApply before applyConfigs runs, or its group ignores that reply.
 */
#include "analytics/ConfigHolder.h"

#include <memory>

#include "analytics/ConfigRequestHelper.h"
#include "analytics/StatisticsManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

bool stored(const char* key) {
    return foundation::UserDefaults::standard().boolForKey(key);
}

}  // namespace

ConfigHolder& ConfigHolder::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<ConfigHolder>(
        +[] { return std::unique_ptr<ConfigHolder>(new ConfigHolder()); });
}

// The rules are lambdas that read the store each time configKey runs, so a success flag stored
// later in the session takes effect without rebuilding the holder. Owners can replace them through
// setStillNeeded.
ConfigHolder::ConfigHolder()
    : firstStartHelper(std::make_shared<ConfigFirstStartHelper>()),
      adHepler(
          std::make_shared<ConfigGroupRequest>("ads_configure",
                                               [] { return !stored("USE_DEFAULT_AD_REQUESTION_SUCCESS2"); })),
      rewardHelper(std::make_shared<ConfigGroupRequest>("ads_unlock", [] { return true; })),
      adsLoyalHelper(std::make_shared<ConfigGroupRequest>("loyal_adsconfig", [] { return true; })),
      helpCenterHelper(std::make_shared<ConfigHelpCenterHelper>()),
      palmResultContentHelper(std::make_shared<ConfigGroupRequest>(
          "hand_result",
          [] { return !stored("ud_sb_palm_result_content_request_success"); })),
      gradeConfigHelper(std::make_shared<ConfigGroupRequest>("buy_rate", [] {
          // The user type is read at each ask, so the answer can change once it becomes known; for
          // type 0 the stored flag is not consulted.
          return StatisticsManager::userType() != 0 && !stored("ud_grade_config_request");
      })) {}

void ConfigHolder::registerRequests(const std::shared_ptr<ConfigRequestHelper>& queue) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Kept as a weak pointer, so the holder does not keep the queue alive.
    helper = queue;
    queue->addRequest(firstStartHelper);
    queue->addRequest(adHepler);
    queue->addRequest(rewardHelper);
    queue->addRequest(adsLoyalHelper);
    queue->addRequest(helpCenterHelper);
}

void ConfigHolder::registerAppDelegateRequests(const std::shared_ptr<ConfigRequestHelper>& queue) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    queue->addRequest(palmResultContentHelper);
    queue->addRequest(gradeConfigHelper);
}

// The order here differs from the registration order, and palmResultContentHelper is not among the
// groups called. An empty reply is passed on too; the two switch groups then store their current
// values.
void ConfigHolder::applyConfigs(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    firstStartHelper->applyConfig(reply);
    helpCenterHelper->applyConfig(reply);
    adHepler->applyConfig(reply);
    adsLoyalHelper->applyConfig(reply);
    rewardHelper->applyConfig(reply);
    gradeConfigHelper->applyConfig(reply);
}
