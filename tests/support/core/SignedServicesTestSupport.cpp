#include "tests/support/core/SignedServicesTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "core/DeviceIdentity.h"
#include "core/ServiceHosts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkMonitor.h"

namespace testsupport {

namespace {

std::filesystem::path resourcesFolder() {
    const char* root = std::getenv("ZENTROVA_RESOURCES");
    // The fallback is relative, so it depends on the working directory of the test run.
    return root ? std::filesystem::path(root) : std::filesystem::path("resources");
}

nlohmann::json readJSON(const std::filesystem::path& path) {
    const auto text = foundation::FileManager::readTextFile(path);
    if (!text) {
        return nlohmann::json::object();
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object. Missing,
    // malformed and non-object files thus all become an empty object that callers can index by
    // key.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

void pinDeviceFacts() {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.preferredLanguages = {"en-US"};
        facts.regionCode = "US";
        facts.currencyCode = "USD";
        facts.systemVersion = "17.0";
        facts.machineIdentifier = "iPhone12,3";
    });
}

void forgetReadSettings() {
    // This also discards pinned facts, so pinDeviceFacts must run after a TestBundle is made, not
    // before.
    foundation::DeviceInfo::resetForTesting();
    ServiceHosts::resetForTesting();
}

}  // namespace

nlohmann::json testServicesSection() {
    // The suffix goes before ".test": domestic names end in ".cn.test" and overseas ones in
    // ".test", so a test can tell which set was used.
    auto hosts = [](const std::string& suffix) {
        return nlohmann::json{
            {"storeModule", "https://store" + suffix + ".test"},
            {"configuration", "https://config" + suffix + ".test"},
            {"statistics", "https://stats" + suffix + ".test/e"},
            {"quiz", "https://quiz" + suffix + ".test"},
            {"faceService", "https://face" + suffix + ".test"},
            {"dataService", "https://data" + suffix + ".test"},
        };
    };
    // The JSON library reads a brace list as an object when every element is a pair that starts
    // with a string; one entry of another shape would turn its whole level into an array.
    return {
        {"storeIdentifier", "1234567890"},
        {"hosts", {{"domestic", hosts(".cn")}, {"overseas", hosts("")}, {"palm", "https://palm.test"}}},
        {"keys",
         {
             {"quiz", {{"signingKey", "0123456789ABCDEF"}, {"bodyKey", "QUIZKEY1"}}},
             {"palm", {{"signingKey", "FEDCBA9876543210"}, {"bodyKey", "PALMKEYS"}}},
             {"faceService",
              {{"apiKey", "AbCdEfGhIjKlMnOpQrSt"},
               {"apiSecret", "SecretSecretSecret123456"},
               {"secretKey", "RmNtILFcs0qwFLAoQMR5Qre1"}}},
             {"dataService", {{"bodyKey", "DATAKEY1"}, {"signingKey", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}}},
             {"configuration",
              {{"appKey", "abcdefghijklmnopqrstuvwxy"},
               {"signingKey", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"},
               {"replyKey", "ReplyKey1234567890abcd"}}},
         }},
    };
}

void pointHostsAt(nlohmann::json& services, const std::string& baseURL) {
    for (const char* set : {"domestic", "overseas"}) {
        // Only roles already in the set are rewritten, in place; a role missing from the settings
        // is not added.
        for (auto& [role, value] : services["hosts"][set].items()) {
            // The statistics role keeps the "/e" path it has in testServicesSection; the others
            // get the bare base URL.
            value = role == "statistics" ? baseURL + "/e" : baseURL;
        }
    }
    // These two sit beside the host sets, not in them, so the loop does not reach them. The second
    // is added here, as testServicesSection has no such entry.
    services["hosts"]["palm"] = baseURL;
    services["hosts"]["publicIP"] = baseURL + "/ip";
}

TestBundle::TestBundle(const Change& change) {
    // mkdtemp replaces the six X characters in this buffer, so afterwards `pattern` holds the real
    // folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bundle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary bundle folder";
    }
    path_ = pattern;
    nlohmann::json info = readJSON(resourcesFolder() / "Info.json");
    nlohmann::json settings = readJSON(resourcesFolder() / "Settings.json");
    // The whole section is replaced, so hosts and keys from the resource file do not mix with the
    // test ones.
    settings["services"] = testServicesSection();
    // The link-name lookup needs a host name to ask about; any will do, the link is pinned.
    if (!settings["network"].is_object() || !settings["network"].contains("netTypeHostName")) {
        settings["network"]["netTypeHostName"] = "www.example.test";
    }
    // Runs after the defaults and before the files are written, so a test can override anything
    // set above.
    if (change) {
        change(info, settings);
    }
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the bundle is reset to this folder.
    std::ofstream(path_ / "Info.json") << info.dump(4);
    std::ofstream(path_ / "Settings.json") << settings.dump(4);
    foundation::Bundle::resetMainForTesting(path_);
    forgetReadSettings();
}

TestBundle::~TestBundle() {
    // The main bundle is switched away before its folder is deleted. The error_code form of
    // remove_all reports a failed deletion without throwing from the destructor.
    foundation::Bundle::resetMainForTesting();
    forgetReadSettings();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

PinnedDevice::PinnedDevice() : countryCode_(std::make_shared<std::string>("US")) {
    pinDeviceFacts();
    DeviceIdentity::Provider provider;
    // The closure shares the string with setCountryCode, so a new code takes effect at the next
    // call without installing the provider again.
    provider.countryCode = [code = countryCode_] { return *code; };
    provider.UUIDStr = [] { return std::string(kPinnedUUID); };
    provider.IDFAStr = [] { return std::string(kPinnedIDFA); };
    provider.deviceTypeStr = [] { return std::string(kPinnedModel); };
    DeviceIdentity::setProvider(std::move(provider));
    net::LinkState wifi;
    wifi.reachable = true;
    wifi.interfaceName = "wlan0";
    // The override makes the link Wi-Fi whatever the machine has; the destructor's nullopt lifts
    // it.
    net::LinkMonitor::shared().setOverrideForTesting(wifi);
}

PinnedDevice::~PinnedDevice() {
    DeviceIdentity::resetProvider();
    net::LinkMonitor::shared().setOverrideForTesting(std::nullopt);
}

void PinnedDevice::setCountryCode(std::string code) {
    *countryCode_ = std::move(code);
}

SignedServicesTest::SignedServicesTest() : bundle(std::make_unique<TestBundle>(TestBundle::Change{})) {}

SignedServicesTest::~SignedServicesTest() {
    // The stand-in goes first: a reply still on its way must not outlive the bundle it was built for.
    standIn.reset();
}

void SignedServicesTest::useBundle(const TestBundle::Change& change) {
    const std::string baseURL = standIn ? standIn->baseURL() : std::string();
    // The old bundle must go before the new one is built. Assigning over it would run its
    // destructor last, and that resets the main bundle and would undo the new one's setup.
    bundle.reset();
    bundle = std::make_unique<TestBundle>([&](nlohmann::json& info, nlohmann::json& settings) {
        if (!baseURL.empty()) {
            pointHostsAt(settings["services"], baseURL);
        }
        // Applied after the hosts are pointed, so it can move one of them elsewhere. Changes do
        // not add up: each call starts from the resource files, and an earlier call's change is
        // lost unless passed again.
        if (change) {
            change(info, settings);
        }
    });
    // The device facts were read anew from the new bundle: pin them again.
    pinDeviceFacts();
}

void SignedServicesTest::startStandIn(const TestBundle::Change& change) {
    // The stand-in reads the keys the way the app does, from the settings of the main bundle, which
    // is the test bundle here.
    standIn = std::make_unique<services::StandIn>(
        services::StandInConfig::fromMainBundle(testDataPath("services")));
    // A failure returns from this function only and leaves the bundle as it was.
    ASSERT_TRUE(standIn->isListening());
    useBundle(change);
}

void SignedServicesTest::useBuiltResources(std::initializer_list<const char*> parts) {
    const char* built = std::getenv("ZENTROVA_RESOURCES");
    if (!built) {
        return;
    }
    for (const char* part : parts) {
        // The links live in the current bundle's folder, so a later useBundle or startStandIn
        // drops them. A name that already exists there makes this call throw. When the bundle
        // goes, remove_all deletes the links and not the folders they lead to.
        std::filesystem::create_directory_symlink(std::filesystem::path(built) / part, bundle->path() / part);
    }
    foundation::Bundle::resetMainForTesting(bundle->path());
}

void SignedServicesTest::waitFor(const std::function<bool()>& predicate) {
    // A timeout ends only this function, so the test body carries on unless it checks for the
    // failure.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(predicate, 10.0)) << "timed out";
}

}  // namespace testsupport
