#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TestEnvironment.h"
#include "tools/services/StandIn.h"

namespace testsupport {

// The services section of the signed-request tests: keys and hosts of their own, so the expected
// texts do not change when the app's settings do.
[[nodiscard]] nlohmann::json testServicesSection();
// Every host of a services section made `baseURL` (the statistics endpoint keeps its "/e").
void pointHostsAt(nlohmann::json& services, const std::string& baseURL);

// A copy of the app's information and settings files, changed for one test and made the main
// bundle while the object lives. Device facts and kept hosts are forgotten on both ends, so they are
// read from this bundle.
class TestBundle {
public:
    using Change = std::function<void(nlohmann::json& info, nlohmann::json& settings)>;

    explicit TestBundle(const Change& change);
    ~TestBundle();
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The fixed inputs of the expected texts.
inline constexpr double kPinnedNow = 1767225600.5;  // 2026-01-01 00:00:00.5 UTC
inline constexpr const char* kPinnedUUID = "5D41402A-BC4B-4A76-B971-9D911017C592";
inline constexpr const char* kPinnedIDFA = "00000000-0000-0000-0000-000000000000";
inline constexpr const char* kPinnedModel = "iPhone 11 Pro";

// Pins the device for one test: an American English locale, the identity above, a Wi-Fi link.
class PinnedDevice {
public:
    PinnedDevice();
    ~PinnedDevice();
    PinnedDevice(const PinnedDevice&) = delete;
    PinnedDevice& operator=(const PinnedDevice&) = delete;

    void setCountryCode(std::string code);

private:
    std::shared_ptr<std::string> countryCode_;
};

// The fixture of the signed-request tests: a fresh home, the manual clock at kPinnedNow, the test
// bundle (hosts and keys of testServicesSection()) and the pinned device. startStandIn() starts the
// stand-in services on a free port with the same keys and the checked-in fixtures, and points every
// host at it.
class SignedServicesTest : public ::testing::Test {
protected:
    SignedServicesTest();
    ~SignedServicesTest() override;

    void startStandIn(const TestBundle::Change& change = {});
    // Replaces the test bundle (keeping the stand-in's hosts when it runs).
    void useBundle(const TestBundle::Change& change);
    // Links these folders of the built bundle (ZENTROVA_RESOURCES: texts, artwork, animations) beside
    // the test bundle's settings and reads the main bundle again, for screens that draw; without that
    // variable the test bundle stays as it is.
    void useBuiltResources(std::initializer_list<const char*> parts = {"en.lproj", "images", "animations"});
    // Runs the main loop until the predicate holds; fails the test after 10 s of real time.
    void waitFor(const std::function<bool()>& predicate);

    TempHome home;
    ManualClockScope time{kPinnedNow};
    std::unique_ptr<TestBundle> bundle;
    PinnedDevice device;
    std::unique_ptr<services::StandIn> standIn;
};

}  // namespace testsupport
