#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace ui {

// The name of a C++ type as the app's code spells it: "HomeViewController" for a class in the global
// namespace, "ui::NavigationController" for one of ours.
[[nodiscard]] std::string demangledTypeName(const std::type_info& type);

// The runtime class name of an object, without its namespace: what the screens compare when they
// look for "a controller of class X" on a navigation stack, and what names interface files.
// Polymorphic objects give their dynamic class.
[[nodiscard]] std::string runtimeClassName(const std::type_info& type);

template <typename T>
[[nodiscard]] std::string runtimeClassName(const T& object) {
    return runtimeClassName(typeid(object));
}

template <typename T>
[[nodiscard]] std::string runtimeClassNameOf() {
    return runtimeClassName(typeid(T));
}

// The part of a type name after its last "::" or "." (modules and namespaces dropped).
[[nodiscard]] std::string_view lastNameComponent(std::string_view qualifiedName);

}  // namespace ui
