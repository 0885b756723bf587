#include "core/KeychainHelper.h"

#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Keychain.h"

namespace {

std::string service() {
    return foundation::Bundle::main()->bundleIdentifier().value_or("");
}

}  // namespace

bool KeychainHelper::save(std::string_view value, std::string_view key) {
    const bool saved = foundation::Keychain::shared().set(service(), key, value);
    // The value itself stays out of the line: keychain items are secrets.
    printLog(std::string("keychain save done, key: ") + std::string(key) +
             (getValueWithKey(key) ? ", read back" : ", not readable"));
    return saved;
}

bool KeychainHelper::saveBool(int flag, std::string_view key) {
    return save(std::to_string(flag), key);
}

std::optional<std::string> KeychainHelper::getValueWithKey(std::string_view key) {
    return foundation::Keychain::shared().getString(service(), key);
}

bool KeychainHelper::removeValueWithKey(std::string_view key) {
    return foundation::Keychain::shared().remove(service(), key);
}
