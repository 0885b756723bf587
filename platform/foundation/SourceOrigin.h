#pragma once

#include <cstdint>

namespace foundation {

// Where a piece of work was handed in: the file, line and function of the caller, taken as a
// default argument, so a report of work left behind can name who scheduled it. The same shape as
// std::source_location, built on the compiler builtins that GCC and Clang both have (Clang before
// 15 cannot compile libstdc++'s <source_location>).
class SourceOrigin {
public:
    [[nodiscard]] static constexpr SourceOrigin current(
        const char* file = __builtin_FILE(),
        const char* function = __builtin_FUNCTION(),
        std::uint_least32_t line = __builtin_LINE()) noexcept {
        SourceOrigin origin;
        origin.file_ = file;
        origin.function_ = function;
        origin.line_ = line;
        return origin;
    }

    constexpr SourceOrigin() noexcept = default;
    [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }
    [[nodiscard]] constexpr const char* function_name() const noexcept { return function_; }
    [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
};

}  // namespace foundation
