#pragma once

#include <optional>
#include <string>
#include <string_view>

// MD5 digests as lowercase hexadecimal text, the form the services put in request fields.
// MD5 is used here only because the services define their fields with it; it is not a security
// measure. Stateless; callable from any thread.
class MD5Utils {
public:
    MD5Utils() = delete;

    // The 32 lowercase hexadecimal digits of the MD5 of the text's bytes up to (not including) the
    // first zero byte, as a C string would end there; none for no text.
    [[nodiscard]] static std::optional<std::string> md5(std::optional<std::string_view> text);

    // The same for a C string; a null pointer stands for no text.
    [[nodiscard]] static std::optional<std::string> md5(const char* text);
};
