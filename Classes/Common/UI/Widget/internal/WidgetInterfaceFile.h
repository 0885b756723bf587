#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/View.h"

// How the UI kit's widgets reach their own interface files: each widget registers its file on
// first use (registerUIKitInterfaceFiles() does them all at start-up), then either loads the file's
// first object as itself or loads the file's content view into itself. Main thread only.
namespace widgetfile {

// Calls `registerFile` unless the shared registry already has a file under `name`.
void ensureRegistered(std::string_view name, void (*registerFile)());

// The file's first object of type T, registered first when needed; none when the file has none.
template <typename T>
[[nodiscard]] std::shared_ptr<T> loadFirst(std::string_view name,
                                           void (*registerFile)(),
                                           ui::Responder* owner = nullptr) {
    ensureRegistered(name, registerFile);
    return ui::InterfaceFile::loadFirst<T>(name, owner);
}

// Loads the file with `host` as its owner (outlets and actions bind to the host) and pins the file's
// first view to the host: the host's bounds, following its size, as its last subview. Returns that
// content view, or none when the file holds no view (the host then stays empty).
std::shared_ptr<ui::View> loadContentView(ui::View& host, std::string_view name, void (*registerFile)());

}  // namespace widgetfile
