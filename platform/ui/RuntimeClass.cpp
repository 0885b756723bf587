/*
 * Turns type information into a readable class name by demangling it and cutting off the
 * namespaces.
 */
#include "platform/ui/RuntimeClass.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ui {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A name that cannot be demangled is returned in its raw form.
    if (status != 0 || !text) {
        return type.name();
    }
    std::string name(text);
    // __cxa_demangle allocates with malloc, so the text goes back through free.
    std::free(text);
    return name;
}

std::string_view lastNameComponent(std::string_view name) {
    // Template arguments may hold "::" themselves; only the part before them names the class.
    const std::size_t open = name.find('<');
    const std::string_view head = open == std::string_view::npos ? name : name.substr(0, open);
    std::size_t cut = 0;
    if (const std::size_t colons = head.rfind("::"); colons != std::string_view::npos) {
        cut = colons + 2;
    }
    if (const std::size_t dot = head.rfind('.'); dot != std::string_view::npos && dot + 1 > cut) {
        cut = dot + 1;
    }
    // "ui::Box<std::string>" is searched up to "<" and cut at 4, giving "Box<std::string>" with
    // its arguments kept.
    return name.substr(cut);
}

std::string runtimeClassName(const std::type_info& type) {
    return std::string(lastNameComponent(demangledTypeName(type)));
}

}  // namespace ui
