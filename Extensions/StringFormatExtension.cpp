#include "Extensions/StringFormatExtension.h"

std::string StringFormatExtension::formatWithObjects(std::string_view format,
                                                     std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(format.size());
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '@') {
                if (next != arguments.end()) {
                    out.append(*next);
                    ++next;
                }
                ++i;
                continue;
            }
            // "%<digits>$@": the argument of that number.
            std::size_t end = i + 1;
            while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
                ++end;
            }
            if (end > i + 1 && end + 1 < format.size() && format[end] == '$' && format[end + 1] == '@') {
                std::size_t number = 0;
                for (std::size_t d = i + 1; d < end && number <= arguments.size(); ++d) {
                    number = number * 10 + static_cast<std::size_t>(format[d] - '0');
                }
                if (number >= 1 && number <= arguments.size()) {
                    out.append(*(arguments.begin() + (number - 1)));
                }
                i = end + 1;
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
