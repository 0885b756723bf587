#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WeakFactory.h"
#include "statistics/ATError.h"
#include "statistics/ATStatisticComponents.h"
#include "statistics/Forward.h"

using ATModelList = std::vector<std::shared_ptr<ATModelProtocol>>;

// Posted by install attribution when the acquisition-type request fails, with no object and the
// user information {"error": ATError::toJson()}.
inline constexpr std::string_view kGetBuyTypeFailedNotificationKey = "kGetBuyTypeFailedNotificationKey";

// What the host may want to hear of the library's failures. Both operations are optional: the
// defaults do nothing. Called on the thread that reported the failure (the transport's completion
// queue for uploads), so an implementation that touches main-thread state hands over itself.
class ATStatisticSdkDelegate {
public:
    virtual ~ATStatisticSdkDelegate() = default;
    // A protocol-45 batch was not accepted: the records sent and the error.
    virtual void upload45Models(const ATModelList& models, const ATError& error) {}
    // The acquisition-type request failed.
    virtual void userTypeFailed(const ATError& error) {}
};

// The acquisition-type settings the host passes at start-up.
struct ATStatisticInitModel {
    bool isOpen = false;
    std::optional<std::string> desKey;
    std::optional<std::string> chineseUrl;
    std::optional<std::string> prodKey;
    std::optional<std::string> accesskey;
    std::optional<std::string> appleId;
};

// The statistics library's entry point: start-up, the shared event builder and the host's delegate.
//
// Start-up (initSdk, once, at launch, on the main thread, before any event) stores the host's
// settings in ATBasicDataModel, records the install facts, starts protocol 19 and attribution when
// isNeed19 is on, registers for the application's life-cycle notifications, the two failure
// notifications and network changes, and runs check(), which uploads whatever the local event store
// still holds. check() runs again on every later activation and on network recovery, but not on the
// activation that follows start-up (nor on a recovery before it): isFirstTime covers that span.
//
// Protocol 19, protocol 45 and attribution are reached through ATStatisticComponents; with isNeed19
// off none of them is made or called.
//
// One instance per process (sharedInstance). Start-up, creator(), setABTestId() and the life-cycle
// handlers run on the main thread; the failure handlers run on the thread that posts the failure,
// which is why the delegate sits behind a lock. The delegate is not owned.
class ATStatisticSdk {
public:
    static ATStatisticSdk& sharedInstance();

    // Arguments in order: the statistics service base URL, the product number, the product key, the
    // store app id, the A/B test id, the channel, the attribution developer key, the log switch, the
    // attribution loop count, the protocol-19 switch and the acquisition-type settings.
    void initSdk(std::optional<std::string> url,
                 std::optional<std::string> productNum,
                 std::optional<std::string> productPublicKey,
                 std::optional<std::string> appleId,
                 std::optional<std::string> abtestId,
                 std::int32_t channelId,
                 std::optional<std::string> afDevKey,
                 bool isLogEnable,
                 std::int64_t loopCount,
                 bool isNeed19,
                 const ATStatisticInitModel& model);

    // With a value: stores it as the A/B test id and counts a protocol-19 open of 0. Without one:
    // nothing.
    static void setABTestId(std::optional<std::string> abtestId);

    // The shared builder, its operation fields cleared: how every event starts.
    ATUserActionCreator& creator();
    // The shared builder as it is (made on first use with the real upload controllers).
    ATUserActionCreator& userActionCreator();

    [[nodiscard]] std::shared_ptr<ATStatisticSdkDelegate> delegate() const;
    void setDelegate(std::weak_ptr<ATStatisticSdkDelegate> delegate);

    [[nodiscard]] bool isFirstTime() const { return isFirstTime_.load(); }
    // The protocol-19 tool, made on first use; none while isNeed19 is off.
    std::shared_ptr<AT19ToolProtocol> tool_19();

    // Protocol 19 and 45 when isNeed19 is on, then check101, check104 and check105.
    void check();

    // The handlers, in the order they are registered.
    void appEnter();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void appOut();
    void appWillTerminate();
    void uploadFailed(const foundation::Notification& notification);
    void getUserTypeFailed(const foundation::Notification& notification);
    void networkChanged(bool reachable);
    // Removes the activation, resign, terminate and network handlers (the others stay).
    void removeObserver();

    // Where protocol 19, 45 and attribution come from: the library's own (standardComponents) unless
    // a test hands in others.
    void setComponents(ATStatisticComponents components);
    [[nodiscard]] static ATStatisticComponents standardComponents();

    // Seconds since 2001-01-01 00:00 UTC, truncated, from the process clock.
    [[nodiscard]] static std::int64_t absoluteTimeNow();

    void resetForTesting();

private:
    ATStatisticSdk() = default;
    void setupOther();
    void addObserver();
    [[nodiscard]] std::shared_ptr<ATAppFlyerManagerProtocol> appFlyerManager() const;
    [[nodiscard]] std::shared_ptr<AT45ToolProtocol> tool45() const;

    std::atomic<bool> isFirstTime_{false};
    std::shared_ptr<ATUserActionCreator> userActionCreator_;
    std::shared_ptr<AT19ToolProtocol> tool19_;
    ATStatisticComponents components_ = standardComponents();

    mutable std::mutex delegateMutex_;
    std::weak_ptr<ATStatisticSdkDelegate> delegate_;

    foundation::ObserverToken becameActive_;
    foundation::ObserverToken enteredBackground_;
    foundation::ObserverToken willEnterForeground_;
    foundation::ObserverToken willResignActive_;
    foundation::ObserverToken willTerminate_;
    foundation::ObserverToken uploadFailed_;
    foundation::ObserverToken getUserTypeFailed_;
    // Last: the reachability manager may outlive this object and keeps its network callback.
    foundation::WeakFactory<ATStatisticSdk> weakFactory_{this};
};
