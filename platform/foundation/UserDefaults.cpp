/*
 * Keeps a JSON object in memory and mirrors it to one file. Reads take the mutex, load the file on
 * first use, look in the stored values and then in the registered ones, and convert only if the
 * JSON type fits. The setters all end in setValue, which changes the object, marks it dirty and
 * rewrites the whole file under the same lock. The dirty mark outlives a failed write, so the next
 * change or synchronize tries again. The mutex isn't recursive, so private helpers expect it held
 * and public methods must not call each other while holding it.
 */
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace foundation {

namespace {

constexpr const char* kDataTag = "$data";
constexpr const char* kDateTag = "$date";
constexpr std::string_view kAppleLanguages = "AppleLanguages";

// The size check keeps a dictionary that merely contains the tag among other keys from being taken
// for data or a date.
bool isTagged(const nlohmann::json& value, const char* tag) {
    return value.is_object() && value.size() == 1 && value.contains(tag);
}

bool isTaggedAny(const nlohmann::json& value) {
    return isTagged(value, kDataTag) || isTagged(value, kDateTag);
}

std::string standardFileName() {
    auto identifier = Bundle::main()->bundleIdentifier().value_or("");
    // The identifier becomes a file name, so one with a slash would point into another directory;
    // such names, like an empty one, give way to the fixed name.
    const bool usable = !identifier.empty() && identifier.find('/') == std::string::npos &&
                        identifier != "." && identifier != "..";
    return (usable ? identifier : std::string("zentrova")) + ".json";
}

}  // namespace

nlohmann::json taggedData(const Bytes& bytes) {
    return nlohmann::json{{kDataTag, base64Encode(bytes)}};
}

// Gives nullopt for a wrong shape or a payload that isn't text; otherwise the answer is whatever
// base64Decode makes of the text.
std::optional<Bytes> untagData(const nlohmann::json& value) {
    if (!isTagged(value, kDataTag) || !value[kDataTag].is_string()) {
        return std::nullopt;
    }
    return base64Decode(value[kDataTag].get<std::string>());
}

nlohmann::json taggedDate(double secondsSince1970) {
    return nlohmann::json{{kDateTag, secondsSince1970}};
}

std::optional<double> untagDate(const nlohmann::json& value) {
    if (!isTagged(value, kDateTag) || !value[kDateTag].is_number()) {
        return std::nullopt;
    }
    return value[kDateTag].get<double>();
}

UserDefaults& UserDefaults::standard() {
    // The unary plus turns the captureless lambda into a plain function pointer. The constructor
    // is private, hence new here instead of make_shared.
    return Environment::current().foundationObject<UserDefaults>(
        Environment::Foundation::userDefaults,
        +[] { return std::shared_ptr<UserDefaults>(new UserDefaults(StandardTag{})); });
}

void UserDefaults::resetStandardForTesting() {
    auto& s = standard();
    std::lock_guard lock(s.mutex_);
    // An empty path together with loaded_ = false makes loadIfNeeded work out the location again.
    // Changes that never reached the disk are dropped with the dirty mark.
    s.file_.clear();
    s.loaded_ = false;
    s.dirty_ = false;
    s.values_ = nlohmann::json::object();
    s.registered_ = nlohmann::json::object();
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

UserDefaults::UserDefaults(StandardTag) : isStandard_(true) {}

std::filesystem::path UserDefaults::filePath() const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return file_;
}

// Runs under the caller's lock and does its work once. It is const because plain reads trigger it,
// which is why the members it fills are mutable.
void UserDefaults::loadIfNeeded() const {
    if (loaded_) {
        return;
    }
    // Set before the file is touched, so a missing or damaged file isn't read and reported again
    // on every access.
    loaded_ = true;
    if (isStandard_ && file_.empty()) {
        file_ = FileManager::preferencesDirectory() / standardFileName();
    }
    values_ = nlohmann::json::object();
    // Without readable text the store just starts empty, with no message, as on a first launch.
    auto text = FileManager::readTextFile(file_);
    if (!text) {
        return;
    }
    // With exceptions off, a syntax error comes back as a discarded value, so it shares the path
    // below with valid JSON that isn't an object, such as a bare array.
    auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        values_ = std::move(parsed);
        return;
    }
    // Done while loading, ahead of any write, because the next change would put a new file under
    // this name.
    const auto aside = FileManager::moveAside(file_);
    std::cerr << "UserDefaults: " << file_.string() << " is not a JSON object; "
              << (aside ? "moved aside to " + aside->string() : std::string("could not move it aside"))
              << "; starting empty\n";
}

// A stored value hides a registered one with the same key. The pointer leads into the store's own
// objects, so it may be used only while the lock is held and nothing has been changed; callers
// copy the value out before unlocking.
const nlohmann::json* UserDefaults::find(std::string_view key) const {
    loadIfNeeded();
    if (auto it = values_.find(key); it != values_.end()) {
        return &*it;
    }
    if (auto it = registered_.find(key); it != registered_.end()) {
        return &*it;
    }
    return nullptr;
}

