#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "statistics/Forward.h"

// The common header of every statistics record: the protocol number and who, where and when.
//
// It writes nine keys, always all of them, in this order:
//   "pn"  the protocol number (4 for 101, 6 for 104, 3 for 105, 1 for 19, 2 for 45)
//   "ct"  the time of serialising, "yyyy-MM-dd HH:mm:ss" in UTC+8 (a stored value is never used)
//   "pi"  stored, else the settings' appleId
//   "ui"  stored, else the device id (ATDeviceInfo::UUIDStr)
//   "ai"  stored, else the advertising identifier
//   "sm"  stored, else the lower-case country code
//   "vc"  always the running app's build version
//   "vn"  always the running app's short version
//   "ch"  stored when not 0, else the settings' channelId
// A value taken from the settings or the device for "pi", "ui", "ai", "sm" or "ch" is then kept by the
// header, so the record keeps it for good. A text still absent is written as the text "null".
//
// Owned by its record. Const members may run on several threads at once: the kept values sit behind
// the header's own lock.
class ATGeneralModel {
public:
    // The stored values, as a record read back from the store holds them.
    struct Fields {
        std::int64_t pn = 0;
        std::optional<std::string> ct;
        std::optional<std::string> pi;
        std::optional<std::string> ui;
        std::optional<std::string> ai;
        std::optional<std::string> sm;
        std::optional<std::string> vc;
        std::optional<std::string> vn;
        std::int64_t ch = 0;
        bool operator==(const Fields&) const = default;
    };

    // A header for protocol number `pn` with nothing else set (`initWithPn:`).
    explicit ATGeneralModel(std::int64_t pn = 0);
    explicit ATGeneralModel(Fields fields);
    ATGeneralModel(ATGeneralModel&& other) noexcept;
    ATGeneralModel& operator=(ATGeneralModel&& other) noexcept;
    ATGeneralModel(const ATGeneralModel&) = delete;
    ATGeneralModel& operator=(const ATGeneralModel&) = delete;

    // "pn" and "ch" as integers (0 when missing), the texts as found ("null" stays "null").
    [[nodiscard]] static ATGeneralModel modelWithDict(const ATDictionary& dict);

    // A copy whose every value went through the read rules above: "pi", "ui", "ai", "sm" and "ch"
    // resolved and fixed (in this header too), "ct", "vc" and "vn" as they read now.
    [[nodiscard]] ATGeneralModel mutableCopy() const;

    // The nine header keys, appended to `dict` in their order.
    void appendJson(ATDictionary& dict) const;
    // The same keys and values, written as text.
    void appendJsonText(ATJSONObjectWriter& writer) const;
    [[nodiscard]] ATDictionary getJson() const;

    [[nodiscard]] std::int64_t pn() const;
    // What the header holds now, without resolving anything.
    [[nodiscard]] Fields fields() const;

private:
    // Fills the kept values that are still missing and returns them all. Takes the lock.
    Fields resolve() const;
    // The same, with the lock held by the caller.
    void resolveLocked() const;

    mutable std::mutex mutex_;
    mutable Fields fields_;
};
