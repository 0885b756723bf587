/*
 * Decides by a fixed switch which builtin operator codes a model may use.
 */
#include "platform/tflite/OpResolver.h"

namespace tflite::ops::builtin {

bool BuiltinOpResolver::supports(std::int32_t builtinCode) const {
    switch (static_cast<BuiltinOperator>(builtinCode)) {
        case BuiltinOperator::add:
        case BuiltinOperator::conv2d:
        case BuiltinOperator::depthwiseConv2d:
        case BuiltinOperator::logistic:
        case BuiltinOperator::mul:
        case BuiltinOperator::relu:
            return true;
        case BuiltinOperator::concatenation:
        case BuiltinOperator::tanh:
            return false;
    }
    // Reached for codes outside the enum, which the cast lets through: 1, for example, matches no
    // case.
    return false;
}

}  // namespace tflite::ops::builtin
