#include "tests/statistics/StatisticsTestSupport.h"

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATEventRequestController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATLog.h"
#include "statistics/ATUploadStatusManager.h"

namespace stattest {

void StatisticsTest::SetUp() {
    writeSettings(std::string(R"({"statistics": {"uploadKey": ")") + kUploadKey + R"("}})");
    writeInfo(R"({"CFBundleIdentifier": "com.zentrova.app", "CFBundleExecutable": "Zentrova",
                  "CFBundleVersion": "100", "CFBundleShortVersionString": "1.0.0"})");
    foundation::DeviceInfo::current().setFacts(pinnedFacts());
    ASSERT_TRUE(foundation::Keychain::shared().set(
        ATDeviceInfo::kKeychainService, ATDeviceInfo::kKeychainAccount, std::string_view(kDeviceId)));
    auto& settings = ATBasicDataModel::sharedManager();
    settings.appleId = kAppleId;
    settings.channelId = kChannelId;
}

void StatisticsTest::writeSettings(const std::string& settingsJson) {
    const auto bundle = home.path() / "bundle";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle / "Settings.json") << settingsJson;
    foundation::Bundle::resetMainForTesting(bundle);
}

void StatisticsTest::simulateRestart() {
    const bool capturing = ATBasicDataModel::sharedManager().isLogEnable;
    testsupport::TestEnvironment::active()->restart();
    StatisticsTest::SetUp();
    if (capturing) {
        captureLog();
    }
}

std::vector<std::string> StatisticsTest::logSnapshot() const {
    std::lock_guard lock(logMutex);
    return logLines;
}

std::size_t StatisticsTest::countLog(const std::string& fragment) const {
    std::lock_guard lock(logMutex);
    std::size_t n = 0;
    for (const auto& line : logLines) {
        n += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

bool waitFor(const std::function<bool()>& predicate, double seconds) {
    return foundation::RunLoop::main().runUntil(predicate, seconds);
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
    ATLog::setSinkForTesting([this](const std::string& line) {
        std::lock_guard lock(logMutex);
        logLines.push_back(line);
    });
}

void StatisticsServiceTest::SetUp() {
    StatisticsTest::SetUp();
    useServer();
}

void StatisticsServiceTest::TearDown() {
    server.releaseStalled();
    (void)waitFor([] { return idle(); }, 10.0);
    builder_.reset();
}

void StatisticsServiceTest::useServer() {
    auto& settings = ATBasicDataModel::sharedManager();
    settings.url = server.baseURL();
    settings.productNum = server.options().productNum;
    settings.productPublicKey = server.options().productKey;
    builder_ = std::make_shared<ATUserActionCreator>(ATEventRequestController::controllerFactory());
}

void StatisticsServiceTest::restart() {
    builder_.reset();
    simulateRestart();
    useServer();
}

void StatisticsServiceTest::event104(const std::string& op) {
    builder().clearData();
    builder().operateCode(op).object("home").upload104();
}

void StatisticsServiceTest::event105(const std::string& advPosition) {
    builder().advPosition(advPosition).subAdvPosition("9").acString("1").upload105();
}

std::vector<std::string> opsOf(const nlohmann::json& records) {
    std::vector<std::string> ops;
    for (const auto& record : records) {
        ops.push_back(record.contains("op") ? record.value("op", "") : record.value("ap", ""));
    }
    return ops;
}

std::vector<std::string> StatisticsServiceTest::acceptedOps() const {
    return opsOf(nlohmann::json(server.acceptedRecords()));
}

std::vector<std::vector<std::string>> StatisticsServiceTest::batchOps() const {
    std::vector<std::vector<std::string>> ops;
    for (const auto& batch : server.batches()) {
        ops.push_back(opsOf(batch.records));
    }
    return ops;
}

std::size_t StatisticsServiceTest::storedCount(std::string_view type) {
    return ATFMDBTool::shareManager().selectType(type).size();
}

bool StatisticsServiceTest::idle() {
    auto& status = ATUploadStatusManager::sharedManager();
    return !status.is104Uploading && !status.is105Uploading;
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
