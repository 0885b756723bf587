#include "platform/foundation/DeviceInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"

namespace foundation {

namespace {

constexpr const char* kIdentifierForVendorKey = "identifierForVendor";
constexpr const char* kAdvertisingIdentifierKey = "advertisingIdentifier";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string upper(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lower(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The locale name that decides the region: LC_ALL wins, then LANG.
std::string regionLocaleName() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        if (auto value = environment(name); !value.empty()) {
            return value;
        }
    }
    return {};
}

std::vector<std::string> languagesFromEnvironment() {
    std::vector<std::string> languages;
    auto add = [&](std::string_view posix) {
        if (auto tag = locale_detail::languageTagFromPosixLocale(posix)) {
            if (std::find(languages.begin(), languages.end(), *tag) == languages.end()) {
                languages.push_back(*tag);
            }
        }
    };
    // GNU gettext ignores LANGUAGE when the locale is "C"; so do we.
    std::string primary;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (primary = environment(name); !primary.empty()) {
            break;
        }
    }
    const bool cLocale =
        locale_detail::languageTagFromPosixLocale(primary) == std::nullopt && !primary.empty();
    if (auto list = environment("LANGUAGE"); !list.empty() && !cLocale) {
        std::size_t start = 0;
        while (start <= list.size()) {
            const auto end = std::min(list.find(':', start), list.size());
            add(std::string_view(list).substr(start, end - start));
            start = end + 1;
        }
    }
    if (languages.empty()) {
        add(primary);
    }
    return languages;
}

std::string systemTimeZoneName() {
    auto fromPath = [](std::string path) -> std::string {
        const auto at = path.find("zoneinfo/");
        return at == std::string::npos ? path : path.substr(at + 9);
    };
    if (auto tz = environment("TZ"); !tz.empty()) {
        if (tz.front() == ':') {
            tz.erase(0, 1);
        }
        return fromPath(tz);
    }
    if (auto text = FileManager::readTextFile("/etc/timezone")) {
        auto end = text->find_first_of(" \t\r\n");
        auto name = text->substr(0, end);
        if (!name.empty()) {
            return name;
        }
    }
    char buffer[4096];
    const ssize_t n = ::readlink("/etc/localtime", buffer, sizeof buffer - 1);
    if (n > 0) {
        return fromPath(std::string(buffer, static_cast<std::size_t>(n)));
    }
    return "UTC";
}

int systemTimeZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!::localtime_r(&now, &local)) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff);
}

std::optional<std::string> optionalText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

std::string_view trackingAuthorizationStatusName(TrackingAuthorizationStatus status) {
    switch (status) {
        case TrackingAuthorizationStatus::NotDetermined:
            return "notDetermined";
        case TrackingAuthorizationStatus::Restricted:
            return "restricted";
        case TrackingAuthorizationStatus::Denied:
            return "denied";
        case TrackingAuthorizationStatus::Authorized:
            return "authorized";
    }
    return "notDetermined";
}

std::optional<TrackingAuthorizationStatus> trackingAuthorizationStatusFromName(std::string_view name) {
    for (auto status : {TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
                        TrackingAuthorizationStatus::Denied, TrackingAuthorizationStatus::Authorized}) {
        if (trackingAuthorizationStatusName(status) == name) {
            return status;
        }
    }
    return std::nullopt;
}

