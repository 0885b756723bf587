/*
 * Builds the text in one left-to-right pass over the format, so inserted arguments are not scanned
 * again: an argument holding "%@" comes out as written.
 */
#include "Extensions/StringFormatExtension.h"

std::string StringFormatExtension::formatWithObjects(std::string_view format,
                                                     std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(format.size());
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' in last place has no partner and is copied plainly: "50%" stays "50%".
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '@') {
                if (next != arguments.end()) {
                    out.append(*next);
                    ++next;
                }
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}
