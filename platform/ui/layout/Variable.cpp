/*
 * Both constructors allocate a fresh Data block, whose address is the variable's identity.
 */
#include "platform/ui/layout/Variable.h"

#include <utility>

namespace ui::layout {

Variable::Variable() : data_(std::make_shared<Data>()) {}

Variable::Variable(std::string name) : data_(std::make_shared<Data>()) {
    data_->name = std::move(name);
}

}  // namespace ui::layout
