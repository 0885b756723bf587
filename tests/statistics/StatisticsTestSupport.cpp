#include "tests/statistics/StatisticsTestSupport.h"

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATLog.h"

namespace stattest {

void StatisticsTest::SetUp() {
    writeInfo(R"({"CFBundleIdentifier": "com.zentrova.app", "CFBundleExecutable": "Zentrova",
                  "CFBundleVersion": "100", "CFBundleShortVersionString": "1.0.0"})");
    foundation::DeviceInfo::current().setFacts(pinnedFacts());
    ASSERT_TRUE(foundation::Keychain::shared().set(
        ATDeviceInfo::kKeychainService, ATDeviceInfo::kKeychainAccount, std::string_view(kDeviceId)));
    auto& settings = ATBasicDataModel::sharedManager();
    settings.appleId = kAppleId;
    settings.channelId = kChannelId;
}

void StatisticsTest::writeInfo(const std::string& infoJson) {
    const auto bundle = home.path() / "bundle";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle / "Info.json") << infoJson;
    foundation::Bundle::resetMainForTesting(bundle);
}

foundation::DeviceFacts StatisticsTest::pinnedFacts() {
    foundation::DeviceFacts facts;
    facts.preferredLanguages = {"en-US"};
    facts.regionCode = "US";
    facts.currencyCode = "USD";
    facts.timeZoneName = "UTC";
    facts.timeZoneOffsetSeconds = 0;
    facts.screenScale = 3;
    facts.machineIdentifier = "iPhone11,6";
    facts.model = "iPhone";
    facts.systemName = "iOS";
    facts.systemVersion = "17.0";
    facts.trackingAuthorizationStatus = foundation::TrackingAuthorizationStatus::Authorized;
    facts.advertisingIdentifier = kAdvertisingId;
    facts.identifierForVendor = "11111111-2222-4333-8444-555555555555";
    return facts;
}

void StatisticsTest::captureLog() {
    ATBasicDataModel::sharedManager().isLogEnable = true;
    ATLog::setSinkForTesting([this](const std::string& line) { logLines.push_back(line); });
}

void RecordingController::initDatas(ATUserActionCreator& creator) {
    ++initCount;
    switch (protocol) {
        case ATUserActionCreator::EventProtocol::P101:
            model = AT101Model::createModel(creator);
            break;
        case ATUserActionCreator::EventProtocol::P104:
            model = AT104Model::createModel(creator);
            break;
        case ATUserActionCreator::EventProtocol::P105:
            model = AT105Model::createModel(creator);
            break;
    }
}

RecordingBuilder::RecordingBuilder() {
    creator = std::make_shared<ATUserActionCreator>(
        [this](ATUserActionCreator::EventProtocol protocol, ATUserActionCreator& owner) {
            auto made = std::make_shared<RecordingController>(protocol, owner);
            controllers.push_back(made.get());
            return made;
        });
}

RecordingController* RecordingBuilder::controller(ATUserActionCreator::EventProtocol protocol) {
    for (auto* c : controllers) {
        if (c->protocol == protocol) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace stattest
