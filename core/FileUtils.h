#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Reads the cached JSON lists of the home, quiz and article screens and tells how old a cache file
// is. Stateless; callable from any thread.
class FileUtils {
public:
    FileUtils() = delete;

    // The JSON object in the file at the full path; none when the file is missing or unreadable, does
    // not parse, or holds another kind of value at its top level (an array, a text, a number).
    [[nodiscard]] static std::optional<nlohmann::json> readJSONFile(std::string_view path);

    // Seconds since the file at the full path was last modified, on the app's clock; -1 when its
    // attributes cannot be read.
    [[nodiscard]] static double fileModificationDate(std::string_view path);
};
