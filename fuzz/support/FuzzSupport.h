#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// What the fuzz targets share: a property check that holds in every build, views of the input and a
// scratch folder. Both the libFuzzer build and the replay build compile the targets against it.

// A broken property is a failure like a crash: libFuzzer keeps the input, the replay test fails.
// Unlike assert() it stays on whatever NDEBUG says.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

namespace fuzzsupport {

inline std::span<const std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data, size);
}

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

// The input's first byte, which targets read as a choice of how to use the rest, and that rest.
inline std::pair<std::uint8_t, std::span<const std::uint8_t>> splitFirstByte(const std::uint8_t* data,
                                                                             std::size_t size) {
    if (size == 0) {
        return {0, {}};
    }
    return {data[0], bytesOf(data + 1, size - 1)};
}

// Two texts separated by the first line feed (the second is empty without one).
inline std::pair<std::string_view, std::string_view> splitAtLineFeed(std::string_view text) {
    const auto at = text.find('\n');
    if (at == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

// A folder of the process's own under the system's temporary folder, made on first use and removed
// at exit; the targets that read files (a home folder's stores) write their inputs there.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace fuzzsupport
