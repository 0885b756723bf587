#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bytes.h"

namespace foundation {

// The user-defaults store: small persistent values by key, kept in one JSON object file.
//
// File format. Every key of the top-level object is one value. Booleans, numbers, texts, arrays and
// objects are stored as themselves. Two kinds have no JSON counterpart and are tagged so they read
// back as what was stored, never as a text or a dictionary:
//   data  {"$data": "<standard Base64>"}
//   date  {"$date": <seconds since 1970>}
// (A dictionary stored through set(json) whose only key is "$data" or "$date" therefore reads as
// data or a date; the app stores none.)
//
// Typed reads answer only for a value of their own kind: a text under a key asked for as a number
// counts as absent. Numbers are one kind (an integer read as double and the other way, truncated),
// booleans another: boolForKey of 1 is false. Absent reads give NSUserDefaults' zero values
// (false, 0, 0.0); the optional* forms tell "absent" from zero.
//
// The registration domain (registerDefaults) answers keys the file does not hold; "AppleLanguages"
// is answered, unless stored, by the device's preferred languages (DeviceInfo).
//
// Writes go to disk at once, atomically, on every change; synchronize() only retries a write that
// failed. A file that cannot be parsed as a JSON object is moved aside (kept as
// "<name>.damaged-<seconds since 1970>"), reported once on stderr, and the store starts empty.
//
// Thread-safe: one mutex guards each store, so the statistics thread and the main thread may both
// use the standard store. The file is read on first use, not at creation.
class UserDefaults {
public:
    // The app's store: Library/Preferences/<bundle identifier>.json in the home folder, or
    // "zentrova.json" when the main bundle has no identifier.
    static UserDefaults& standard();
    // Rebinds the standard store to the current home folder and main bundle and forgets everything
    // in memory; the next use reads the file anew.
    static void resetStandardForTesting();

    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    [[nodiscard]] std::filesystem::path filePath() const;

    // The stored JSON value as it is kept (data and dates in their tagged form).
    [[nodiscard]] std::optional<nlohmann::json> objectForKey(std::string_view key) const;
    [[nodiscard]] bool boolForKey(std::string_view key) const;
    [[nodiscard]] std::optional<bool> optionalBool(std::string_view key) const;
    [[nodiscard]] std::int64_t integerForKey(std::string_view key) const;
    [[nodiscard]] std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    [[nodiscard]] double doubleForKey(std::string_view key) const;
    [[nodiscard]] std::optional<double> optionalDouble(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> stringForKey(std::string_view key) const;
    [[nodiscard]] std::optional<Bytes> dataForKey(std::string_view key) const;
    [[nodiscard]] std::optional<nlohmann::json> arrayForKey(std::string_view key) const;
    [[nodiscard]] std::optional<nlohmann::json> dictionaryForKey(std::string_view key) const;
    // Seconds since 1970.
    [[nodiscard]] std::optional<double> dateForKey(std::string_view key) const;
    // Every stored key and value (not the registration domain).
    [[nodiscard]] nlohmann::json dictionaryRepresentation() const;

    void set(std::string_view key, bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool>) void set(std::string_view key, T value) {
        setValue(key, nlohmann::json(static_cast<std::int64_t>(value)));
    }
    void set(std::string_view key, double value);
    void set(std::string_view key, const char* value);
    void set(std::string_view key, std::string_view value);
    void set(std::string_view key, const std::string& value);
    void set(std::string_view key, const Bytes& value);
    // Any JSON value; null removes the key (as setting nil does).
    void set(std::string_view key, const nlohmann::json& value);
    void setDate(std::string_view key, double secondsSince1970);
    void removeObjectForKey(std::string_view key);

    // Values answered for keys the file does not hold. Not persisted.
    void registerDefaults(const nlohmann::json& defaults);

    // Writes the store if an earlier write failed. True when the file matches memory.
    bool synchronize();

private:
    struct StandardTag {};
    UserDefaults(StandardTag);

    void setValue(std::string_view key, nlohmann::json value);
    // Caller holds mutex_.
    const nlohmann::json* find(std::string_view key) const;
    void loadIfNeeded() const;
    bool writeLocked() const;

    mutable std::mutex mutex_;
    mutable std::filesystem::path file_;
    bool isStandard_ = false;
    mutable bool loaded_ = false;
    mutable bool dirty_ = false;
    mutable nlohmann::json values_ = nlohmann::json::object();
    nlohmann::json registered_ = nlohmann::json::object();
};

// The JSON forms the store keeps data and dates in, for code that reads objectForKey.
[[nodiscard]] nlohmann::json taggedData(const Bytes& bytes);
[[nodiscard]] std::optional<Bytes> untagData(const nlohmann::json& value);
[[nodiscard]] nlohmann::json taggedDate(double secondsSince1970);
[[nodiscard]] std::optional<double> untagDate(const nlohmann::json& value);

}  // namespace foundation
