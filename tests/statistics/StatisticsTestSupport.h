#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "statistics/ATBaseRequestController.h"
#include "statistics/ATModelProtocol.h"
#include "statistics/ATUserActionCreator.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/statistics/StatisticsServer.h"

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
    // Replaces the bundle's settings file (SetUp writes one holding the statistics upload key).
    void writeSettings(const std::string& settingsJson);
    // What a new process would find: every shared manager reset, the same home folder (so the store
    // file, the user defaults and the keychain persist), the fixture's device and settings again.
    void simulateRestart();
    static foundation::DeviceFacts pinnedFacts();

    // Every log line written while the library's log switch is on. Lines may come from other
    // threads: read them through countLog() or logSnapshot() while the library is still working.
    void captureLog();
    std::vector<std::string> logLines;
    mutable std::mutex logMutex;
    [[nodiscard]] std::vector<std::string> logSnapshot() const;
    // Lines containing `fragment`.
    [[nodiscard]] std::size_t countLog(const std::string& fragment) const;
};

// The upload key of the test bundle's settings, the same as the app's.
inline constexpr const char* kUploadKey = "HQ4DN7RW";

// Runs the main loop until `predicate` holds; a test that would hang fails instead.
[[nodiscard]] bool waitFor(const std::function<bool()>& predicate, double seconds = 15.0);

// StatisticsTest with a local statistics service that the library's settings point at (base URL,
// product number and product key). Events are built on a builder of the real upload controllers.
// TearDown lets held requests go and waits for the uploads in flight, so no answer reaches the next
// test.
class StatisticsServiceTest : public StatisticsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the settings at the server.
    void useServer();
    // simulateRestart(), the server settings again and a new builder.
    void restart();
    // The builder of the real controllers, made in SetUp and after each restart().
    ATUserActionCreator& builder() { return *builder_; }
    // One protocol-104 event with that operation code.
    void event104(const std::string& op);
    void event105(const std::string& advPosition);

    // The "op" of every record the service accepted, in arrival order.
    [[nodiscard]] std::vector<std::string> acceptedOps() const;
    // The "op" of the records of each batch, in arrival order.
    [[nodiscard]] std::vector<std::vector<std::string>> batchOps() const;
    // Rows of that type in the store now.
    [[nodiscard]] static std::size_t storedCount(std::string_view type);
    // Whether the 104 and 105 uploads are idle.
    [[nodiscard]] static bool idle();

    testsupport::StatisticsServer server;

private:
    std::shared_ptr<ATUserActionCreator> builder_;
};

// The "op" of each record of a decoded batch (or "ap" for ad records).
[[nodiscard]] std::vector<std::string> opsOf(const nlohmann::json& records);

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
