/*
 * Stores finished pictures by name under a lock and looks them up by request path.
 */
#include "tools/services/MadePictures.h"

namespace services {

std::string MadePictures::add(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    pictures_.insert_or_assign(name, std::move(bytes));
    return std::string(kPrefix) + name;
}

std::optional<std::string> MadePictures::find(std::string_view path) const {
    if (!path.starts_with(kPrefix)) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    const auto it = pictures_.find(path.substr(kPrefix.size()));
    // Returns a copy, so the caller's bytes stay valid after the lock is released and the entry
    // replaced.
    return it != pictures_.end() ? std::optional<std::string>(it->second) : std::nullopt;
}

}  // namespace services
