#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills the object placeholders of a translated format text. Translators write "%@" where a text
// goes; a format is never handed to a printf-style call, so a stray "%d" or "%s" in a translation
// cannot read memory that was never passed. Stateless; any thread.
class StringFormatExtension {
public:
    StringFormatExtension() = delete;

    // Each "%@" takes the next argument in order ("" once they run out), "%%" becomes "%", and every
    // other "%" sequence stays as written.
    [[nodiscard]] static std::string formatWithObjects(std::string_view format,
                                                       std::initializer_list<std::string_view> arguments);
};
