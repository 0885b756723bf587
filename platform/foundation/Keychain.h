#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bytes.h"

namespace foundation {

// Generic password items, found by (service, account), kept in one file readable by the user only.
//
// The file is "keychain.json" in the home folder: {"items": {"<service>": {"<account>": "<Base64>"}}}.
// It is created with mode 0600 and replaced atomically on every change (the temporary file has
// 0600 from its creation); on open, a file with wider permissions is narrowed to 0600 and reported
// on stderr. A file that cannot be parsed is moved aside ("keychain.json.damaged-<seconds>"),
// reported, and the keychain starts empty. Values are stored in Base64 so any bytes fit; this is
// the protection of a file in the user's own home folder, not encryption.
//
// Thread-safe. The file is read on first use; the shared keychain rebinds to the current home
// folder on resetSharedForTesting().
class Keychain {
public:
    static Keychain& shared();
    static void resetSharedForTesting();

    explicit Keychain(std::filesystem::path file);
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    [[nodiscard]] std::filesystem::path filePath() const;

    // Creates or replaces the item. False when the file could not be written; the keychain then
    // keeps its previous content.
    bool set(std::string_view service, std::string_view account, const Bytes& value);
    bool set(std::string_view service, std::string_view account, std::string_view text);
    [[nodiscard]] std::optional<Bytes> get(std::string_view service, std::string_view account) const;
    [[nodiscard]] std::optional<std::string> getString(std::string_view service,
                                                       std::string_view account) const;
    // True when an item was there and is gone (also from the file).
    bool remove(std::string_view service, std::string_view account);

private:
    struct SharedTag {};
    explicit Keychain(SharedTag);

    void loadIfNeeded() const;
    bool write(const nlohmann::json& items) const;

    mutable std::mutex mutex_;
    mutable std::filesystem::path file_;
    bool isShared_ = false;
    mutable bool loaded_ = false;
    mutable nlohmann::json items_ = nlohmann::json::object();
};

}  // namespace foundation
