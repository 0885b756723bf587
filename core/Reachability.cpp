/*
 * Answers whether and how the network can be reached, by direct query or by notification. The
 * factories hand a platform handle to make(), which lists the new object in a per-environment
 * table of weak references. A started object posts its own address, and fromNotificationObject()
 * looks that address up in the table to get an owning pointer without dereferencing it. Status
 * queries read the flags, write a diagnostic line and map the flags to a NetworkStatus;
 * getNetType() goes on to the radio technology when the link is cellular.
 */
#include "core/Reachability.h"

#include <netinet/in.h>

#include <charconv>
#include <mutex>
#include <unordered_map>

#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"

// The live objects by address, so a notification's object can be told to be a Reachability.
struct Reachability::LiveObjects {
    std::mutex mutex;
    // Weak entries, so being listed does not keep an object alive. The key is compared as a plain
    // address and never dereferenced.
    std::unordered_map<const void*, std::weak_ptr<Reachability>> objects;

    static std::shared_ptr<LiveObjects> current() {
        return foundation::Environment::current().sharedPointer<LiveObjects>(
            +[] { return std::make_shared<LiveObjects>(); });
    }
};

namespace {

// Whether a version text ("17.0", "14.0.1") is at least major.minor.
bool versionAtLeast(std::string_view version, int major, int minor) {
    int parts[2] = {0, 0};
    for (int i = 0; i < 2 && !version.empty(); ++i) {
        const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), parts[i]);
        if (error != std::errc{}) {
            break;
        }
        version.remove_prefix(static_cast<std::size_t>(end - version.data()));
        if (!version.empty() && version.front() == '.') {
            version.remove_prefix(1);
        } else {
            break;
        }
    }
    // The minor number counts only when the major numbers are equal, so 15.0 is later than 14.1.
    return parts[0] != major ? parts[0] > major : parts[1] >= minor;
}

}  // namespace

// A missing section, a missing key and a value that is not text all give the same empty result, so
// callers cannot tell them apart.
std::string networkSetting(std::string_view key) {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto network = settings.find("network");
    if (network == settings.end() || !network->is_object()) {
        return {};
    }
    const auto value = network->find(std::string(key));
    return value != network->end() && value->is_string() ? value->get<std::string>() : std::string();
}

Reachability::Reachability(Passkey, std::shared_ptr<net::Reachability> handle)
    : reachabilityRef_(std::move(handle)) {}

// Single point of creation: a null handle stops here, so the other methods may use
// reachabilityRef_ without testing it.
std::shared_ptr<Reachability> Reachability::make(std::shared_ptr<net::Reachability> handle) {
    if (!handle) {
        return nullptr;
    }
    auto object = std::make_shared<Reachability>(Passkey{}, std::move(handle));
    object->liveObjects_ = LiveObjects::current();
    // Declared after `object`, so the lock is released first if the insertion throws; the
    // destructor takes the same mutex and would otherwise deadlock.
    std::lock_guard lock(object->liveObjects_->mutex);
    object->liveObjects_->objects[object.get()] = object;
    return object;
}

Reachability::~Reachability() {
    stopNotifier();
    // Null when make() failed before it could assign the table; there is then no entry to remove.
    // Without the erase, the table would gather an expired entry for each destroyed object.
    if (liveObjects_) {
        std::lock_guard lock(liveObjects_->mutex);
        liveObjects_->objects.erase(this);
    }
    reachabilityRef_.reset();
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string_view hostName) {
    return make(net::Reachability::withHostName(hostName));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const sockaddr* hostAddress) {
    return make(net::Reachability::withAddress(hostAddress));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    // The braces zero the rest of the structure too, so no stray stack bytes reach the platform
    // call.
    sockaddr_in zeroAddress{};
    zeroAddress.sin_family = AF_INET;
    zeroAddress.sin_port = 0;
    zeroAddress.sin_addr.s_addr = INADDR_ANY;
    return reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&zeroAddress));
}

std::shared_ptr<Reachability> Reachability::fromNotificationObject(const void* object) {
    if (!object) {
        return nullptr;
    }
    const auto live = LiveObjects::current();
    std::lock_guard lock(live->mutex);
    const auto it = live->objects.find(object);
    // lock() gives nullptr for an object whose last owner is gone but whose destructor has not yet
    // erased the entry. Otherwise the caller becomes a co-owner, and the object cannot vanish
    // while in use.
    return it == live->objects.end() ? nullptr : it->second.lock();
}

