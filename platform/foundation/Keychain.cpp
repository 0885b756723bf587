#include "platform/foundation/Keychain.h"

#include <iostream>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace foundation {

namespace {
constexpr mode_t kKeychainMode = 0600;
}

Keychain& Keychain::shared() {
    return Environment::current().foundationObject<Keychain>(
        Environment::Foundation::keychain,
        +[] { return std::shared_ptr<Keychain>(new Keychain(SharedTag{})); });
}

void Keychain::resetSharedForTesting() {
    auto& k = shared();
    std::lock_guard lock(k.mutex_);
    k.file_.clear();
    k.loaded_ = false;
    k.items_ = nlohmann::json::object();
}

Keychain::Keychain(std::filesystem::path file) : file_(std::move(file)) {}

Keychain::Keychain(SharedTag) : isShared_(true) {}

std::filesystem::path Keychain::filePath() const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return file_;
}

void Keychain::loadIfNeeded() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    if (isShared_ && file_.empty()) {
        file_ = FileManager::homeDirectory() / "keychain.json";
    }
    items_ = nlohmann::json::object();
    if (!FileManager::fileExists(file_)) {
        return;
    }
    if (auto mode = FileManager::permissions(file_); mode && (*mode & 0077) != 0) {
        const bool fixed = FileManager::setPermissions(file_, kKeychainMode);
        std::cerr << "Keychain: " << file_.string() << " was readable by others; "
                  << (fixed ? "narrowed to 0600" : "could not narrow it to 0600") << "\n";
    }
    auto text = FileManager::readTextFile(file_);
    auto parsed = text ? nlohmann::json::parse(*text, nullptr, false)
                       : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!parsed.is_discarded() && parsed.is_object()) {
        auto it = parsed.find("items");
        if (it == parsed.end()) {
            return;
        }
        if (it->is_object()) {
            items_ = std::move(*it);
            return;
        }
    }
    const auto aside = FileManager::moveAside(file_);
    std::cerr << "Keychain: " << file_.string() << " is damaged; "
              << (aside ? "moved aside to " + aside->string() : std::string("could not move it aside"))
              << "; starting empty\n";
}

bool Keychain::write(const nlohmann::json& items) const {
    const nlohmann::json document{{"items", items}};
    if (!FileManager::writeAtomically(file_, document.dump(2) + "\n", kKeychainMode)) {
        std::cerr << "Keychain: cannot write " << file_.string() << "\n";
        return false;
    }
    return true;
}

bool Keychain::set(std::string_view service, std::string_view account, const Bytes& value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto next = items_;
    auto& accounts = next[std::string(service)];
    if (!accounts.is_object()) {
        accounts = nlohmann::json::object();
    }
    accounts[std::string(account)] = base64Encode(value);
    if (!write(next)) {
        return false;
    }
    items_ = std::move(next);
    return true;
}

bool Keychain::set(std::string_view service, std::string_view account, std::string_view text) {
    return set(service, account, bytesFromString(text));
}

std::optional<Bytes> Keychain::get(std::string_view service, std::string_view account) const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto s = items_.find(service);
    if (s == items_.end() || !s->is_object()) {
        return std::nullopt;
    }
    auto a = s->find(account);
    if (a == s->end() || !a->is_string()) {
        return std::nullopt;
    }
    return base64Decode(a->get<std::string>());
}

std::optional<std::string> Keychain::getString(std::string_view service, std::string_view account) const {
    auto bytes = get(service, account);
    if (!bytes) {
        return std::nullopt;
    }
    return stringFromBytes(*bytes);
}

bool Keychain::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto s = items_.find(service);
    if (s == items_.end() || !s->is_object() || !s->contains(account)) {
        return false;
    }
    auto next = items_;
    auto& accounts = next[std::string(service)];
    accounts.erase(std::string(account));
    if (accounts.empty()) {
        next.erase(std::string(service));
    }
    if (!write(next)) {
        return false;
    }
    items_ = std::move(next);
    return true;
}

}  // namespace foundation
