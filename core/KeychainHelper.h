#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small texts kept in the keychain for several features: each item's service is the app's bundle
// identifier and its account the key. The keychain file is readable by the user only. Class
// operations only; callable from any thread.
class KeychainHelper {
public:
    KeychainHelper() = delete;

    // Creates or replaces the item; false when it could not be stored.
    static bool save(std::string_view value, std::string_view key);
    // Stores the flag as decimal text: "1" or "0" for 1 and 0.
    static bool saveBool(int flag, std::string_view key);
    [[nodiscard]] static std::optional<std::string> getValueWithKey(std::string_view key);
    // True when an item was there and is gone.
    static bool removeValueWithKey(std::string_view key);
};
