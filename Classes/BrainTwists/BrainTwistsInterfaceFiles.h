#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/InterfaceFile.h"

// The brain teasers' interface files: the result alert ("QuestionAlert"), the energy pop-up
// ("PowerIntruduceView") and the two-button alert ("BrainAlert"), registered together on first use. Main
// thread only.
namespace braintwistsfile {

void registerBrainTwistsInterfaceFiles();

// The file's first object of type T (the files registered first when needed).
template <typename T>
[[nodiscard]] std::shared_ptr<T> loadFirst(std::string_view name, ui::Responder* owner = nullptr) {
    registerBrainTwistsInterfaceFiles();
    return ui::InterfaceFile::loadFirst<T>(name, owner);
}

}  // namespace braintwistsfile