namespace locale_detail {

namespace {
// "zh_TW.UTF-8@euro" -> ("zh", "TW"); the codeset and modifier say nothing about language or region.
std::pair<std::string, std::string> splitPosix(std::string_view posix) {
    posix = posix.substr(0, std::min(posix.find('.'), posix.find('@')));
    const auto underscore = posix.find('_');
    if (underscore == std::string_view::npos) {
        return {std::string(posix), {}};
    }
    return {std::string(posix.substr(0, underscore)), std::string(posix.substr(underscore + 1))};
}

bool isLetters(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}
}  // namespace

std::optional<std::string> languageTagFromPosixLocale(std::string_view posix) {
    auto [language, region] = splitPosix(posix);
    if (language.empty() || language == "C" || language == "POSIX" || !isLetters(language)) {
        return std::nullopt;
    }
    std::string tag = lower(language);
    if (!region.empty()) {
        tag += "-" + (isLetters(region) && region.size() == 2 ? upper(region) : region);
    }
    return tag;
}

std::optional<std::string> regionFromPosixLocale(std::string_view posix) {
    auto [language, region] = splitPosix(posix);
    if (region.empty()) {
        return std::nullopt;
    }
    return upper(region);
}

std::optional<std::string> currencyForRegion(std::string_view region) {
    static const std::map<std::string, std::string, std::less<>> kCurrencies = {
        {"AE", "AED"}, {"AR", "ARS"}, {"AT", "EUR"}, {"AU", "AUD"}, {"BD", "BDT"}, {"BE", "EUR"},
        {"BG", "BGN"}, {"BR", "BRL"}, {"CA", "CAD"}, {"CH", "CHF"}, {"CL", "CLP"}, {"CN", "CNY"},
        {"CO", "COP"}, {"CY", "EUR"}, {"CZ", "CZK"}, {"DE", "EUR"}, {"DK", "DKK"}, {"EE", "EUR"},
        {"EG", "EGP"}, {"ES", "EUR"}, {"FI", "EUR"}, {"FR", "EUR"}, {"GB", "GBP"}, {"GR", "EUR"},
        {"HK", "HKD"}, {"HR", "EUR"}, {"HU", "HUF"}, {"ID", "IDR"}, {"IE", "EUR"}, {"IL", "ILS"},
        {"IN", "INR"}, {"IT", "EUR"}, {"JP", "JPY"}, {"KE", "KES"}, {"KR", "KRW"}, {"LT", "EUR"},
        {"LU", "EUR"}, {"LV", "EUR"}, {"MO", "MOP"}, {"MT", "EUR"}, {"MX", "MXN"}, {"MY", "MYR"},
        {"NG", "NGN"}, {"NL", "EUR"}, {"NO", "NOK"}, {"NZ", "NZD"}, {"PE", "PEN"}, {"PH", "PHP"},
        {"PK", "PKR"}, {"PL", "PLN"}, {"PT", "EUR"}, {"RO", "RON"}, {"RU", "RUB"}, {"SA", "SAR"},
        {"SE", "SEK"}, {"SG", "SGD"}, {"SI", "EUR"}, {"SK", "EUR"}, {"TH", "THB"}, {"TR", "TRY"},
        {"TW", "TWD"}, {"UA", "UAH"}, {"US", "USD"}, {"VN", "VND"}, {"ZA", "ZAR"},
    };
    auto it = kCurrencies.find(upper(std::string(region)));
    if (it == kCurrencies.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace locale_detail

DeviceInfo& DeviceInfo::current() {
    return Environment::current().foundationObject<DeviceInfo>(
        Environment::Foundation::deviceInfo, +[] { return std::shared_ptr<DeviceInfo>(new DeviceInfo()); });
}

void DeviceInfo::resetForTesting() {
    auto& info = current();
    std::lock_guard lock(info.mutex_);
    info.facts_.reset();
}

DeviceFacts DeviceInfo::defaultFacts() {
    DeviceFacts facts;
    if (auto languages = languagesFromEnvironment(); !languages.empty()) {
        facts.preferredLanguages = std::move(languages);
    }
    const auto localeName = regionLocaleName();
    if (locale_detail::languageTagFromPosixLocale(localeName)) {
        facts.regionCode = locale_detail::regionFromPosixLocale(localeName);
        facts.currencyCode =
            facts.regionCode ? locale_detail::currencyForRegion(*facts.regionCode) : std::nullopt;
    }
    facts.timeZoneName = systemTimeZoneName();
    facts.timeZoneOffsetSeconds = systemTimeZoneOffset();

    const auto& settings = Bundle::main()->settings();
    if (auto it = settings.find("device"); it != settings.end()) {
        facts = applySettings(std::move(facts), *it);
    }
    return facts;
}

DeviceFacts DeviceInfo::applySettings(DeviceFacts facts, const nlohmann::json& d) {
    if (!d.is_object()) {
        return facts;
    }
    auto text = [&](const char* key, std::string& field) {
        if (auto it = d.find(key); it != d.end() && it->is_string()) {
            field = it->get<std::string>();
        }
    };
    auto optional = [&](const char* key, std::optional<std::string>& field) {
        if (auto it = d.find(key); it != d.end() && (it->is_string() || it->is_null())) {
            field = optionalText(*it);
        }
    };
    auto number = [&](const nlohmann::json& object, const char* key, double& field) {
        if (auto it = object.find(key); it != object.end() && it->is_number()) {
            field = it->get<double>();
        }
    };

    if (auto it = d.find("preferredLanguages"); it != d.end() && it->is_array()) {
        std::vector<std::string> languages;
        for (const auto& l : *it) {
            if (l.is_string() && !l.get<std::string>().empty()) {
                languages.push_back(l.get<std::string>());
            }
        }
        facts.preferredLanguages = std::move(languages);
    }
    if (auto it = d.find("region"); it != d.end() && (it->is_string() || it->is_null())) {
        facts.regionCode = optionalText(*it);
        if (!d.contains("currency")) {
            facts.currencyCode =
                facts.regionCode ? locale_detail::currencyForRegion(*facts.regionCode) : std::nullopt;
        }
    }
    optional("currency", facts.currencyCode);
    if (auto it = d.find("timeZone"); it != d.end() && it->is_string()) {
        facts.timeZoneName = it->get<std::string>();
        // A named zone other than the machine's has no known offset unless the settings give one.
        if (facts.timeZoneName != systemTimeZoneName()) {
            facts.timeZoneOffsetSeconds = 0;
        }
    }
    if (auto it = d.find("timeZoneOffset"); it != d.end() && it->is_number_integer()) {
        facts.timeZoneOffsetSeconds = it->get<int>();
    }
    if (auto it = d.find("screen"); it != d.end() && it->is_object()) {
        number(*it, "width", facts.screenWidth);
        number(*it, "height", facts.screenHeight);
        number(*it, "scale", facts.screenScale);
    }
    text("machine", facts.machineIdentifier);
    text("model", facts.model);
    text("name", facts.name);
    text("systemName", facts.systemName);
    text("systemVersion", facts.systemVersion);
    if (auto it = d.find("carrier"); it != d.end()) {
        if (it->is_object()) {
            CarrierInfo carrier;
            auto field = [&](const char* key, std::string& out) {
                if (auto f = it->find(key); f != it->end() && f->is_string()) {
                    out = f->get<std::string>();
                }
            };
            field("name", carrier.name);
            field("isoCountryCode", carrier.isoCountryCode);
            field("mobileCountryCode", carrier.mobileCountryCode);
            field("mobileNetworkCode", carrier.mobileNetworkCode);
            facts.carrier = std::move(carrier);
        } else if (it->is_null()) {
            facts.carrier.reset();
        }
    }
    optional("radioAccessTechnology", facts.radioAccessTechnology);
    if (auto it = d.find("trackingAuthorizationStatus"); it != d.end() && it->is_string()) {
        if (auto status = trackingAuthorizationStatusFromName(it->get<std::string>())) {
            facts.trackingAuthorizationStatus = *status;
        }
    }
    optional("identifierForVendor", facts.identifierForVendor);
    optional("advertisingIdentifier", facts.advertisingIdentifier);
    return facts;
}

DeviceFacts& DeviceInfo::loaded() const {
    if (!facts_) {
        facts_ = defaultFacts();
    }
    return *facts_;
}

DeviceFacts DeviceInfo::facts() const {
    std::lock_guard lock(mutex_);
    return loaded();
}

void DeviceInfo::setFacts(DeviceFacts facts) {
    std::lock_guard lock(mutex_);
    facts_ = std::move(facts);
}

void DeviceInfo::update(const std::function<void(DeviceFacts&)>& change) {
    std::lock_guard lock(mutex_);
    change(loaded());
}

std::vector<std::string> DeviceInfo::preferredLanguages() const {
    std::lock_guard lock(mutex_);
    return loaded().preferredLanguages;
}

std::optional<std::string> DeviceInfo::regionCode() const {
    std::lock_guard lock(mutex_);
    return loaded().regionCode;
}

std::optional<std::string> DeviceInfo::currencyCode() const {
    std::lock_guard lock(mutex_);
    return loaded().currencyCode;
}

std::string DeviceInfo::localeIdentifier() const {
    const auto f = facts();
    std::string language = f.preferredLanguages.empty() ? "en" : f.preferredLanguages.front();
    language = language.substr(0, language.find('-'));
    return f.regionCode ? language + "_" + *f.regionCode : language;
}

std::string DeviceInfo::timeZoneName() const {
    return facts().timeZoneName;
}
int DeviceInfo::timeZoneOffsetSeconds() const {
    return facts().timeZoneOffsetSeconds;
}
double DeviceInfo::screenWidth() const {
    return facts().screenWidth;
}
double DeviceInfo::screenHeight() const {
    return facts().screenHeight;
}
double DeviceInfo::screenScale() const {
    return facts().screenScale;
}
std::string DeviceInfo::machineIdentifier() const {
    return facts().machineIdentifier;
}
std::string DeviceInfo::model() const {
    return facts().model;
}
std::string DeviceInfo::name() const {
    return facts().name;
}
std::string DeviceInfo::systemName() const {
    return facts().systemName;
}
std::string DeviceInfo::systemVersion() const {
    return facts().systemVersion;
}
std::optional<CarrierInfo> DeviceInfo::carrier() const {
    return facts().carrier;
}
std::optional<std::string> DeviceInfo::radioAccessTechnology() const {
    return facts().radioAccessTechnology;
}
TrackingAuthorizationStatus DeviceInfo::trackingAuthorizationStatus() const {
    return facts().trackingAuthorizationStatus;
}

std::string DeviceInfo::keptIdentifier(const char* key) {
    // Read or make the identifier without holding mutex_: the preferences store has its own lock.
    UserDefaults store(FileManager::preferencesDirectory() / "zentrova.device.json");
    if (auto kept = store.stringForKey(key); kept && isUUIDString(*kept)) {
        return *kept;
    }
    auto made = makeUUIDString();
    store.set(key, made);
    return made;
}

std::string DeviceInfo::identifierForVendor() {
    {
        std::lock_guard lock(mutex_);
        if (auto& id = loaded().identifierForVendor) {
            return *id;
        }
    }
    auto id = keptIdentifier(kIdentifierForVendorKey);
    std::lock_guard lock(mutex_);
    auto& slot = loaded().identifierForVendor;
    if (!slot) {
        slot = id;
    }
    return *slot;
}

std::string DeviceInfo::advertisingIdentifier() {
    {
        std::lock_guard lock(mutex_);
        auto& f = loaded();
        if (f.trackingAuthorizationStatus != TrackingAuthorizationStatus::Authorized) {
            return std::string(kZeroAdvertisingIdentifier);
        }
        if (f.advertisingIdentifier) {
            return *f.advertisingIdentifier;
        }
    }
    auto id = keptIdentifier(kAdvertisingIdentifierKey);
    std::lock_guard lock(mutex_);
    auto& slot = loaded().advertisingIdentifier;
    if (!slot) {
        slot = id;
    }
    return *slot;
}

void DeviceInfo::setPreferredLanguages(std::vector<std::string> languages) {
    update([&](DeviceFacts& f) { f.preferredLanguages = std::move(languages); });
}

void DeviceInfo::setRegionCode(std::optional<std::string> region) {
    update([&](DeviceFacts& f) {
        f.regionCode = std::move(region);
        f.currencyCode = f.regionCode ? locale_detail::currencyForRegion(*f.regionCode) : std::nullopt;
    });
}

void DeviceInfo::setRadioAccessTechnology(std::optional<std::string> technology) {
    update([&](DeviceFacts& f) { f.radioAccessTechnology = std::move(technology); });
}

void DeviceInfo::setCarrier(std::optional<CarrierInfo> carrier) {
    update([&](DeviceFacts& f) { f.carrier = std::move(carrier); });
}

void DeviceInfo::setTrackingAuthorizationStatus(TrackingAuthorizationStatus status) {
    update([&](DeviceFacts& f) { f.trackingAuthorizationStatus = status; });
}

}  // namespace foundation
