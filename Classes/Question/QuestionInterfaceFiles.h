#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The quiz conversation's interface files: the rows, the bubbles, the lock, the render layout, the
// viewer and the navigation bar, each registered under its class's name. They are registered
// together on first use. Main thread only.
namespace questionfile {

void registerQuestionInterfaceFiles();

// The file's first object of type T (the file registered first when needed).
template <typename T>
[[nodiscard]] std::shared_ptr<T> loadFirst(std::string_view name, ui::Responder* owner = nullptr) {
    registerQuestionInterfaceFiles();
    return ui::InterfaceFile::loadFirst<T>(name, owner);
}

// Loads the file with `host` as owner and adds its first view to the host, framed to the host's
// bounds and pinned to its edges by constraints (so a host without a fixed size takes the content's
// height). None when the file has no view.
std::shared_ptr<ui::View> loadContent(ui::View& host, std::string_view name);

// The rows' text look: the text in the label's font and colour over its whole length, with a
// paragraph style of minimum line height 21 × the screen scale.
void setLineHeightText(ui::Label& label,
                       const std::string& text,
                       gfx::TextAlignment alignment = gfx::TextAlignment::natural);

}  // namespace questionfile
