#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "statistics/ATBaseRequestController.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATUserActionCreator.h"
#include "tests/support/TestEnvironment.h"

namespace stattest {

// The device every statistics test runs on unless it says otherwise.
inline constexpr const char* kDeviceId = "5A1C2B3D-4E5F-4071-8293-A4B5C6D7E8F9";
inline constexpr const char* kAdvertisingId = "0F1E2D3C-4B5A-4968-8776-655443322110";
inline constexpr const char* kAppleId = "1234567890";
inline constexpr int kChannelId = 7;

// A fresh home, the manual clock at 2026-01-01 00:00:00 UTC, a bundle of its own (build "100",
// short version "1.0.0"), a pinned device (iPhone11,6 in the US with tracking authorized and a
// fixed advertising id), the device id already in the keychain, and the library's settings holding
// the store app id and channel but no A/B test id.
class StatisticsTest : public testsupport::AppTest {
protected:
    void SetUp() override;

    // Replaces the bundle's information file.
    void writeInfo(const std::string& infoJson);
    static foundation::DeviceFacts pinnedFacts();

    // Every log line written while the library's log switch is on.
    void captureLog();
    std::vector<std::string> logLines;
};

// A stand-in upload controller: initDatas builds the protocol's record the way the real one does
// and upload keeps a copy of it, so a test reads exactly what would have been stored.
class RecordingController final : public ATBaseRequestController {
public:
    RecordingController(ATUserActionCreator::EventProtocol protocol, ATUserActionCreator& creator)
        : ATBaseRequestController(creator), protocol(protocol) {}

    void initDatas(ATUserActionCreator& creator) override;
    void upload() override { uploaded.push_back(model->mutableCopy()); }
    void check() override { ++checks; }

    ATUserActionCreator::EventProtocol protocol;
    std::shared_ptr<ATModelProtocol> model;
    std::vector<std::shared_ptr<ATModelProtocol>> uploaded;
    int initCount = 0;
    int checks = 0;
};

// A builder whose controllers are RecordingControllers, reachable through `controllers`.
struct RecordingBuilder {
    RecordingBuilder();
    // None until the builder has made that protocol's controller.
    RecordingController* controller(ATUserActionCreator::EventProtocol protocol);

    std::vector<RecordingController*> controllers;
    std::shared_ptr<ATUserActionCreator> creator;
};

}  // namespace stattest
