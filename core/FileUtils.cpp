#include "core/FileUtils.h"

#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileManager.h"

std::optional<nlohmann::json> FileUtils::readJSONFile(std::string_view path) {
    const auto text = foundation::FileManager::readTextFile(std::string(path));
    if (!text) {
        return std::nullopt;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

double FileUtils::fileModificationDate(std::string_view path) {
    const auto modified = foundation::FileManager::modificationDate(std::string(path));
    if (!modified) {
        return -1;
    }
    return foundation::nowSeconds() - *modified;
}
