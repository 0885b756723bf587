#include "Extensions/StringFormatExtension.h"

#include "core/AppSettings.h"

std::string StringFormatExtension::formatWithObjects(std::string_view format,
                                                     std::initializer_list<std::string_view> arguments) {
    return fillFormat(format, arguments);
}
