#include "statistics/ATBasicDataModel.h"

#include "platform/foundation/Environment.h"

ATBasicDataModel& ATBasicDataModel::sharedManager() {
    return foundation::Environment::current().shared<ATBasicDataModel>(
        +[] { return std::unique_ptr<ATBasicDataModel>(new ATBasicDataModel()); });
}

std::optional<std::string> ATBasicDataModel::abtestId() const {
    std::lock_guard lock(abtestMutex_);
    return abtestId_;
}

void ATBasicDataModel::setAbtestId(std::optional<std::string> abtestId) {
    std::lock_guard lock(abtestMutex_);
    abtestId_ = std::move(abtestId);
}

void ATBasicDataModel::resetForTesting() {
    isLogEnable = false;
    isNeed19 = false;
    isZYOpen = false;
    channelId = 0;
    productNum.reset();
    productPublicKey.reset();
    appleId.reset();
    devKey.reset();
    url.reset();
    loopCount = 0;
    desKey.reset();
    chineseUrl.reset();
    prodKey.reset();
    accesskey.reset();
    chineseAppleId.reset();
    time = 0;
    setAbtestId(std::nullopt);
}
