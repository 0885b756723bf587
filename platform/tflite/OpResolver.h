#pragma once

#include <cstdint>

namespace tflite {

// TFLite's builtin operator codes for the operators this runtime runs.
enum class BuiltinOperator : std::int32_t {
    add = 0,
    concatenation = 2,
    conv2d = 3,
    depthwiseConv2d = 4,
    logistic = 14,
    mul = 18,
    relu = 19,
    tanh = 28,
};

namespace ops::builtin {

// The set of builtin operators an interpreter may be built with: the float operators that map onto
// XNNPACK's subgraph nodes (CONV_2D, DEPTHWISE_CONV_2D, ADD, MUL, LOGISTIC, RELU). The XNNPACK of
// this system has neither concatenation nor tanh, so those stay out and a model using them is
// refused. Stateless; any thread.
class BuiltinOpResolver {
public:
    [[nodiscard]] bool supports(std::int32_t builtinCode) const;
};

}  // namespace ops::builtin

}  // namespace tflite
