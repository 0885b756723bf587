#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills the object placeholders of a translated format text (the core's fillFormat, under the name
// the feature code uses). Translators write "%@" where a text goes; a format is never handed to a
// printf-style call, so a stray "%d" or "%s" in a translation cannot read memory that was never
// passed. Stateless; any thread.
class StringFormatExtension {
public:
    StringFormatExtension() = delete;

    // Each "%@" takes the next argument in order ("" once they run out); a positional "%1$@",
    // "%2$@", ... takes the argument of that number, counted from 1 ("" past the last one, and it
    // does not move the order of the plain ones); "%%" becomes "%", and every other "%" sequence
    // stays as written.
    [[nodiscard]] static std::string formatWithObjects(std::string_view format,
                                                       std::initializer_list<std::string_view> arguments);
};