bool Reachability::startNotifier() {
    // The callback's context is this object, not retained: a change after destruction finds nothing.
    std::weak_ptr<Reachability> weak = weak_from_this();
    // Installed before the handle is started, so the first change already finds a callback. The
    // flags passed in are ignored; receivers query the current ones. `self` keeps the object alive
    // until post() returns.
    reachabilityRef_->setCallback([weak](net::ReachabilityFlags) {
        if (auto self = weak.lock()) {
            foundation::NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification,
                                                                 self.get());
        }
    });
    return reachabilityRef_->startNotifier();
}

void Reachability::stopNotifier() {
    if (reachabilityRef_) {
        reachabilityRef_->stopNotifier();
    }
}

// Reads the flags anew, and writes one diagnostic line per call through networkStatusForFlags().
NetworkStatus Reachability::currentReachabilityStatus() const {
    return networkStatusForFlags(reachabilityRef_->flags());
}

// The letters depend on the order of the appends. With Reachable as the one flag set, the middle
// of the line reads "-R -------".
std::string reachabilityFlagStatusLine(net::ReachabilityFlags flags) {
    using namespace net::ReachabilityFlag;
    const auto bit = [flags](net::ReachabilityFlags mask, char c) { return (flags & mask) ? c : '-'; };
    std::string line = "Reachability Flag Status: ";
    line += bit(IsWWAN, 'W');
    line += bit(Reachable, 'R');
    line += ' ';
    line += bit(TransientConnection, 't');
    line += bit(ConnectionRequired, 'c');
    line += bit(ConnectionOnTraffic, 'C');
    line += bit(InterventionRequired, 'i');
    line += bit(ConnectionOnDemand, 'D');
    line += bit(IsLocalAddress, 'l');
    line += bit(IsDirect, 'd');
    line += " networkStatusForFlags";
    return line;
}

NetworkStatus Reachability::networkStatusForFlags(net::ReachabilityFlags flags) const {
    printLog(reachabilityFlagStatusLine(flags) + "\n");
    // The cast relies on the platform's status codes having the same numbers as NetworkStatus: 0,
    // 1 and 2.
    return static_cast<NetworkStatus>(net::Reachability::statusForFlags(flags));
}

bool Reachability::connectionRequired() const {
    return (reachabilityRef_->flags() & net::ReachabilityFlag::ConnectionRequired) != 0;
}

std::string netTypeForRadioAccessTechnology(const std::optional<std::string>& technology,
                                            std::string_view systemVersion) {
    using namespace foundation;
    if (!technology) {
        return "no network";
    }
    struct Row {
        std::string_view technology;
        const char* name;
    };
    static constexpr Row kTable[] = {
        {CTRadioAccessTechnologyGPRS, "GPRS"},        {CTRadioAccessTechnologyEdge, "2.75G EDGE"},
        {CTRadioAccessTechnologyWCDMA, "3G"},         {CTRadioAccessTechnologyHSDPA, "3.5G HSDPA"},
        {CTRadioAccessTechnologyHSUPA, "3.5G HSUPA"}, {CTRadioAccessTechnologyCDMA1x, "2G"},
        {CTRadioAccessTechnologyCDMAEVDORev0, "3G"},  {CTRadioAccessTechnologyCDMAEVDORevA, "3G"},
        {CTRadioAccessTechnologyCDMAEVDORevB, "3G"},  {CTRadioAccessTechnologyeHRPD, "HRPD"},
        {CTRadioAccessTechnologyLTE, "4G"},
    };
    // The table is searched before the version is looked at, so LTE gives "4G" on any system
    // version. A 5G technology falls through: NRNSA gives "no network" on "14.0.1" and "5G NSA" on
    // "14.1".
    for (const auto& row : kTable) {
        if (*technology == row.technology) {
            return row.name;
        }
    }
    // The 5G technologies exist from system 14.1 on; before that nothing else has a name.
    if (!versionAtLeast(systemVersion, 14, 1)) {
        return "no network";
    }
    if (*technology == CTRadioAccessTechnologyNRNSA) {
        return "5G NSA";
    }
    if (*technology == CTRadioAccessTechnologyNR) {
        return "5G";
    }
    return "no network";
}

std::string Reachability::getNetType() {
    // A temporary object for one query; its notifier is not started, and it goes away on return.
    auto reachability = reachabilityWithHostName(networkSetting("netTypeHostName"));
    const NetworkStatus status =
        reachability ? reachability->currentReachabilityStatus() : NetworkStatus::NotReachable;
    if (status == NetworkStatus::ReachableViaWiFi) {
        return "Wifi";
    }
    if (status == NetworkStatus::NotReachable) {
        return "no network";
    }
    // Reached only for a cellular link. The answer can still be "no network", when the device
    // reports no radio technology or one without a name.
    const auto& device = foundation::DeviceInfo::current();
    return netTypeForRadioAccessTechnology(device.radioAccessTechnology(), device.systemVersion());
}
