#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Timer.h"
#include "platform/sdk/AttributionSdk.h"
#include "statistics/ATStatisticComponents.h"
#include "statistics/Forward.h"

// Finds out, after the app's first launch, where the install came from.
//
// It drives the attribution SDK (sdk::AttributionSdk); when the SDK says "organic" outside
// mainland China it polls the provider's install-data endpoint (GET <installDataHost>
// /install_data/v4.0/id<app id>?devkey=...&device_id=..., the "statistics" "attribution"
// "installDataHost" setting, which must be https unless it names this machine: EndpointSetting)
// at most gcdMaxCount (5) times a process run, one second apart; for
// devices in mainland China it asks the domestic attribution service (ATSelfBuyNetworkTool). Each
// answer goes to ATAFUserManager, whose decision says what next; whenever a better acquisition
// type was decided it makes the protocol-45 attribution record, and an organic install is recorded
// once, from the first install-data reply that is read (a poll answered with an error status does
// not count; never from an SDK answer). Every step is also a
// protocol-104 usage event.
//
// Only an HTTP 200 install-data reply is read; any other status counts as a failed poll. Attribution
// data is logged only while isLogEnable is on, and never a key or the install-data URL (it carries
// the developer key).
//
// One instance (`shareManager`), main thread: SDK callbacks and network answers are handed to the
// main queue before anything is read or decided.
class ATAppFlyerManager final : public ATAppFlyerManagerProtocol,
                                public sdk::AttributionSdkDelegate,
                                public std::enable_shared_from_this<ATAppFlyerManager> {
public:
    static constexpr std::int64_t kGcdMaxCount = 5;
    static constexpr double kInstallDataTimeout = 10.0;

    static std::shared_ptr<ATAppFlyerManager> shareManager();

    // ATAppFlyerManagerProtocol.
    void setupWithAppID(std::string_view appID, std::string_view devKey) override;
    void trackAppLaunch() override;

    void startFirstAppLaunch();
    void startAFAppLaunch();
    void loopGetUserType();
    void requestChineseData();

    // sdk::AttributionSdkDelegate.
    void onConversionDataSuccess(const nlohmann::ordered_json& conversionInfo) override;
    void onConversionDataFail(const std::optional<sdk::AttributionError>& error) override;

    void checkChannelUserTypeWithDict(const ATDictionary& dict, bool isGCD);
    void checkChannelUserTypeChineseWithDict(const std::optional<ATDictionary>& dict);
    void GCDTryAgain();
    void GCDRequest();
    void GCDCheckChannelUserTypeWithDict(const ATDictionary& dict);
    void upload45StatisticWithDict(const ATDictionary& dict, bool isChinese);

    // The value under `key` (or, when that is missing or empty, under `key2`), trimmed; "null" when
    // nothing is left.
    [[nodiscard]] static std::string dictForValueForDict(const ATDictionary& dict,
                                                         std::string_view key,
                                                         std::optional<std::string_view> key2 = std::nullopt);
    // The campaign text of the attribution record for the decided code.
    [[nodiscard]] static std::string campaignText(std::int64_t code,
                                                  const ATDictionary& dict,
                                                  bool isChinese);
    // The dictionary without its null entries.
    [[nodiscard]] static ATDictionary withoutNulls(const ATDictionary& dict);

    void setIsIpWhite(bool value) { isIpWhite_ = value; }
#ifndef NDEBUG
    // Debug and test builds only: a text longer than 10 characters replaces every install-data body.
    void setTestGCDData(std::optional<std::string> text) {
        gcdTestDataStr_ = std::move(text);
    }
#endif

    [[nodiscard]] double startTime() const {
        return startTime_;
    }
    [[nodiscard]] bool isCanTrack() const {
        return isCanTrack_;
    }
    [[nodiscard]] bool isIpWhite() const {
        return isIpWhite_;
    }
    [[nodiscard]] bool isRequest() const {
        return isRequest_;
    }
    [[nodiscard]] std::int64_t gcdRequestCount() const {
        return gcdRequestCount_;
    }
    [[nodiscard]] std::int64_t gcdMaxCount() const {
        return gcdMaxCount_;
    }
    [[nodiscard]] bool gcdIsRequesting() const {
        return gcdIsRequesting_;
    }

    // The texts of the usage events.
    [[nodiscard]] std::string getTime() const;
    [[nodiscard]] static std::string getUserType();
    [[nodiscard]] static std::string getCampaign();
    [[nodiscard]] static std::string getAfCUserType();
    [[nodiscard]] std::string channelAndIpUserType() const;
    [[nodiscard]] std::string ipOrUserType() const;

    // The install-data host setting; none when missing.
    [[nodiscard]] static std::optional<std::string> installDataHost();

    void resetForTesting();

private:
    ATAppFlyerManager() = default;

    void sendResultEvent(std::string_view code, std::string_view outcome);
    void installDataAnswered(std::optional<Bytes> data,
                             std::optional<int> status,
                             std::optional<std::string> error);

    double startTime_ = 0;
    bool isCanTrack_ = false;
    bool isIpWhite_ = false;
    bool isRequest_ = false;
    std::int64_t gcdRequestCount_ = 0;
    std::int64_t gcdMaxCount_ = kGcdMaxCount;
    bool gcdIsRequesting_ = false;
    // Whether an install-data reply has been read in this run (the organic record is made from the first).
    bool installDataRead_ = false;
    std::optional<std::string> gcdTestDataStr_;
    std::vector<std::unique_ptr<foundation::Timer>> loopTimers_;
    foundation::TaskHandle gcdScheduled_;
};