std::optional<nlohmann::json> UserDefaults::objectForKey(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        if (const auto* value = find(key)) {
            return *value;
        }
    }
    // Reached only when neither the file nor the registered defaults hold the key, so both can
    // override the device's list.
    if (key == kAppleLanguages) {
        // Asked outside the lock: the device facts read the bundle and may take their own locks.
        return nlohmann::json(DeviceInfo::current().preferredLanguages());
    }
    return std::nullopt;
}

std::optional<bool> UserDefaults::optionalBool(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

bool UserDefaults::boolForKey(std::string_view key) const {
    return optionalBool(key).value_or(false);
}

std::optional<std::int64_t> UserDefaults::optionalInteger(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // A value set as raw JSON can hold NaN or infinity in memory, and neither has an integer
        // form.
        if (!std::isfinite(d)) {
            return std::nullopt;
        }
        // The limit is 2^63, the first double beyond the int64 range; casting it or anything
        // larger would be undefined behaviour. So 1e19 gives the maximum, while 2.9 becomes 2 and
        // -2.9 becomes -2.
        if (d >= 9.2233720368547758e18) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (d <= -9.2233720368547758e18) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    return optionalInteger(key).value_or(0);
}

std::optional<double> UserDefaults::optionalDouble(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    return value->get<double>();
}

double UserDefaults::doubleForKey(std::string_view key) const {
    return optionalDouble(key).value_or(0.0);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<Bytes> UserDefaults::dataForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    return value ? untagData(*value) : std::nullopt;
}

std::optional<nlohmann::json> UserDefaults::arrayForKey(std::string_view key) const {
    // Goes through objectForKey, which does its own locking, so that the device's language list is
    // found here too; taking the mutex first would deadlock.
    auto value = objectForKey(key);
    if (!value || !value->is_array()) {
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::json> UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    // Tagged data and dates are JSON objects as well, and must not pass for dictionaries.
    if (!value || !value->is_object() || isTaggedAny(*value)) {
        return std::nullopt;
    }
    return *value;
}

std::optional<double> UserDefaults::dateForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto* value = find(key);
    return value ? untagDate(*value) : std::nullopt;
}

nlohmann::json UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return values_;
}

void UserDefaults::set(std::string_view key, bool value) {
    setValue(key, nlohmann::json(value));
}

void UserDefaults::set(std::string_view key, double value) {
    // JSON has no NaN or infinity; such a value could never be read back.
    setValue(key, std::isfinite(value) ? nlohmann::json(value) : nlohmann::json());
}

void UserDefaults::set(std::string_view key, const char* value) {
    // A null pointer becomes JSON null, which setValue treats as a removal.
    setValue(key, value ? nlohmann::json(value) : nlohmann::json());
}

void UserDefaults::set(std::string_view key, std::string_view value) {
    setValue(key, nlohmann::json(value));
}

void UserDefaults::set(std::string_view key, const std::string& value) {
    setValue(key, nlohmann::json(value));
}

void UserDefaults::set(std::string_view key, const Bytes& value) {
    setValue(key, taggedData(value));
}

void UserDefaults::set(std::string_view key, const nlohmann::json& value) {
    setValue(key, value);
}

void UserDefaults::setDate(std::string_view key, double secondsSince1970) {
    // NaN or infinity removes the key, and with it any date stored earlier.
    setValue(key, std::isfinite(secondsSince1970) ? taggedDate(secondsSince1970) : nlohmann::json());
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    setValue(key, nlohmann::json());
}

// Loading comes first, since a change made to an unloaded store would be lost when the file is
// read, and file_ may not be known yet.
void UserDefaults::setValue(std::string_view key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (value.is_null() || value.is_discarded()) {
        // Removing an absent key costs no write, unless an earlier write is still owed; then the
        // call goes on and retries it.
        if (values_.erase(std::string(key)) == 0 && !dirty_) {
            return;
        }
    } else {
        values_[std::string(key)] = std::move(value);
    }
    dirty_ = true;
    writeLocked();
}

void UserDefaults::registerDefaults(const nlohmann::json& defaults) {
    if (!defaults.is_object()) {
        return;
    }
    // Merges key by key: a later registration replaces the same key and leaves the others. Nothing
    // is loaded or marked dirty, as these values never go into the file.
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults.items()) {
        registered_[key] = value;
    }
}

bool UserDefaults::writeLocked() const {
    if (!dirty_) {
        return true;
    }
    // Invalid UTF-8 in a text is replaced rather than failing the whole store.
    const auto text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // On failure the new values stay in memory and dirty_ stays set, so reads already see them
    // while the file keeps its earlier state.
    if (!FileManager::writeAtomically(file_, text)) {
        std::cerr << "UserDefaults: cannot write " << file_.string() << "\n";
        return false;
    }
    dirty_ = false;
    return true;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // Makes sure that file_ is set before writing. With nothing dirty, writeLocked returns true
    // without touching the disk.
    loadIfNeeded();
    return writeLocked();
}

}  // namespace foundation
